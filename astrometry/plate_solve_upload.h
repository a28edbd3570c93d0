#pragma once
// The multipart body of a single-image upload to the plate-solve service, and what it says of
// this machine.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class RunStatusPort;

inline constexpr std::string_view kPlateSolveBoundary =
    "---------------------------5162762053845219211291399795";
inline constexpr std::uint64_t kMaxXYListUploadBytes = 2097152;
inline constexpr std::uint64_t kMaxBatchUploadBytes = 8388608;

// The search hints of one request.
struct PlateSolveSearch {
  std::int32_t downsample = 2;
  bool useExpected = false;
  double expectedRA = 0.0;  // degrees
  double expectedDec = 0.0;
  double searchRadius = 0.0;  // degrees
  double scaleLower = 0.0;    // arcseconds per pixel
  double scaleUpper = 0.0;
};

// What the upload says of the image and its set.
struct PlateSolveImageInfo {
  double obsTime = 0.0;   // seconds since 1970
  double exposure = 0.0;  // seconds
  std::int32_t imageCount = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct UploadFields {
  std::string userName;
  std::string passwordDigest;  // PasswordDigest of the password
  std::string osInfo;
  std::int32_t processors = 0;
  std::uint64_t physicalMemoryKb = 0;
  std::string dataFolder;
  std::int32_t version = 0;
  std::string obsCode = "none";
  PlateSolveImageInfo image;
  PlateSolveSearch search;
  bool wantBatch = false;
};

// Eight upper-case hexadecimal digits of the password's CRC-32.
std::string PasswordDigest(std::string_view password);

// The machine's part of the fields: the system, processors, memory, data folder and version.
UploadFields MachineUploadFields();

// The body for an xy list of the given bytes.
std::string FormatUploadBody(std::string_view xyList, std::string_view boundary,
                             const UploadFields& fields);
// The body for the xy list file; none after a message in the plate-solve log.
std::optional<std::string> FormatContentFromFile(const RunStatusPort& status,
                                                 std::string_view xyFile, std::string_view boundary,
                                                 const UploadFields& fields);

// The body of a batch upload: the compressed concatenated file, the account and img_info.
std::string FormatBatchUploadBody(std::string_view concatFile, std::string_view boundary,
                                  const UploadFields& fields);
std::optional<std::string> FormatContentFromConcatFile(const RunStatusPort& status,
                                                       std::string_view file,
                                                       std::string_view boundary,
                                                       const UploadFields& fields);
