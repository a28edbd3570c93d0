#pragma once
// The program's simple tagged text files (UTF-16): each element is "<tag>text</tag>", and an
// element's text may hold further elements, read by running the reader again over that text.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kMaxXmlTagChars = 255;

// Where what first occurs in text, the letters A to Z matched without regard to case; npos when
// it does not occur.
std::size_t FindIgnoringCase(std::u16string_view text, std::u16string_view what);

// Reads the element at or after the cursor, which is the rest of the text. Tags match without
// regard to case. On success the cursor moves behind the closing tag. Without a tag (no '<' and
// '>' after it, or a tag over kMaxXmlTagChars) the cursor stays; without a closing tag, or with
// more than textMax characters before it, the cursor is left behind the opening tag.
bool ReadNextXmlElement(std::u16string_view& cursor, std::u16string& tag, std::u16string& text,
                        std::size_t textMax);
