#pragma once
// The designation converter: packed and unpacked provisional designations and numbers.

#include <string>
#include <string_view>

struct DesignationCalcSettings {
  std::string packedDesignation = "CK21J010";
  std::string designation = "C/2021 J1";
  std::string packedNumber = "D4034";
  std::string number = "134034";
};

// The number of a packed number: digits as they stand, 'A'-'Z' and 'a'-'z' as the leading
// ten-thousands, '~' in base 62; empty for anything else.
std::string UnpackNumberText(std::string_view packed);

void PackDesignationFields(DesignationCalcSettings& s);
void UnpackDesignationFields(DesignationCalcSettings& s);
