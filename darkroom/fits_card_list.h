#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace darkroom {

// Header cards of the raw FITS file: an 8-character keyword field and a 72-character value field,
// no comments. Logical and integer values end in column 30; a text is written as one closed FITS
// string (QuotedFitsString).
class FitsCardList {
 public:
  static constexpr std::size_t kKeywordWidth = 8;
  static constexpr std::size_t kValueWidth = 72;

  void AddSimple();
  void SetString(std::string_view keyword, std::string_view text);
  void SetInt(std::string_view keyword, int value);
  void SetDouble(std::string_view keyword, double value);
  void Clear() { cards_.clear(); }

  std::size_t size() const { return cards_.size(); }
  // All cards, 80 characters each, one after the other.
  std::string Text() const;

 private:
  struct Card {
    std::string keyword;  // kKeywordWidth characters
    std::string value;    // kValueWidth characters
  };

  void SetValue(std::string_view keyword, std::string_view value);

  std::vector<Card> cards_;
};

}  // namespace darkroom
