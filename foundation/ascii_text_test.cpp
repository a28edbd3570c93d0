#include "foundation/ascii_text.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiTransliterationTest, EveryOutputIsPrintableAscii) {
  struct Case {
    const char* typed;
    const char* plain;
  } cases[] = {
      {"J. Doe, 0.36-m f/2.2 (x)", "J. Doe, 0.36-m f/2.2 (x)"},
      {"Jos\xC3\xA9 M\xC3\xBCller, Zo\xC3\xAB \xC3\x91\xC3\xBA\xC3\xB1"
       "ez",
       "Jose Muller, Zoe Nunez"},
      {"\xC3\x85sa \xC3\x86r\xC3\xB8 Stra\xC3\x9F"
       "e",
       "Asa AEro Strasse"},
      {"\xC5\x81. Wa\xC5\x82\xC4\x99sa, \xC5\xA0koda \xC5\xBD", "L. Walesa, Skoda Z"},
      {"\xC5\x92uvre \xC4\xB3", "OEuvre ij"},
      {"\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\x98x\xE2\x80\x99\xE2\x80\xA6",
       "\"q\" - 'x'..."},
      {"45\xC2\xB0 N", "45deg N"},
      {"\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80", "?? ?"},
      {"a\tb\x7F", "a b?"},
      {"cut \xC3", "cut ?"},
      {"\xC3(\xFF", "?(?"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string plain = AsciiTransliteration(c.typed);
    EXPECT_EQ(plain, c.plain);
    for (char ch : plain) EXPECT_TRUE(ch >= ' ' && ch <= '~') << int(ch);
  }
}

}  // namespace
