#pragma once
// Searches in the answers of the AAVSO services, which are read as text, not as a tree: tags
// are found with the letters A to Z matched without regard to case.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

std::size_t FindNoCase(std::string_view text, std::string_view what, std::size_t from = 0);
bool EqualsNoCase(std::string_view a, std::string_view b);

struct TagValue {
  std::string_view value;
  std::size_t closeAt = 0;     // where the closing text starts
  std::size_t afterClose = 0;  // just past it
};
// The text between the first open at or after from and the first close after it.
std::optional<TagValue> ValueBetween(std::string_view text, std::string_view open,
                                     std::string_view close, std::size_t from = 0);

// At most n characters of text.
std::string Cut(std::string_view text, std::size_t n);
