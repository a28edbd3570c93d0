#include "imagemodel/fits_card.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

#include "foundation/fits_string.h"

namespace {

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string ValueText(const FitsValue& value) {
  char buffer[64];
  switch (value.kind) {
    case FitsValueKind::kRaw:
      return value.text;
    case FitsValueKind::kString:
      return "= " + QuotedFitsString(value.text);
    case FitsValueKind::kReal:
      std::snprintf(buffer, sizeof buffer, "= %20.12f", value.real);
      return buffer;
    case FitsValueKind::kInteger:
      std::snprintf(buffer, sizeof buffer, "= %20i", static_cast<int>(value.integer));
      return buffer;
    case FitsValueKind::kLogical:
      std::snprintf(buffer, sizeof buffer, "= %20c",
                    !value.text.empty() && value.text[0] == 'F' ? 'F' : 'T');
      return buffer;
  }
  return {};
}

}  // namespace

std::string PadFitsKeyword(std::string_view name) {
  std::string padded(name.substr(0, kFitsKeywordSize));
  padded.resize(kFitsKeywordSize, ' ');
  return padded;
}

bool FitsKeywordMatches(const FitsCard& card, std::string_view paddedName) {
  if (card.keyword.size() != paddedName.size()) return false;
  for (std::size_t i = 0; i < paddedName.size(); ++i)
    if (Lower(card.keyword[i]) != Lower(paddedName[i])) return false;
  return true;
}

std::string FormatFitsValue(const FitsValue& value, std::string_view comment) {
  std::string text = ValueText(value);
  if (value.kind != FitsValueKind::kRaw && !comment.empty()) text += " /" + std::string(comment);
  text.resize(kFitsValueSize, ' ');
  return text;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

std::string CleanNumericValue(std::string_view valueColumns) {
  std::string cleaned;
  for (char c : valueColumns) {
    if (c == '/') break;
    if (c != ' ' && c != '\'' && c != '=') cleaned += c;
  }
  return cleaned;
}

std::string ParseFitsValue(std::string_view valueColumns) {
  std::string_view value = valueColumns.substr(0, valueColumns.find('/'));
  std::string kept;
  bool opened = false;
  bool seenOther = false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (i == 0 && c == '=') continue;
    if (c == '\'' && !seenOther && !opened) {
      opened = true;
      continue;
    }
    if (c != ' ') seenOther = true;
    kept += c;
  }
  if (opened) {
    const std::size_t closing = kept.rfind('\'');
    if (closing != std::string::npos) kept.erase(closing, 1);
  }
  return std::string(TrimBlanks(kept));
}

int FitsKeywordOrder(std::string_view keyword) {
  static constexpr std::array<std::pair<std::string_view, int>, 54> kRanks = {{
      {"SIMPLE", 0},    {"XTENSION", 1},  {"BITPIX", 2},    {"NAXIS", 3},     {"NAXIS1", 4},
      {"NAXIS2", 5},    {"NAXIS3", 6},    {"NAXIS4", 7},    {"NAXIS5", 8},    {"PCOUNT", 9},
      {"GCOUNT", 10},   {"EXTEND", 11},   {"EXTNAME", 12},  {"EXTVER", 13},   {"BSCALE", 14},
      {"BZERO", 15},    {"DATE-OBS", 16}, {"TIME-OBS", 17}, {"DATE", 18},     {"TIME", 19},
      {"JD", 20},       {"EXPTIME", 21},  {"EXPOSURE", 22}, {"SET-TEMP", 23}, {"CCD-TEMP", 24},
      {"PEDESTAL", 25}, {"EGAIN", 26},    {"GAIN", 27},     {"INSTRUME", 28}, {"OBJECT", 29},
      {"OBJCTRA", 30},  {"OBJCTDEC", 31}, {"RA", 32},       {"DEC", 33},      {"PIERSIDE", 34},
      {"OBSERVER", 35}, {"TELESCOP", 36}, {"FILTER", 37},   {"FILTERS", 38},  {"CALSTAT", 39},
      {"BAYERPAT", 40}, {"FOCALLEN", 41}, {"XBINNING", 42}, {"YBINNING", 43}, {"XPIXSZ", 44},
      {"YPIXSZ", 45},   {"CRPIX1", 46},   {"CRPIX2", 47},   {"CRVAL1", 48},   {"CRVAL2", 49},
      {"CTYPE1", 50},   {"CTYPE2", 51},   {"HISTORY", 200}, {"COMMENT", 201},
  }};
  const std::string_view trimmed = TrimBlanks(keyword);
  for (const auto& [name, rank] : kRanks)
    if (name == trimmed) return rank;
  return 100;
}
