#include "reports/obs_line.h"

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
