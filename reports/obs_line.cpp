#include "reports/obs_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "foundation/binary_io.h"

std::string FitObsText(std::string_view text, std::size_t capacity) {
  return std::string(text.substr(0, capacity > 0 ? capacity - 1 : 0));
}

const ObsLine* FindObsLineNear(std::int64_t time, double ra, double dec, const ObsLineList& list) {
  for (const ObsLine& line : list) {
    if (std::llabs(line.time - time) <= 5 && std::abs(line.ra - ra) * 3600.0 <= 10.0 &&
        std::abs(line.dec - dec) * 3600.0 <= 10.0)
      return &line;
  }
  return nullptr;
}

std::optional<std::vector<std::string>> ReadObsFileLines(std::string_view path) {
  constexpr std::uint64_t kMaxObsFileBytes = 256ull << 20;
  const auto bytes = ReadWholeFile(path, kMaxObsFileBytes);
  if (!bytes) return std::nullopt;
  std::vector<std::string> lines;
  std::string_view rest(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    lines.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return lines;
}

namespace {

constexpr double kSecondsPerYear = 3.15576e7;
constexpr std::size_t kAlwaysKept = 20;

// Removes the lines of the first count - kAlwaysKept for which remove is true.
template <class Remove>
void RemoveBeforeLast(ObsLineList& list, Remove remove) {
  const std::size_t stop = list.size() > kAlwaysKept ? list.size() - kAlwaysKept : 0;
  ObsLineList kept;
  kept.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i >= stop || !remove(list[i])) kept.push_back(std::move(list[i]));
  }
  list = std::move(kept);
}

// The kept times of the last hours before a line, and how many it may hold.
struct CrowdWindow {
  std::int64_t hours;
  std::size_t limit;
  std::vector<std::int64_t> times;
};

}  // namespace

bool ThinObsLineList(ObsLineList& list, std::int64_t referenceTime, double spanYears) {
  if (list.empty()) return true;
  std::int64_t earliest = 0, latest = list.front().time;
  for (const ObsLine& line : list) {
    if (line.time != 0 && (earliest == 0 || line.time < earliest)) earliest = line.time;
    latest = std::max(latest, line.time);
  }
  const std::int64_t reference = referenceTime != 0 ? referenceTime : latest;
  RemoveBeforeLast(list, [&](const ObsLine& line) {
    return std::abs(static_cast<double>(line.time - reference)) > spanYears * kSecondsPerYear;
  });
  if (list.empty() || static_cast<double>(latest - earliest) < kSecondsPerYear / 2) return true;
  std::array<CrowdWindow, 4> windows = {CrowdWindow{24, 6, {}}, CrowdWindow{48, 10, {}},
                                        CrowdWindow{72, 12, {}}, CrowdWindow{168, 14, {}}};
  RemoveBeforeLast(list, [&](const ObsLine& line) {
    bool crowded = false;
    for (CrowdWindow& window : windows) {
      std::erase_if(window.times,
                    [&](std::int64_t t) { return (line.time - t) / 3600 >= window.hours; });
      crowded = crowded || window.times.size() > window.limit;
    }
    if (!crowded)
      for (CrowdWindow& window : windows) window.times.push_back(line.time);
    return crowded;
  });
  return true;
}
