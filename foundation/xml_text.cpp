#include "foundation/xml_text.h"

#include <algorithm>

namespace {

char16_t FoldCase(char16_t c) {
  return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
}

bool SameIgnoringCase(char16_t a, char16_t b) {
  return FoldCase(a) == FoldCase(b);
}

}  // namespace

size_t FindIgnoringCase(std::u16string_view text, std::u16string_view what) {
  const auto it = std::search(text.begin(), text.end(), what.begin(), what.end(), SameIgnoringCase);
  return it == text.end() && !what.empty() ? std::u16string_view::npos
                                           : static_cast<size_t>(it - text.begin());
}

bool ReadNextXmlElement(std::u16string_view& cursor, std::u16string& tag, std::u16string& text,
                        std::size_t textMax) {
  tag.clear();
  const size_t open = cursor.find(u'<');
  if (open == std::u16string_view::npos) return false;
  const size_t close = cursor.find(u'>', open + 1);
  if (close == std::u16string_view::npos || close - open - 1 > kMaxXmlTagChars) return false;
  tag.assign(cursor.substr(open + 1, close - open - 1));

  text.clear();
  const std::u16string openingTag = u"<" + tag + u">";
  const size_t start = FindIgnoringCase(cursor, openingTag);
  if (start == std::u16string_view::npos) return false;
  cursor.remove_prefix(start + openingTag.size());

  const std::u16string closingTag = u"</" + tag + u">";
  const size_t end = FindIgnoringCase(cursor, closingTag);
  if (end == std::u16string_view::npos || end > textMax) return false;
  text.assign(cursor.substr(0, end));
  cursor.remove_prefix(end + closingTag.size());
  return true;
}
