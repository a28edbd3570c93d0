#pragma once
// Checks a line against the published IOD satellite observation layout:
//   12345 98 123XYZ 2007 S 19981122112233444 56 14 1122334-112233 46 B+MMm Mm
// object number 1-5, international designation 7-15, station 17-20, status 22, date 24-31,
// time 32-40, time uncertainty MX 42-43, angle format 45, epoch 46, right ascension 48-54,
// declination sign 55 and value 56-61, position uncertainty MX 63-64, behaviour 66, magnitude
// sign 67 and value 68-70, magnitude uncertainty 72-73. Every field through column 73 must be
// filled at full precision (the layout lets an observer leave trailing digits blank). Each
// problem is one text.

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "tests/mpc80_checker.h"

namespace iod {

namespace detail {

using mpc80::detail::Cols;
using mpc80::detail::Digits;
using mpc80::detail::Number;

inline bool InRange(std::string_view digits, int low, int high) {
  return Digits(digits) && Number(digits) >= low && Number(digits) <= high;
}

// Right ascension and declination digits of angle formats 1, 2, 3 and 7.
inline bool AnglesFit(char format, std::string_view ra, std::string_view dec) {
  if (!Digits(ra) || !Digits(dec)) return false;
  const bool raOk = InRange(ra.substr(0, 2), 0, 23) && InRange(ra.substr(2, 2), 0, 59) &&
                    (format == '2' || format == '3' ? true : InRange(ra.substr(4, 2), 0, 59));
  bool decOk = InRange(dec.substr(0, 2), 0, 90);
  if (format == '1')
    decOk = decOk && InRange(dec.substr(2, 2), 0, 59) && InRange(dec.substr(4, 2), 0, 59);
  if (format == '2') decOk = decOk && InRange(dec.substr(2, 2), 0, 59);
  return raOk && decOk;
}

}  // namespace detail

inline std::vector<std::string> CheckLine(std::string_view line) {
  using detail::Cols;
  using detail::Digits;
  using detail::InRange;
  std::vector<std::string> problems;
  const auto fail = [&](std::string text) { problems.push_back(std::move(text)); };
  if (line.size() < 73) {
    fail("shorter than 73 columns");
    return problems;
  }
  for (std::size_t column : {6, 16, 21, 23, 41, 44, 47, 62, 65, 71})
    if (line[column - 1] != ' ') fail("column " + std::to_string(column) + " is not blank");
  if (!Digits(Cols(line, 17, 20))) fail("station is not four digits");
  if (std::string_view("EGFPBTCO").find(line[21]) == std::string_view::npos)
    fail("unknown station status code");
  const std::string_view date = Cols(line, 24, 31), time = Cols(line, 32, 40);
  if (!Digits(date) || !InRange(date.substr(4, 2), 1, 12) || !InRange(date.substr(6, 2), 1, 31))
    fail("bad date");
  if (!Digits(time) || !InRange(time.substr(0, 2), 0, 23) || !InRange(time.substr(2, 2), 0, 59) ||
      !InRange(time.substr(4, 2), 0, 59))
    fail("bad time");
  if (!Digits(Cols(line, 42, 43))) fail("time uncertainty is not two digits");
  const char format = line[44];
  if (std::string_view("1237").find(format) == std::string_view::npos)
    fail("angle format is not an RA/Dec format");
  if (!InRange(Cols(line, 46, 46), 0, 6)) fail("unknown epoch code");
  if (line[54] != '+' && line[54] != '-') fail("declination sign");
  if (!detail::AnglesFit(format, Cols(line, 48, 54), Cols(line, 56, 61))) fail("bad angles");
  if (!Digits(Cols(line, 63, 64))) fail("position uncertainty is not two digits");
  if (std::string_view("EFIRSXBHPADMNV").find(line[65]) == std::string_view::npos)
    fail("unknown optical behaviour code");
  if (line[66] != '+' && line[66] != '-') fail("magnitude sign");
  if (!Digits(Cols(line, 68, 70))) fail("magnitude is not three digits");
  if (!Digits(Cols(line, 72, 73))) fail("magnitude uncertainty is not two digits");
  return problems;
}

}  // namespace iod
