#include "darkroom/fits_card_list.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "foundation/fits_string.h"

namespace darkroom {
namespace {

std::string Field(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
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
  SetValue(keyword, "= " + QuotedFitsString(text));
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
