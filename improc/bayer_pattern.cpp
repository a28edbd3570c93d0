/*
 * Picks the colour cell code from the setting, then the header card, then a default, and reports
 * the choice through an optional log.
 */
#include "improc/bayer_pattern.h"

#include <algorithm>
#include <cctype>

#include "imagemodel/fits_file.h"
#include "improc/debayer_settings.h"

namespace {

constexpr std::int32_t kRggb = 1;

// Texts of different length never match. The casts matter because std::toupper is undefined for
// negative char values.
bool SameText(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

void Log(std::vector<std::string>* log, std::string line) {
  if (log) log->push_back(std::move(line));
}

}  // namespace

std::int32_t GetBayerPattern(std::int32_t specified, const FitsFile& header,
                             std::vector<std::string>* log) {
  if (specified != 0) {
    const bool known = specified >= 1 && specified <= 8;
    Log(log, "Debayer: Using specified pattern [" +
                 std::string(known ? kBayerPatternTexts[specified] : "????") + "]");
    return specified;
  }
  const std::optional<std::string_view> card = header.Lookup("BAYERPAT");
  if (!card) {
    Log(log, "Debayer: Could not find keyword [BAYERPAT]; assuming RGGB.");
    return kRggb;
  }
  const std::string value = ParseFitsValue(*card);
  Log(log, "Debayer: Found keyword [BAYERPAT]=[" + value + "]");
  // Starts at 1 because code 0 means that no pattern was specified.
  for (std::int32_t code = 1; code <= 8; ++code)
    if (SameText(value, kBayerPatternTexts[code])) return code;
  Log(log, "Debayer: Pattern [" + value + "] is unrecognized; defaulting to RGGB.");
  return kRggb;
}
