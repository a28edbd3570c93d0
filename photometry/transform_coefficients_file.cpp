/*
 * Builds the whole text in memory and returns it. After the setup line, one helper runs three
 * times over the same span, each time with a different member pointer, so the three sections list
 * the same names in the same order.
 */
#include "photometry/transform_coefficients_file.h"

#include <string>

#include "foundation/printf_text.h"

namespace {

void AppendSection(std::string& text, const char* header,
                   std::span<const GeneratedCoefficient> coefficients,
                   double GeneratedCoefficient::*field) {
  text.append(header).append("\r\n");
  // An empty span still leaves the header line. A coefficient named "Tbv" with 0.12345 in the
  // chosen field gives "Tbv= 0.123".
  for (const GeneratedCoefficient& c : coefficients)
    text.append(PrintfText("%s= %.3f\r\n", c.name.c_str(), c.*field));
}

}  // namespace

std::string CoefficientsFileText(std::span<const GeneratedCoefficient> coefficients,
                                 const CoefficientsFileStamp& stamp) {
  std::string text = "[Setup]\r\n";
  text.append(
      PrintfText("description= Varnu - Version %s, Telescope= %s, Time created (UT) = "
                 "%i_%02i_%02i_%02i:%02i:%02i\r\n",
                 std::string(stamp.version).c_str(), std::string(stamp.telescope).c_str(),
                 stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second));
  AppendSection(text, "[Coefficients]", coefficients, &GeneratedCoefficient::value);
  AppendSection(text, "[Error]", coefficients, &GeneratedCoefficient::error);
  AppendSection(text, "[R Squared Values]", coefficients, &GeneratedCoefficient::rSquared);
  return text;
}
