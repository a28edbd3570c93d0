#include "astrometry/wcs_loader.h"

#include <array>
#include <initializer_list>
#include <string>

namespace {

struct TermKey {
  char set;  // 'A', 'B', 'a' for AP, 'b' for BP
  SipTerm term;
};

SipCoefficients& SetOf(WCSSolution& s, char set) {
  switch (set) {
    case 'A':
      return s.A;
    case 'B':
      return s.B;
    case 'a':
      return s.AP;
    default:
      return s.BP;
  }
}

std::string KeywordOf(TermKey key) {
  static constexpr std::array<const char*, kSipTermCount> kSuffix = {
      "_0_0", "_0_1", "_1_0", "_0_2", "_0_3", "_1_1", "_1_2", "_2_0", "_2_1", "_3_0"};
  const char* prefix = key.set == 'A' ? "A" : key.set == 'B' ? "B" : key.set == 'a' ? "AP" : "BP";
  return std::string(prefix) + kSuffix[key.term];
}

// Reads every key in order; false at the first one absent (stored as 0).
bool ReadTerms(WCSSolution& s, const FitsFile& header, std::initializer_list<TermKey> keys) {
  for (const TermKey key : keys)
    if (!header.GetDouble(KeywordOf(key), SetOf(s, key.set)[key.term])) return false;
  return true;
}

void ReadOptionalTerms(WCSSolution& s, const FitsFile& header) {
  for (const char set : {'A', 'B', 'a', 'b'})
    for (const SipTerm term : {kSip00, kSip01, kSip10}) ReadTerms(s, header, {{set, term}});
}

bool ReadLinear(WCSSolution& s, const FitsFile& header) {
  return header.GetDouble("CRPIX1", s.CRPIX1) && header.GetDouble("CRPIX2", s.CRPIX2) &&
         header.GetDouble("CRVAL1", s.CRVAL1) && header.GetDouble("CRVAL2", s.CRVAL2) &&
         header.GetDouble("CD1_1", s.CD1_1) && header.GetDouble("CD1_2", s.CD1_2) &&
         header.GetDouble("CD2_1", s.CD2_1) && header.GetDouble("CD2_2", s.CD2_2);
}

}  // namespace

bool ReadSipOrder3(WCSSolution& s, const FitsFile& header) {
  const bool present = ReadTerms(s, header,
                                 {{'A', kSip12},
                                  {'A', kSip21},
                                  {'B', kSip12},
                                  {'B', kSip21},
                                  {'a', kSip12},
                                  {'a', kSip21},
                                  {'b', kSip12},
                                  {'b', kSip21},
                                  {'A', kSip30},
                                  {'A', kSip03},
                                  {'B', kSip03},
                                  {'B', kSip30},
                                  {'a', kSip03},
                                  {'a', kSip30},
                                  {'b', kSip03},
                                  {'b', kSip30}}) &&
                       ReadSipOrder2(s, header);
  return present;
}

bool ReadSipOrder2(WCSSolution& s, const FitsFile& header) {
  if (!ReadTerms(s, header,
                 {{'A', kSip02},
                  {'A', kSip11},
                  {'A', kSip20},
                  {'B', kSip02},
                  {'B', kSip11},
                  {'B', kSip20},
                  {'a', kSip02},
                  {'a', kSip11},
                  {'a', kSip20},
                  {'b', kSip02},
                  {'b', kSip11},
                  {'b', kSip20}}))
    return false;
  ReadOptionalTerms(s, header);
  return true;
}

bool LoadWCSFromHeader(WCSSolution& s, const FitsFile& header, WcsLoadFlags flags) {
  s.Clear();
  if (!ReadLinear(s, header)) return false;
  const bool allowOrder2 = flags.allowOrder2 || flags.thirdOrderOptional;
  const bool allowLinear = flags.allowLinear || flags.thirdOrderOptional;
  if (ReadSipOrder3(s, header)) {
    s.kind = 3;
  } else if (!allowOrder2 && !allowLinear) {
    return false;
  } else if (ReadSipOrder2(s, header)) {
    s.kind = 2;
  } else if (allowOrder2) {
    s.kind = 1;
  } else {
    return false;
  }
  s.ComputeCdInverse();
  return true;
}

bool LoadWCSFromFITS(WCSSolution& s, std::string_view path, WcsLoadFlags flags) {
  FitsFile header;
  if (!header.Read(path, false)) return false;
  return LoadWCSFromHeader(s, header, flags);
}
