#include "foundation/ascii_text.h"

#include <cstdint>
#include <optional>

namespace {

// U+00C0 to U+00FF, one entry each.
constexpr const char* kLatin1[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
    "D", "N", "O", "O", "O", "O", "O",  "x", "O", "U", "U", "U", "U", "Y", "Th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "/", "o", "u", "u", "u", "u", "y", "th", "y"};

// U+0100 to U+017F: the base letter; the ligatures are taken first.
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

struct Plain {
  char32_t code;
  const char* text;
};

constexpr Plain kPunctuation[] = {
    {0x00A0, " "},  {0x00AB, "\""},  {0x00B0, "deg"}, {0x00B4, "'"},  {0x00B7, "."},
    {0x00BB, "\""}, {0x0132, "IJ"},  {0x0133, "ij"},  {0x0152, "OE"}, {0x0153, "oe"},
    {0x2010, "-"},  {0x2011, "-"},   {0x2012, "-"},   {0x2013, "-"},  {0x2014, "-"},
    {0x2018, "'"},  {0x2019, "'"},   {0x201A, "'"},   {0x201C, "\""}, {0x201D, "\""},
    {0x201E, "\""}, {0x2026, "..."}, {0x2032, "'"},   {0x2033, "\""}, {0x2212, "-"},
};

// The code point at the front, consumed; nothing (one byte consumed) for a malformed sequence.
std::optional<char32_t> NextCodePoint(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  const int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
  if (length == 0 || static_cast<std::size_t>(length) > text.size()) {
    text.remove_prefix(1);
    return std::nullopt;
  }
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) {
      text.remove_prefix(1);
      return std::nullopt;
    }
    code = (code << 6) | (next & 0x3F);
  }
  text.remove_prefix(static_cast<std::size_t>(length));
  return code;
}

std::string_view PlainForm(char32_t code) {
  for (const Plain& p : kPunctuation)
    if (p.code == code) return p.text;
  if (code >= 0xC0 && code <= 0xFF) return kLatin1[code - 0xC0];
  if (code >= 0x100 && code <= 0x17F) return kLatinExtendedA.substr(code - 0x100, 1);
  return "?";
}

}  // namespace

std::string AsciiTransliteration(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const std::optional<char32_t> code = NextCodePoint(utf8);
    if (!code) {
      out += '?';
    } else if (*code == '\t') {
      out += ' ';
    } else if (*code >= 0x20 && *code < 0x7F) {
      out += static_cast<char>(*code);
    } else {
      out += PlainForm(*code);
    }
  }
  return out;
}
