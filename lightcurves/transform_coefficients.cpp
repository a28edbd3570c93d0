/*
 * Translates the transform coefficients between a map keyed by table index and the two texts that
 * carry them. For the coefficients file, the caller passes the number from
 * CoefficientSectionOfLine on to ParseCoefficientFileLine with the lines that follow, so one entry
 * is built up across sections. A '#' line instead brings value and error together. Both parsers
 * drop lines with an unknown name or a missing number before touching the map.
 */
#include "lightcurves/transform_coefficients.h"

#include <array>

#include "foundation/number_text.h"
#include "foundation/printf_text.h"
#include "lightcurves/tag_text.h"

namespace {

// The position of a name is its index: it keys CoefficientMap, sets the output order of
// CoefficientLines and is what the skipped range in IsCoefficientHeaderLine refers to. Reordering
// or inserting names changes all three.
constexpr std::array<std::string_view, kCoefficientCount> kNames = {
    "Tub",      "Tu_ub",    "Tb_ub",    "Tbv",      "Tb_bv",    "Tv_bv",    "Tvr",     "Tv_vr",
    "Tr_vr",    "Tvi",      "Ti_vi",    "Tv_vi",    "Tr_vi",    "Tri",      "Tr_ri",   "Ti_ri",
    "Tsusg",    "Tsu_susg", "Tsg_susg", "Tsgsr",    "Tsg_sgsr", "Tsr_sgsr", "Tsgsi",   "Tsg_sgsi",
    "Tsi_sgsi", "Tsrsi",    "Tsr_srsi", "Tsi_srsi", "Tsisz",    "Tsi_sisz", "Tsz_sisz"};

bool Blank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

int CoefficientIndexFromName(std::string_view name) {
  for (int k = 0; k < kCoefficientCount; ++k)
    if (EqualsNoCase(name, kNames[k])) return k;
  return -1;
}

std::string CoefficientNameFromIndex(int index) {
  if (index < 0 || index >= kCoefficientCount) return "<?>";
  return std::string(kNames[index]);
}

int CoefficientSectionOfLine(std::string_view line) {
  constexpr std::array<std::string_view, 4> kHeaders = {"[Setup]", "[Coefficients]", "[Error]",
                                                        "[R Squared Values]"};
  for (int k = 0; k < 4; ++k)
    if (EqualsNoCase(line, kHeaders[k])) return k;
  return -1;
}

// Sections -1 (no header seen yet) and 0 ([Setup]) carry no coefficients, so their lines are
// ignored.
void ParseCoefficientFileLine(std::string_view line, int section, CoefficientMap& map) {
  if (section <= 0) return;
  std::string name, number;
  bool inNumber = false;
  for (char c : line) {
    // Blanks are dropped even inside a name, so "T b_b v = 0.07" gives "Tb_bv" and "0.07".
    if (Blank(c)) continue;
    if (c == '=') {
      inNumber = true;
      number.clear();
      continue;
    }
    std::string& part = inNumber ? number : name;
    if (part.size() < 1023) part.push_back(c);
  }
  if (name.empty() || number.empty()) return;
  const int index = CoefficientIndexFromName(name);
  if (index < 0) return;
  // Creates the entry on first use and finds it again in later sections; the present flags tell
  // which of the three numbers were really read.
  TransformCoefficient& c = map[index];
  c.index = index;
  const double v = ReadLeadingDouble(number);
  if (section == 1) c.value = v, c.valuePresent = true;
  if (section == 2) c.error = v, c.errorPresent = true;
  if (section == 3) c.rSquared = v, c.rSquaredPresent = true;
}

void ParseCoefficientHeaderLine(std::string_view line, CoefficientMap& map) {
  if (line.empty() || line[0] != '#') return;
  std::string parts[3];
  int part = 0;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    if (c == '#' || Blank(c)) continue;
    // Skips the sign text as a unit, so "#Tb_bv= 0.0700, +/- 0.0100" leaves "Tb_bv", "0.0700" and
    // "0.0100".
    if (line.substr(k, 3) == "+/-") {
      k += 2;
      continue;
    }
    if (c == '=' || c == ',') {
      if (part < 2) ++part;
      parts[part].clear();
      continue;
    }
    if (parts[part].size() < 2047) parts[part].push_back(c);
  }
  // Fewer than two separators means that there is no error, and the map stays unchanged.
  if (part < 2 || parts[0].empty() || parts[1].empty() || parts[2].empty()) return;
  const int index = CoefficientIndexFromName(parts[0]);
  if (index < 0) return;
  TransformCoefficient& c = map[index];
  c.index = index;
  c.value = ReadLeadingDouble(parts[1]), c.valuePresent = true;
  c.error = ReadLeadingDouble(parts[2]), c.errorPresent = true;
}

// Looks for the tag anywhere in the line, while ParseCoefficientHeaderLine needs the '#' as the
// first character.
bool IsCoefficientHeaderLine(std::string_view line) {
  for (int k = 0; k < kCoefficientCount; ++k) {
    if (k >= 22 && k <= 24) continue;  // the sg-si names are not recognised here
    std::string tag = "#" + std::string(kNames[k]);
    if (FindNoCase(line, tag) != std::string_view::npos) return true;
  }
  return false;
}

// The present flags are not consulted: a number that was never read is written as 0.0000.
std::string CoefficientLines(const CoefficientMap& map) {
  std::string text;
  for (const auto& [index, c] : map)
    text.append(PrintfText("#%s= %.4f, +/- %.4f\r\n", CoefficientNameFromIndex(index).c_str(),
                           c.value, c.error));
  return text;
}
