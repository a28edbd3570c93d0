#pragma once
// Line-by-line reading of a text as the satellite tools take it: a line ends after '\n' or
// after maxChars characters (the rest then starts the next line).

#include <cstddef>
#include <functional>
#include <string_view>

using TextLineVisitor = std::function<void(std::string_view)>;

// Each line with its line end.
void ForEachRawTextLine(std::string_view text, std::size_t maxChars, const TextLineVisitor& visit);

// Each line without its '\n' and a '\r' before it.
void ForEachTextLine(std::string_view text, std::size_t maxChars, const TextLineVisitor& visit);
