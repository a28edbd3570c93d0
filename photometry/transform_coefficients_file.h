#pragma once
// The transform coefficients text: [Setup] with its description, then the values, errors and
// R squared of each coefficient under their own headers, every line ending CR LF.

#include <span>
#include <string>
#include <string_view>

struct GeneratedCoefficient {
  std::string name;
  double value = 0.0;
  double error = 0.0;
  double rSquared = 0.0;
};

struct CoefficientsFileStamp {
  std::string_view version;
  std::string_view telescope;  // "Unspecified" without an active observatory
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

std::string CoefficientsFileText(std::span<const GeneratedCoefficient> coefficients,
                                 const CoefficientsFileStamp& stamp);
