#include "imagemodel/wcs_loader.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace {

constexpr std::array<const char*, kSipTermCount> kSuffix = {"_0_0", "_0_1", "_1_0", "_0_2", "_0_3",
                                                            "_1_1", "_1_2", "_2_0", "_2_1", "_3_0"};
constexpr std::array<int, kSipTermCount> kOrder = {0, 1, 1, 2, 3, 2, 3, 2, 3, 3};

// Every term the header gives; the highest order among them, 0 when there is none.
int ReadSipTerms(WCSSolution& s, const FitsFile& header) {
  const std::pair<const char*, SipCoefficients*> sets[] = {
      {"A", &s.A}, {"B", &s.B}, {"AP", &s.AP}, {"BP", &s.BP}};
  int highest = 0;
  for (const auto& [prefix, terms] : sets)
    for (std::size_t term = 0; term < kSipTermCount; ++term)
      if (header.GetDouble(prefix + std::string(kSuffix[term]), (*terms)[term]))
        highest = std::max(highest, kOrder[term]);
  return highest;
}

double Optional(const FitsFile& header, const char* keyword, double fallback) {
  double value = fallback;
  return header.GetDouble(keyword, value) ? value : fallback;
}

// The PC form: CDi_j = CDELTi PCi_j, PC the identity where a term is absent.
bool ReadScaledPc(WCSSolution& s, const FitsFile& header) {
  double scale1 = 0.0, scale2 = 0.0;
  if (!header.GetDouble("CDELT1", scale1) || !header.GetDouble("CDELT2", scale2)) return false;
  s.CD1_1 = scale1 * Optional(header, "PC1_1", 1.0);
  s.CD1_2 = scale1 * Optional(header, "PC1_2", 0.0);
  s.CD2_1 = scale2 * Optional(header, "PC2_1", 0.0);
  s.CD2_2 = scale2 * Optional(header, "PC2_2", 1.0);
  return true;
}

bool ReadLinear(WCSSolution& s, const FitsFile& header) {
  if (!header.GetDouble("CRPIX1", s.CRPIX1) || !header.GetDouble("CRPIX2", s.CRPIX2) ||
      !header.GetDouble("CRVAL1", s.CRVAL1) || !header.GetDouble("CRVAL2", s.CRVAL2))
    return false;
  const bool cdForm =
      std::ranges::any_of(std::array{"CD1_1", "CD1_2", "CD2_1", "CD2_2"},
                          [&](const char* k) { return header.Lookup(k).has_value(); });
  if (!cdForm) return ReadScaledPc(s, header);
  return header.GetDouble("CD1_1", s.CD1_1) && header.GetDouble("CD1_2", s.CD1_2) &&
         header.GetDouble("CD2_1", s.CD2_1) && header.GetDouble("CD2_2", s.CD2_2);
}

}  // namespace

bool LoadWCSFromHeader(WCSSolution& s, const FitsFile& header) {
  s.Clear();
  if (!ReadLinear(s, header)) return false;
  // FITS counts the first pixel's centre as 1, the program as 0.5.
  s.CRPIX1 -= kFitsPixelOffset;
  s.CRPIX2 -= kFitsPixelOffset;
  const int order = ReadSipTerms(s, header);
  s.kind = order >= 2 ? order : 1;
  s.ComputeCdInverse();
  return true;
}

bool LoadWCSFromFITS(WCSSolution& s, std::string_view path) {
  FitsFile header;
  if (!header.Read(path, false)) return false;
  return LoadWCSFromHeader(s, header);
}
