/*
 * Turns short photometry texts into integer codes and, for bands and filters, back again. Those
 * two are looked up in fixed tables where the code is the position plus one, which leaves 0 for an
 * unlisted text. Station and designation codes are computed from the characters, so they need no
 * table.
 */
#include "lightcurves/lightcurve_codes.h"

#include <array>
#include <cmath>

namespace {

// Inserting or reordering entries here or in kFilters changes existing codes; appending keeps them
// but needs the upper bound in the name function raised.
constexpr std::array<std::string_view, 12> kBands = {"U",  "B",  "V",  "R",  "I",  "SG",
                                                     "SR", "SI", "SZ", "GG", "GR", "GB"};
constexpr std::array<std::string_view, 14> kFilters = {"C",  "U",  "B",  "V",  "R", "I", "SU",
                                                       "SG", "SR", "SI", "SZ", "J", "H", "K"};

template <std::size_t N>
std::int32_t CodeOf(const std::array<std::string_view, N>& names, std::string_view text) {
  for (std::size_t k = 0; k < N; ++k)
    if (names[k] == text) return static_cast<std::int32_t>(k + 1);
  return 0;
}

}  // namespace

std::int32_t MagBandCode(std::string_view text) {
  return CodeOf(kBands, text);
}

std::string MagBandName(std::int32_t code) {
  return code >= 1 && code <= 12 ? std::string(kBands[code - 1]) : "?";
}

std::int32_t FilterCode(std::string_view text) {
  return CodeOf(kFilters, text);
}

std::string FilterName(std::int32_t code) {
  if (code == 1) return "Clear";
  return code >= 2 && code <= 14 ? std::string(kFilters[code - 1]) : "?";
}

std::int32_t StationCode(std::string_view text) {
  double sum = 0.0, weight = 1.0;
  for (char c : text) {
    sum += static_cast<signed char>(c) * weight;
    // Keeps the low 32 bits. "W84" gives 87 + 256 * 56 + 65536 * 52 = 3422295; a fifth character
    // would weigh 2^32 and drop out.
    sum = static_cast<double>(static_cast<std::int32_t>(static_cast<std::int64_t>(sum)));
    weight *= 256.0;
  }
  return static_cast<std::int32_t>(sum);
}

std::int32_t DesignationCode(std::string_view text) {
  // Unsigned, so that the multiplication wraps modulo 2^32. An empty text returns this starting
  // value.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<std::int32_t>(h);
}

const char* OrdinalSuffix(int n) {
  switch (n % 10) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}
