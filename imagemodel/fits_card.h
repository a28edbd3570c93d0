#pragma once
// One 80-column FITS header card and the texts of its value columns.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::size_t kFitsCardSize = 80;
inline constexpr std::size_t kFitsKeywordSize = 8;
inline constexpr std::size_t kFitsValueSize = 72;
inline constexpr std::size_t kFitsBlockSize = 2880;

// The keyword columns as they stand (blank-padded) and columns 9 to 80; a NUL in the card
// ends its text early, so either may be shorter.
struct FitsCard {
  std::string keyword;
  std::string value;
};

// The name cut to 8 characters and padded with blanks to 8.
std::string PadFitsKeyword(std::string_view name);
// Case-insensitive comparison of a card's keyword field with a padded wanted name.
bool FitsKeywordMatches(const FitsCard& card, std::string_view paddedName);

enum class FitsValueKind { kRaw = 0, kString = 1, kReal = 2, kInteger = 3, kLogical = 4 };

struct FitsValue {
  FitsValueKind kind = FitsValueKind::kRaw;
  std::string text;  // raw and string kinds; logical: 'F...' is false
  double real = 0.0;
  std::int32_t integer = 0;

  static FitsValue Raw(std::string_view text) { return {FitsValueKind::kRaw, std::string(text)}; }
  static FitsValue String(std::string_view text) {
    return {FitsValueKind::kString, std::string(text)};
  }
  static FitsValue Real(double value) { return {FitsValueKind::kReal, {}, value}; }
  static FitsValue Integer(std::int32_t value) { return {FitsValueKind::kInteger, {}, 0.0, value}; }
  static FitsValue Logical(bool value) { return {FitsValueKind::kLogical, value ? "T" : "F"}; }
};

// The 72 value columns of a value with an optional comment, blank-filled and cut at 72.
std::string FormatFitsValue(const FitsValue& value, std::string_view comment);

// Leading blanks and trailing blanks, CR and LF removed.
std::string_view TrimBlanks(std::string_view text);
// The value columns up to the first '/', without blanks, single quotes and '='.
std::string CleanNumericValue(std::string_view valueColumns);
// A string or name value: up to the first '/', without the '=' of column 9 and the enclosing
// quotes, trimmed. "= 'Luminance '   / filter" gives "Luminance".
std::string ParseFitsValue(std::string_view valueColumns);

// Display rank of a keyword for the header editor; 100 for keywords without a rank.
int FitsKeywordOrder(std::string_view keyword);
