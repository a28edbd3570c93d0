#include "foundation/fits_string.h"

namespace {

bool Continuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

bool Printable(unsigned char c) {
  return c >= 0x20 && c <= 0x7E;
}

}  // namespace

std::string QuotedFitsString(std::string_view text) {
  if (text.size() > 1 && text.front() == '\'' && text.back() == '\'')
    text = text.substr(1, text.size() - 2);
  std::string quoted = "'";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (Continuation(c)) continue;
    const std::string_view piece = c == '\'' ? "''" : Printable(c) ? text.substr(i, 1) : "?";
    if (quoted.size() + piece.size() + 1 > kFitsStringColumns) break;
    quoted += piece;
    if (c == '\'' && i + 1 < text.size() && text[i + 1] == '\'') ++i;
  }
  return quoted + "'";
}
