#pragma once
// Plain printable ASCII from UTF-8 text, for formats that allow nothing else: accented Latin
// letters lose their accents, typographic punctuation becomes its plain form, and anything else
// (or a byte that is not UTF-8) becomes '?'.

#include <string>
#include <string_view>

std::string AsciiTransliteration(std::string_view utf8);
