#pragma once
// 80-column observation lines laid out column by column, for the tests of the readers and
// the writer.

#include <string>
#include <string_view>

namespace obs_line_test {

// Columns counted from 1; the line is blank elsewhere.
struct Mpc80Line {
  std::string text = std::string(80, ' ');
  Mpc80Line& At(std::size_t column, std::string_view field) {
    text.replace(column - 1, field.size(), field);
    return *this;
  }
};

// A numbered minor planet observed by CCD, every field in its published columns: number 1-5,
// note 2 in 15, date 16-32, RA 33-44, Dec 45-56, magnitude 66-70, band 71, code 78-80.
inline Mpc80Line Observation(std::string_view number = "00433") {
  return Mpc80Line{}
      .At(1, number)
      .At(15, "C")
      .At(16, "2024 01 14.75000 ")
      .At(33, "12 30 45.67 ")
      .At(45, "-05 10 20.1 ")
      .At(66, "17.2 ")
      .At(71, "V")
      .At(78, "568");
}

}  // namespace obs_line_test
