/*
 * Turns a request's state on disk into values and back. DescriptionText and ParseDescription write
 * and read the same key=value lines, and ReadStoredRequest combines a description with the result
 * files to tell what is finished and what is pending. RequestFolderSequence recognises the names
 * RequestFolderName makes, and ExpiredRequestFolders relies on it to pass over foreign entries.
 * The code holds no state between calls.
 */
#include "solve_service/request_folders.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/binary_io.h"
#include "solve_service/batch_upload.h"

namespace solve_service {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTokenDigits = 16;
constexpr std::uint64_t kMaxSmallFileBytes = 4096;

// A small text file of ours; nothing when it is absent or unreadable.
std::optional<std::string> ReadSmallText(const fs::path& path) {
  const auto bytes = ReadWholeFile(path.string(), kMaxSmallFileBytes);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// An image without a readable outcome file goes to pending, in index order. Any other text than
// "solved" with its line break counts as finished but not solved.
void ReadBatchImages(const fs::path& folder, StoredRequest& stored) {
  for (int k = 0; k < stored.description.images; ++k) {
    const auto outcome = ReadSmallText(folder / ImageFolderName(k) / kImageOutcomeFile);
    if (!outcome) {
      stored.pending.push_back(k);
      continue;
    }
    ++stored.finished;
    if (*outcome == "solved\n") ++stored.solvedImages;
  }
}

bool IsLowerHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// 17 significant digits are enough for a double to read back as exactly the same value; the
// longest such text has 24 characters and fits the buffer.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// count finite numbers separated by single blanks; nothing otherwise.
std::optional<std::vector<double>> Numbers(std::string_view text, std::size_t count) {
  std::vector<double> values;
  // strtod needs a terminating null, which a string_view does not promise.
  const std::string copy(text);
  const char* at = copy.c_str();
  while (values.size() < count) {
    char* end = nullptr;
    const double value = std::strtod(at, &end);
    if (end == at || !std::isfinite(value)) return std::nullopt;
    values.push_back(value);
    at = end;
    // A blank is consumed only between values, so for a count of 2 the text "1 2 " leaves a blank
    // behind and is refused below.
    if (values.size() < count && *at++ != ' ') return std::nullopt;
  }
  if (*at != '\0') return std::nullopt;
  return values;
}

// Takes one key and its value into out. An unknown key returns false, which makes ParseDescription
// refuse the whole text, so a new key must be added here as well as in DescriptionText.
bool ReadLine(std::string_view key, std::string_view value, RequestDescription& out) {
  if (key == "kind") {
    out.batch = value == "batch";
    return value == "batch" || value == "single";
  }
  if (key == "images") {
    const auto [end, error] =
        std::from_chars(value.data(), value.data() + value.size(), out.images);
    // The number must fill the whole value: for "12x" from_chars stops at the x, and the line is
    // refused.
    return error == std::errc() && end == value.data() + value.size() && out.images >= 1 &&
           out.images <= kMaxBatchImages;
  }
  if (key == "sky") {
    const auto v = Numbers(value, 3);
    if (v) out.sky = SkyHint{(*v)[0], (*v)[1], (*v)[2]};
    return v.has_value();
  }
  if (key == "scale") {
    const auto v = Numbers(value, 2);
    if (v) out.scale = ScaleHint{(*v)[0], (*v)[1]};
    return v.has_value();
  }
  return false;
}

}  // namespace

std::string RequestFolderName(std::uint64_t sequence, std::string_view token) {
  return std::to_string(sequence) + "-" + std::string(token);
}

// Splits at the first dash, so "12-" followed by 16 lower-case hex digits gives 12. Upper-case
// digits or a token of another length give nothing.
std::optional<std::uint64_t> RequestFolderSequence(std::string_view name) {
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || name.size() - dash - 1 != kTokenDigits ||
      !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dash) + 1, name.end(), IsLowerHex)) {
    return std::nullopt;
  }
  std::uint64_t sequence = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, sequence);
  // Refuses an empty sequence, one with other characters than digits, and one too large for 64
  // bits.
  if (dash == 0 || error != std::errc() || end != name.data() + dash) return std::nullopt;
  return sequence;
}

std::string ImageFolderName(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "img%04i", index + 1);
  return name;
}

// The kind and images lines are always there, the hints only when set: a single request with a
// scale of 0.5 to 2 gives the lines "kind=single", "images=1" and "scale=0.5 2".
std::string DescriptionText(const RequestDescription& description) {
  std::string text = std::string("kind=") + (description.batch ? "batch" : "single") +
                     "\nimages=" + std::to_string(description.images) + "\n";
  if (description.sky) {
    text += "sky=" + Number(description.sky->ra) + " " + Number(description.sky->dec) + " " +
            Number(description.sky->radius) + "\n";
  }
  if (description.scale) {
    text +=
        "scale=" + Number(description.scale->low) + " " + Number(description.scale->high) + "\n";
  }
  return text;
}

std::optional<RequestDescription> ParseDescription(std::string_view text) {
  RequestDescription description;
  bool kind = false;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    // Every line must end in a line break, so a text cut off in the middle of a line is refused.
    if (newline == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline + 1);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos ||
        !ReadLine(line.substr(0, equals), line.substr(equals + 1), description)) {
      return std::nullopt;
    }
    kind = kind || line.starts_with("kind=");
  }
  // Lines may come in any order, so whether the image count suits the kind can be judged only
  // after the last one.
  if (!kind || (!description.batch && description.images != 1)) return std::nullopt;
  return description;
}

std::optional<StoredRequest> ReadStoredRequest(const fs::path& folder) {
  const fs::path results = folder / "results";
  const auto text = ReadSmallText(folder / kDescriptionFile);
  const auto description = text ? ParseDescription(*text) : std::nullopt;
  const auto singleDone = ReadSmallText(results / "done.txt");
  std::error_code ec;
  const bool batchDone = fs::exists(results / "done_combined_solution.txt", ec);
  StoredRequest stored;
  if (description) {
    stored.description = *description;
  } else if (singleDone || batchDone) {
    // Without a description the result files tell the kind: done.txt means a single request, even
    // when the batch file is there too.
    stored.description.batch = !singleDone;
  } else {
    return std::nullopt;
  }
  if (!stored.description.batch) {
    stored.done = singleDone.has_value();
    // An absent optional compares unequal to the text, so a request that is not done is not solved
    // either.
    stored.solved = singleDone == "solved\n";
    if (!stored.done) stored.pending.push_back(0);
    return stored;
  }
  stored.done = batchDone;
  // The counts stay 0 for a batch that is done. Without a description the number of images is not
  // known, and such a folder gets this far only when its batch is done.
  if (description && !batchDone) ReadBatchImages(folder, stored);
  return stored;
}

// A requests folder that cannot be opened gives an empty list. Errors on a single entry go to
// statError, apart from ec, so they skip that entry without ending the walk.
std::vector<std::string> ExpiredRequestFolders(const fs::path& requests,
                                               std::chrono::seconds retention) {
  std::vector<std::string> names;
  const auto cutoff = fs::file_time_type::clock::now() - retention;
  std::error_code ec;
  for (fs::directory_iterator it(requests, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code statError;
    // is_directory follows links, so a link to a folder needs the second test to be left out.
    if (!RequestFolderSequence(name) || !it->is_directory(statError) || it->is_symlink(statError)) {
      continue;
    }
    const auto changed = fs::last_write_time(it->path(), statError);
    // On POSIX systems a folder's time changes when entries directly in it are added, removed or
    // renamed; writing inside its results folder does not renew it.
    if (!statError && changed <= cutoff) names.push_back(name);
  }
  return names;
}

}  // namespace solve_service
