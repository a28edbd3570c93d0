#pragma once
// The request folders under the service's data folder: the names the service gives them, the
// description it writes once a request's xy lists are on disk (so a restarted service can take
// the request up again), and which of them have outlived their retention.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solve_service/solve_field_run.h"

namespace solve_service {

inline constexpr std::string_view kDescriptionFile = "request.txt";
// In each image folder of a batch once its solve is over.
inline constexpr std::string_view kImageOutcomeFile = "outcome.txt";
inline constexpr std::string_view kImageSolutionFile = "solution.wcs";

struct RequestDescription {
  bool batch = false;
  int images = 1;
  std::optional<SkyHint> sky;
  std::optional<ScaleHint> scale;
};

// "<sequence>-<16 hex digits>"; the name of a new request.
std::string RequestFolderName(std::uint64_t sequence, std::string_view token);
// The sequence of a name the service gave; nothing for any other name.
std::optional<std::uint64_t> RequestFolderSequence(std::string_view name);

// The folder of image index of a batch: "img0001" for index 0.
std::string ImageFolderName(int index);

std::string DescriptionText(const RequestDescription& description);
// Nothing when a line is malformed or the image count is out of range.
std::optional<RequestDescription> ParseDescription(std::string_view text);

// What a request folder holds of a request's progress.
struct StoredRequest {
  RequestDescription description;
  bool done = false;    // its last result is published
  bool solved = false;  // a single request's outcome
  int finished = 0;     // images of a batch with an outcome
  int solvedImages = 0;
  std::vector<int> pending;  // images still to solve
};

// Nothing for a folder that holds no whole request. A folder without a description (written
// before descriptions were) counts only when its last result is there.
std::optional<StoredRequest> ReadStoredRequest(const std::filesystem::path& folder);

// The names of the service's own folders (real folders, not links) in requests whose last
// change is at least retention ago; other entries are never named.
std::vector<std::string> ExpiredRequestFolders(const std::filesystem::path& requests,
                                               std::chrono::seconds retention);

}  // namespace solve_service
