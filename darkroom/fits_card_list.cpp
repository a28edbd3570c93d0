#include "darkroom/fits_card_list.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace darkroom {
namespace {

std::string Field(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

// A FITS string: quotes doubled, anything but printable ASCII as '?', cut so that the closing
// quote stays inside the card.
std::string QuotedValue(std::string_view text, std::size_t width) {
  std::string value = "= '";
  for (const char c : text) {
    const bool printable = c >= ' ' && c <= '~';
    const std::string_view piece = c == '\'' ? "''" : printable ? std::string_view(&c, 1) : "?";
    if (value.size() + piece.size() + 1 > width) break;
    value += piece;
  }
  return value + "'";
}

bool SameKeyword(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

}  // namespace

void FitsCardList::AddSimple() {
  cards_.insert(cards_.begin(),
                Card{Field("SIMPLE", kKeywordWidth), Field("=                    T", kValueWidth)});
}

void FitsCardList::SetString(std::string_view keyword, std::string_view text) {
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
    text = text.substr(1, text.size() - 2);
  SetValue(keyword, QuotedValue(text, kValueWidth));
}

void FitsCardList::SetInt(std::string_view keyword, int value) {
  char text[32];
  std::snprintf(text, sizeof text, "= %20i", value);
  SetValue(keyword, text);
}

void FitsCardList::SetDouble(std::string_view keyword, double value) {
  char text[400];
  std::snprintf(text, sizeof text, "= %20.12f", value);
  if (std::strlen(text) > kValueWidth) std::snprintf(text, sizeof text, "= %20.12E", value);
  SetValue(keyword, text);
}

std::string FitsCardList::Text() const {
  std::string text;
  text.reserve(cards_.size() * (kKeywordWidth + kValueWidth));
  for (const Card& card : cards_) text += card.keyword + card.value;
  return text;
}

void FitsCardList::SetValue(std::string_view keyword, std::string_view value) {
  const std::string key = Field(keyword, kKeywordWidth);
  auto found = std::find_if(cards_.begin(), cards_.end(),
                            [&](const Card& card) { return SameKeyword(card.keyword, key); });
  if (found != cards_.end()) {
    found->value = Field(value, kValueWidth);
  } else {
    cards_.push_back(Card{key, Field(value, kValueWidth)});
  }
}

}  // namespace darkroom
