#pragma once
// A printf-style format of numbers and C texts into a string.

#include <cstdio>
#include <string>

template <class... Values>
std::string PrintfText(const char* format, Values... values) {
  const int length = std::snprintf(nullptr, 0, format, values...);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, format, values...);
  return text;
}
