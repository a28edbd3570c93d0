/*
 * Converts between UTF-8 and UTF-16 one code point at a time, and shortens either form at a
 * character boundary. Both directions replace broken input with U+FFFD and carry on, so a
 * conversion does not fail. The cut functions only look at the units around the cut and return
 * views into the caller's text, which must outlive them.
 */
#include "foundation/utf16_text.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

bool IsHighSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char32_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// The code point starting at text[i]; i moves behind what was read (one byte when invalid).
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int length = 0;
  char32_t c = 0;
  char32_t minimum = 0;
  // The lead byte gives the number of continuation bytes, the top bits of the value and the
  // smallest value that needs this length. For C3 B6, the lead leaves 3, and (3 << 6) | 0x36 gives
  // U+00F6.
  if ((lead & 0xE0) == 0xC0) {
    length = 1, c = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 2, c = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 3, c = lead & 0x07, minimum = 0x10000;
  } else {
    return kReplacement;
  }
  if (text.size() - i < static_cast<std::size_t>(length)) return kReplacement;
  for (int k = 0; k < length; ++k) {
    // i still stands just behind the lead byte here, so the bytes after it are decoded afresh and
    // a valid character among them is not swallowed.
    if (!IsContinuation(static_cast<unsigned char>(text[i + k]))) return kReplacement;
    c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  }
  // The minimum catches overlong forms: C0 AF decodes to 0x2F, which is below 0x80.
  if (c < minimum || c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) return kReplacement;
  i += length;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input: a sequence never yields more units than it has bytes, four bytes giving
  // two units.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = DecodeUtf8(text, i);
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      // U+1F52D minus 0x10000 is 0xF52D; its upper bits 0x3D give D83D and its lower ten bits
      // 0x12D give DD2D.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // The increment consumes the low surrogate, so the loop does not meet it again as an
      // unpaired one.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::string_view CutUtf8(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[end] is the first byte left out, and it exists because the text is longer than maxBytes.
  // While it is a continuation byte the cut lies inside a character, so it moves back to the lead
  // byte, which is then left out too.
  std::size_t end = maxBytes;
  while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end]))) --end;
  return text.substr(0, end);
}

std::u16string_view CutUtf16(std::u16string_view text, std::size_t maxUnits) {
  if (text.size() <= maxUnits) return text;
  std::size_t end = maxUnits;
  // Only a cut between the two halves of a pair moves, and by one unit.
  if (end > 0 && IsLowSurrogate(text[end]) && IsHighSurrogate(text[end - 1])) --end;
  return text.substr(0, end);
}
