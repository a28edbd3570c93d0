#include "orbits/packed_number.h"

#include <algorithm>
#include <cstdint>

#include "foundation/number_text.h"
#include "foundation/printf_text.h"

namespace {

constexpr std::string_view kBase62 =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kFirstTildeNumber = 620000;
constexpr int kTildeSpan = 62 * 62 * 62 * 62;

}  // namespace

char Base62Digit(int value) {
  return kBase62[static_cast<std::size_t>((value % 62 + 62) % 62)];
}

std::optional<int> Base62Value(char digit) {
  const std::size_t at = kBase62.find(digit);
  if (digit == '\0' || at == std::string_view::npos) return std::nullopt;
  return static_cast<int>(at);
}

std::optional<std::string> PackNumber(std::string_view decimal) {
  if (decimal.empty() || decimal.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  const std::string_view significant =
      decimal.substr(std::min(decimal.find_first_not_of('0'), decimal.size()));
  if (significant.size() > 9) return std::nullopt;
  std::int64_t n = 0;
  for (char c : significant) n = n * 10 + (c - '0');
  if (n <= 99999) return PrintfText("%05i", static_cast<int>(n));
  if (n < kFirstTildeNumber) {
    return std::string(1, Base62Digit(static_cast<int>(n / 10000))) +
           PrintfText("%04i", static_cast<int>(n % 10000));
  }
  if (n - kFirstTildeNumber >= kTildeSpan) return std::nullopt;
  std::string packed = "~0000";
  for (int rest = static_cast<int>(n - kFirstTildeNumber), at = 4; at >= 1; --at, rest /= 62)
    packed[static_cast<std::size_t>(at)] = Base62Digit(rest);
  return packed;
}

std::string UnpackTildeNumber(std::string_view packed) {
  if (packed.size() < 5) return {};
  int value = 0;
  for (char c : packed.substr(1, 4)) {
    const std::optional<int> digit = Base62Value(c);
    if (!digit) return {};
    value = value * 62 + *digit;
  }
  return PrintfText("%i", kFirstTildeNumber + value);
}

std::string UnpackNumber(std::string_view packed) {
  if (packed.empty()) return {};
  const char first = packed.front();
  if (first == '~') return UnpackTildeNumber(packed);
  if (first >= '0' && first <= '9') return PrintfText("%i", ReadLeadingInt(packed));
  const std::optional<int> letter = Base62Value(first);
  if (!letter) return {};
  const std::string_view rest = packed.substr(1);
  const int digits =
      !rest.empty() && rest.front() >= '0' && rest.front() <= '9' ? ReadLeadingInt(rest) : 0;
  return PrintfText("%i", *letter * 10000 + digits);
}
