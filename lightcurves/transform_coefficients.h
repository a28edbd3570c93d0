#pragma once
// The transform coefficients by index, and the two texts that carry them: the coefficients
// file of the generate-transforms tools and the '#' lines of an observation file.

#include <map>
#include <string>
#include <string_view>

struct TransformCoefficient {
  double value = 0.0;
  double error = 0.0;
  double rSquared = 0.0;
  bool valuePresent = false;
  bool errorPresent = false;
  bool rSquaredPresent = false;
  int index = 0;
};
using CoefficientMap = std::map<int, TransformCoefficient>;

inline constexpr int kCoefficientCount = 31;

// Ignoring case; -1 for a name outside the table.
int CoefficientIndexFromName(std::string_view name);
// "<?>" outside 0 to 30.
std::string CoefficientNameFromIndex(int index);

// The section a whole line opens: 0 [Setup], 1 [Coefficients], 2 [Error], 3 [R Squared
// Values]; -1 for any other line.
int CoefficientSectionOfLine(std::string_view line);
void ParseCoefficientFileLine(std::string_view line, int section, CoefficientMap& map);
// "#name=value,error" in either form the program reads; a line without an error is ignored.
void ParseCoefficientHeaderLine(std::string_view line, CoefficientMap& map);
bool IsCoefficientHeaderLine(std::string_view line);
// "#%s= %.4f, +/- %.4f\r\n" for each coefficient in index order.
std::string CoefficientLines(const CoefficientMap& map);
