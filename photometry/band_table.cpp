#include "photometry/band_table.h"

#include <array>

namespace {

constexpr std::array<std::string_view, kBandIndexCount> kBandNames = {"U",  "B",  "V",  "R",  "I",
                                                                      "SU", "SG", "SR", "SI", "SZ"};

}  // namespace

std::int32_t BandIndexFromName(std::string_view name) {
  if (name == "Rc") return 3;
  if (name == "Ic") return 4;
  for (std::int32_t i = 0; i < kBandIndexCount; ++i)
    if (kBandNames[i] == name) return i;
  return kNoBandIndex;
}

std::string BandNameFromIndex(std::int32_t index) {
  if (index < 0 || index >= kBandIndexCount) return "?";
  return std::string(kBandNames[index]);
}
