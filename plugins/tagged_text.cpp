/*
 * Reads tag pairs in one forward pass and turns their values into numbers or UTF-8 text. The
 * reader stops at the first field that fails; the converters report no errors and always give a
 * result.
 */
#include "plugins/tagged_text.h"

#include <algorithm>
#include <climits>

#include "foundation/utf16_text.h"
#include "foundation/xml_text.h"

TaggedFields ReadTaggedFields(std::u16string_view text, std::span<const std::string_view> fields) {
  TaggedFields out;
  std::size_t pos = 0;
  for (std::string_view name : fields) {
    const std::string openTag = "<" + std::string(name) + ">";
    const std::string closeTag = "</" + std::string(name) + ">";
    const std::u16string open = Utf8ToUtf16(openTag), close = Utf8ToUtf16(closeTag);
    const std::size_t at = FindIgnoringCase(text.substr(pos), open);
    if (at == std::u16string_view::npos) {
      out.error = "Could not locate [" + openTag + "]";
      return out;
    }
    // The search ran on a tail of the text, so pos is added to get an index into the whole.
    const std::size_t start = pos + at + open.size();
    const std::size_t end = FindIgnoringCase(text.substr(start), close);
    if (end == std::u16string_view::npos) {
      out.error = "Could not locate [" + closeTag + "]";
      return out;
    }
    // Checked only once the closing tag is found, so a long value without one gets the other
    // message.
    if (end > kMaxTaggedValueChars) {
      out.error = "Could not locate [" + openTag + "] at expected position.";
      return out;
    }
    out.values.emplace_back(text.substr(start, end));
    pos = start + end + close.size();
  }
  return out;
}

int TaggedInt(std::u16string_view value) {
  std::size_t i = 0;
  auto space = [](char16_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < value.size() && space(value[i])) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  long long n = 0;
  // Stopping at 2147483648 keeps any number of digits from overflowing, yet still lets -2147483648
  // through.
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
    n = std::min<long long>(n * 10 + (value[i] - '0'), 1LL + INT_MAX);
  if (negative) n = -n;
  return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

std::string TaggedText(std::u16string_view value, std::size_t fieldBytes) {
  const std::string text = Utf16ToUtf8(value);
  // A field of 0 bytes gives an empty text instead of wrapping around.
  return std::string(CutUtf8(text, fieldBytes > 0 ? fieldBytes - 1 : 0));
}
