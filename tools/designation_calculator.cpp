#include "tools/designation_calculator.h"

#include <string>

#include "orbits/designation_packing.h"
#include "orbits/packed_number.h"

namespace {

long long LeadingDigits(std::string_view text) {
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    if (value < 100000000000LL) value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string UnpackNumberText(std::string_view packed) {
  if (packed.empty()) return {};
  const char c = packed[0];
  if (c >= '0' && c <= '9') return std::to_string(LeadingDigits(packed));
  if (c == '~') return UnpackTildeNumber(packed);
  long long lead = -1;
  if (c >= 'A' && c <= 'Z') lead = c - 55;
  if (c >= 'a' && c <= 'z') lead = c - 61;
  if (lead < 0) return {};
  return std::to_string(lead * 10000 + LeadingDigits(packed.substr(1)));
}

void PackDesignationFields(DesignationCalcSettings& s) {
  s.packedDesignation = PackDesignation(s.designation).value_or("");
  s.packedNumber = PackNumber(s.number).value_or("");
}

void UnpackDesignationFields(DesignationCalcSettings& s) {
  s.designation = UnpackDesignation(s.packedDesignation);
  s.number = UnpackNumberText(s.packedNumber);
}
