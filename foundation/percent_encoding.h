#pragma once
// Percent-encoding of text for a URL: every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~)
// becomes %XX, so the text stays one query value or one path segment.

#include <string>
#include <string_view>

std::string PercentEncode(std::string_view text);
