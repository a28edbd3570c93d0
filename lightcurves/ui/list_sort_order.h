#pragma once
// The order of two cells when the lightcurve windows' lists sort by a column: -1, 0 or 1.

#include <string>

// A value that is not a number compares as greater.
inline int CompareListNumbers(double a, double b) {
  return a < b ? -1 : a == b ? 0 : 1;
}

// Byte by byte as unsigned characters.
inline int CompareListTexts(const std::string& a, const std::string& b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}
