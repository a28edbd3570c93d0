#include "imagemodel/image_set_warnings.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

constexpr std::size_t kNamedFiles = 3;

using Size = std::pair<std::int32_t, std::int32_t>;

std::string FileName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SizeText(const Size& size) {
  return std::to_string(size.first) + " x " + std::to_string(size.second);
}

// "'a.fits', 'b.fits', 'c.fits' and 4 more", in name order: the add's workers leave rows of the
// same time in any order.
std::string NameList(std::vector<std::string> names) {
  std::ranges::sort(names);
  std::string text;
  for (std::size_t i = 0; i < std::min(names.size(), kNamedFiles); ++i) {
    if (i > 0) text += ", ";
    text += names[i];
  }
  if (names.size() > kNamedFiles)
    text += " and " + std::to_string(names.size() - kNamedFiles) + " more";
  return text;
}

std::string UnreadableLine(const EntryList& entries, const std::string& path) {
  const auto it = std::ranges::find(entries, path, [](const auto& e) { return e->path; });
  const std::string why = it == entries.end() ? std::string() : (*it)->readFailure;
  std::string line = "Error: Unable to read [" + path + "]";
  if (!why.empty()) line += ": '" + FileName(path) + "' " + why;
  return line;
}

// The size most readable entries have; the earliest such entry's size on a tie.
Size CommonSize(const EntryList& entries) {
  std::map<Size, int> counts;
  Size best{0, 0};
  int bestCount = 0;
  for (const auto& e : entries) {
    if (e->unreadable) continue;
    const Size size{e->width, e->height};
    if (++counts[size] > bestCount) {
      bestCount = counts[size];
      best = size;
    }
  }
  return best;
}

std::string UntimedLine(const std::vector<std::string>& names) {
  return "Warning: " + std::to_string(names.size()) +
         " file(s) have no observation time (no DATE-OBS): " + NameList(names) +
         ". They sort before the others and give no motion; remove them or add DATE-OBS to "
         "their headers.";
}

std::string OtherSizeLine(const std::vector<std::string>& names, const Size& common) {
  return "Warning: " + std::to_string(names.size()) +
         " file(s) differ in size from the other images (" + SizeText(common) +
         "): " + NameList(names) +
         ". View Images needs one size for all images; remove them before the run.";
}

}  // namespace

std::vector<std::string> TakeImageSetWarnings(EntryList& entries,
                                              const EntryRefreshResult& result) {
  std::vector<std::string> lines;
  for (const std::string& path : result.newlyUnreadable)
    lines.push_back(UnreadableLine(entries, path));
  const Size common = CommonSize(entries);
  std::vector<std::string> untimed, otherSize;
  for (const auto& e : entries) {
    if (std::exchange(e->announced, true) || e->unreadable) continue;
    const std::string name = "'" + FileName(e->path) + "'";
    if (!e->hasObsTime) untimed.push_back(name);
    const Size size{e->width, e->height};
    if (size != common) otherSize.push_back(name + " (" + SizeText(size) + ")");
  }
  if (!untimed.empty()) lines.push_back(UntimedLine(untimed));
  if (!otherSize.empty()) lines.push_back(OtherSizeLine(otherSize, common));
  return lines;
}
