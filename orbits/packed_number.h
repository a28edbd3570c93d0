#pragma once
// Minor-planet numbers in the packed five-character form of 80-column observation lines and
// element files, and the base-62 digits that every packed form is written with.

#include <optional>
#include <string>
#include <string_view>

// 0 to 9, then A to Z for 10 to 35, then a to z for 36 to 61; other values modulo 62.
char Base62Digit(int value);
// The value of a base-62 digit; nullopt for any other character.
std::optional<int> Base62Value(char digit);

// "%05i" up to 99999 (433 gives 00433), a base-62 letter for the ten-thousands and four digits
// up to 619999 (134034 gives D4034), else a tilde and four base-62 digits of n - 620000.
// nullopt for an empty text, any character other than a digit, or a number the tilde form
// cannot hold.
std::optional<std::string> PackNumber(std::string_view decimal);

// The decimal number of a tilde form ("~0000" gives 620000); the first character is not
// examined. Empty unless four base-62 digits follow it.
std::string UnpackTildeNumber(std::string_view packed);

// The decimal number of any packed form, decided by its first character: a digit reads the
// whole text, a letter is its base-62 value times 10000 plus the digits after it, a tilde goes
// to UnpackTildeNumber. Empty for an empty text or any other first character.
std::string UnpackNumber(std::string_view packed);
