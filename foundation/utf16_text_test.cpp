/*
 * Checks the conversions in both directions, the replacement of broken input and the cuts at
 * character boundaries. Non-ASCII input is mostly spelled as escapes, so the exact bytes and units
 * under test can be seen.
 */
#include "foundation/utf16_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf16TextTest, ConvertsBothWays) {
  const struct {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"ascii", "Observatory 568", u"Observatory 568"},
      {"two bytes", "K\xC3\xB6ln", u"K\u00F6ln"},
      {"three bytes", "\xE5\xA4\xA9\xE6\x96\x87", u"\u5929\u6587"},
      {"four bytes", "\xF0\x9F\x94\xAD", u"\U0001F52D"},
      {"empty", "", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
}

TEST(Utf16TextTest, BrokenSequencesBecomeReplacements) {
  // Each rejected byte yields its own U+FFFD, since decoding resumes one byte later: the two-byte
  // overlong form gives two, the three-byte surrogate three.
  const struct {
    const char* name;
    std::string utf8;
    std::u16string want;
  } cases[] = {
      {"lone continuation", "a\x80z", u"a\uFFFDz"},
      {"cut short at the end", "a\xC3", u"a\uFFFD"},
      {"cut short before ascii", "\xE5\xA4z", u"\uFFFD\uFFFDz"},
      {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.want);
  }
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape before it.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
}

TEST(Utf16TextTest, CutsKeepCharactersWhole) {
  const std::string utf8 = "ab\xC3\xB6\xF0\x9F\x94\xAD";  // a b o-umlaut telescope
  EXPECT_EQ(CutUtf8(utf8, 100), utf8);
  EXPECT_EQ(CutUtf8(utf8, 4), "ab\xC3\xB6");
  EXPECT_EQ(CutUtf8(utf8, 3), "ab");
  // The text has 2 + 2 + 4 = 8 bytes, so a limit of 7 falls inside the last character and drops
  // all of it.
  EXPECT_EQ(CutUtf8(utf8, 7), "ab\xC3\xB6");
  EXPECT_EQ(CutUtf8(utf8, 0), "");
  const std::u16string utf16 = u"ab\U0001F52D";
  // The pair takes units 2 and 3; a limit of 3 would separate them.
  EXPECT_EQ(CutUtf16(utf16, 3), u"ab");
  EXPECT_EQ(CutUtf16(utf16, 4), utf16);
  EXPECT_EQ(CutUtf16(utf16, 2), u"ab");
}

}  // namespace
