#include "foundation/fits_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// n letters in quotes.
std::string QuotedRun(std::size_t n, char letter) {
  std::string quoted(n + 2, letter);
  quoted.front() = quoted.back() = '\'';
  return quoted;
}

// Whatever a camera, a setting or a user calls a thing, the value is one closed FITS string.
TEST(FitsStringTest, AnyTextBecomesOneClosedString) {
  const struct {
    const char* name;
    std::string text;
    std::string quoted;
  } cases[] = {
      {"plain", "Clear", "'Clear'"},
      {"already quoted", "'Clear'", "'Clear'"},
      {"a quote inside", "Sloan r'", "'Sloan r'''"},
      {"a doubled quote inside", "O''Neil", "'O''Neil'"},
      {"only a quote", "'", "''''"},
      {"longer than a card", std::string(75, 'R'), QuotedRun(68, 'R')},
      {"a quote at the cut", std::string(67, 'R').append("'x"), QuotedRun(67, 'R')},
      {"beyond ASCII", "H\xce\xb1 7nm", "'H? 7nm'"},
      {"control characters", "a\tb\x7f", "'a?b?'"},
      {"empty", "", "''"},
  };
  for (const auto& c : cases) {
    const std::string quoted = QuotedFitsString(c.text);
    EXPECT_EQ(quoted, c.quoted) << c.name;
    EXPECT_LE(quoted.size(), kFitsStringColumns) << c.name;
  }
}

}  // namespace
