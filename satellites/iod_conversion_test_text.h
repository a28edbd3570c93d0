#pragma once
// Observation texts in the formats the IOD conversions read (MPC 80-column, ADES PSV, R.D.E.,
// U.K.), the ObsCodes and sites lines that place their stations, for the tests.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/printf_text.h"
#include "reports/obs_line_test_lines.h"

namespace conversion_test {

// Positions counted from 0; blank elsewhere.
struct Positions {
  std::string text;
  Positions& At(std::size_t position, std::string_view field) {
    if (text.size() < position + field.size()) text.resize(position + field.size(), ' ');
    text.replace(position, field.size(), field);
    return *this;
  }
};

inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A CCD observation of the numbered object at the station; date "2024 01 14.75000 " and so on.
inline std::string Mpc80(std::string_view number, std::string_view date, std::string_view ra,
                         std::string_view dec, std::string_view station) {
  return obs_line_test::Observation(number)
      .At(16, date)
      .At(33, ra)
      .At(45, dec)
      .At(78, station)
      .text;
}

// A roving observer's line pair; longitude 0 to 360 east, latitude, altitude in metres.
inline std::vector<std::string> Mpc80Roving(std::string_view number, std::string_view date,
                                            double longitude, double latitude, int altitude) {
  const std::string first =
      obs_line_test::Observation(number).At(15, "V").At(16, date).At(78, "247").text;
  const std::string second = obs_line_test::Mpc80Line{}
                                 .At(1, first.substr(0, 12))
                                 .At(15, "v")
                                 .At(16, date)
                                 .At(33, "1")
                                 .At(35, PrintfText("%10.6f", longitude))
                                 .At(46, PrintfText("%+10.6f", latitude))
                                 .At(57, PrintfText("%5i", altitude))
                                 .At(78, "247")
                                 .text;
  return {first, second};
}

inline constexpr std::string_view kAdesHeader =
    "permID|provID|trkSub|mode|stn|obsTime|ra|dec|mag|band|pos1|pos2|pos3";

// One ADES row; the position cells empty for a fixed station.
inline std::string AdesRow(std::string_view provID, std::string_view station, std::string_view time,
                           double ra, double dec, std::string_view pos = "|||") {
  return PrintfText("|%s||CCD|%s|%s|%.6f|%+.6f|15.2|V", std::string(provID).c_str(),
                    std::string(station).c_str(), std::string(time).c_str(), ra, dec) +
         std::string(pos);
}

// R.D.E.: the station header of January 2024 with epoch code 5 (J2000), the day line, then one
// line per observation of object 98 067 A: "hhmmss.ss" and "hhmmss-ddmmss" fields.
inline std::string Rde(std::string_view station, std::string_view day,
                       const std::vector<std::pair<std::string, std::string>>& timesAndPositions) {
  std::vector<std::string> lines = {
      Positions{}.At(0, station).At(5, "2401").At(10, "000000000").At(19, "5").text,
      std::string(day)};
  for (const auto& [time, position] : timesAndPositions)
    lines.push_back(
        Positions{}.At(0, "9806701").At(8, time).At(18, position).At(31, "12.313.5").text);
  return Lines(lines);
}

// U.K.: object 98 067 A at the station on 2024-01-14 at hhmmss and fraction "ffff", in angle
// format 1 ("hhmmssss-ddmmsss") with epoch code 5.
inline std::string Uk(std::string_view station, std::string_view hhmmss, std::string_view fraction,
                      std::string_view position) {
  return Positions{}
      .At(0, "9806701")
      .At(7, station)
      .At(11, "240114")
      .At(17, hhmmss)
      .At(23, fraction)
      .At(27, "17 00")
      .At(33, "1")
      .At(34, position)
      .At(50, "0000")
      .At(54, "5")
      .At(68, "123135")
      .text;
}

// Lines of the Minor Planet Center's ObsCodes list as published: code, longitude east,
// rho cos phi', rho sin phi', name.
inline const std::string kObsCodes = Lines({
    "Code  Long.   cos      sin    Name",
    "309 289.59569 0.90994 -0.41434 Cerro Paranal",
    "568 204.52780 0.94171 +0.33725 Mauna Kea",
});
// Where the two sites are, from their observatories' published positions (degrees, metres).
struct KnownSite {
  const char* code;
  double latitude, longitude, elevation;
};
inline constexpr KnownSite kParanal = {"309", -24.6272, -70.4042, 2635.0};
inline constexpr KnownSite kMaunaKea = {"568", 19.8207, -155.4722, 4160.0};

}  // namespace conversion_test
