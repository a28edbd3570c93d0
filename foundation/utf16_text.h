#pragma once
// UTF-8 and UTF-16 texts converted into each other, for the wide texts (labels) that the
// program keeps beside its narrow UTF-8 ones.

#include <cstddef>
#include <string>
#include <string_view>

// A byte that starts no valid sequence (or a sequence cut short, overlong or naming a surrogate)
// becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// text cut to at most maxBytes without splitting a character's sequence.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes);
// text cut to at most maxUnits without splitting a surrogate pair.
std::u16string_view CutUtf16(std::u16string_view text, std::size_t maxUnits);
