/*
 * Finds tags by a plain forward scan that folds just A to Z, so other bytes must match exactly,
 * and ValueBetween hands back a view into the caller's text, which must outlive it.
 */
#include "lightcurves/tag_text.h"

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::size_t FindNoCase(std::string_view text, std::string_view what, std::size_t from) {
  if (what.size() > text.size()) return std::string_view::npos;
  for (std::size_t at = from; at + what.size() <= text.size(); ++at) {
    std::size_t k = 0;
    while (k < what.size() && Lower(text[at + k]) == Lower(what[k])) ++k;
    if (k == what.size()) return at;
  }
  return std::string_view::npos;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // With equal sizes the scan has offset 0 alone to try, so a hit there means the two agree
  // throughout; two empty strings count as equal.
  return a.size() == b.size() && FindNoCase(a, b) == 0;
}

std::optional<TagValue> ValueBetween(std::string_view text, std::string_view open,
                                     std::string_view close, std::size_t from) {
  const std::size_t at = FindNoCase(text, open, from);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t start = at + open.size();
  const std::size_t end = FindNoCase(text, close, start);
  if (end == std::string_view::npos) return std::nullopt;
  return TagValue{text.substr(start, end - start), end, end + close.size()};
}

std::string Cut(std::string_view text, std::size_t n) {
  return std::string(text.substr(0, n));
}
