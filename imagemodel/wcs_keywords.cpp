#include "imagemodel/wcs_keywords.h"

#include <array>
#include <string>

namespace {

constexpr std::string_view kMarker = "T_IS_REF";

constexpr std::array<std::string_view, 60> kKeywords = {
    "CTYPE1",   "CTYPE2", "EQUINOX", "LONPOLE", "LATPOLE", "CUNIT1",   "CUNIT2", "CRPIX1",
    "CRPIX2",   "CRVAL1", "CRVAL2",  "CD1_1",   "CD1_2",   "CD2_1",    "CD2_2",  "A_ORDER",
    "A_0_0",    "A_0_1",  "A_0_2",   "A_0_3",   "A_1_0",   "A_1_1",    "A_1_2",  "A_2_0",
    "A_2_1",    "A_3_0",  "B_ORDER", "B_0_0",   "B_0_1",   "B_0_2",    "B_0_3",  "B_1_0",
    "B_1_1",    "B_1_2",  "B_2_0",   "B_2_1",   "B_3_0",   "AP_ORDER", "AP_0_0", "AP_0_1",
    "AP_0_2",   "AP_0_3", "AP_1_0",  "AP_1_1",  "AP_1_2",  "AP_2_0",   "AP_2_1", "AP_3_0",
    "BP_ORDER", "BP_0_0", "BP_0_1",  "BP_0_2",  "BP_0_3",  "BP_1_0",   "BP_1_1", "BP_1_2",
    "BP_2_0",   "BP_2_1", "BP_3_0",  kMarker};

}  // namespace

std::span<const std::string_view> WcsKeywordList() {
  return kKeywords;
}

bool RemoveWCSKeywords(FitsFile& header) {
  for (const std::string_view keyword : kKeywords)
    while (header.Lookup(keyword)) header.RemoveCard(keyword);
  return true;
}

bool CopyWCSKeywords(FitsFile& destination, const FitsFile& source) {
  for (const std::string_view keyword : kKeywords) {
    if (keyword == kMarker) continue;
    if (const auto value = source.Lookup(keyword))
      destination.InsertRawCard(keyword, std::string(*value), true, -1);
  }
  return true;
}
