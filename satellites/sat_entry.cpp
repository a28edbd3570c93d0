#include "satellites/sat_entry.h"

#include <algorithm>
#include <cstring>

namespace {

void PutLine(SatEntry& entry, int line, std::string_view text) {
  const std::size_t n = std::min<std::size_t>(text.size(), 99);
  std::memcpy(entry.tle.data() + 100 * line, text.data(), n);
  entry.tle[100 * line + n] = 0;
}

}  // namespace

SatEntry MakeTleOnlyEntry(std::string_view nameLine, std::string_view line1,
                          std::string_view line2) {
  SatEntry entry;
  PutLine(entry, 0, nameLine);
  PutLine(entry, 1, line1);
  PutLine(entry, 2, line2);
  return entry;
}
