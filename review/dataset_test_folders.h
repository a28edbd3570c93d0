#pragma once
// Dataset folders written by the tests: folders, text files and observation lines.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace dataset_test {

inline void WriteText(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void MakeFolder(const std::filesystem::path& path) {
  std::filesystem::create_directories(path);
}

// One 80-column observation of 2024 Jan 15 at hours:minutes of RA and Dec +10.
inline std::string Mpc80Line(int raHours, int raMinutes) {
  char ra[16];
  std::snprintf(ra, sizeof ra, "%02i %02i 00.00 ", raHours, raMinutes);
  std::string line = "     K20A00B  C2024 01 15.12345 ";
  line += ra;
  line += "+10 00 00.0          18.5 V      568";
  return line;
}

// The CSV header the automatic run writes, then the rows.
inline std::string TrackCsv(std::string_view rows) {
  return "track_no,calcSpeed,calcPA,obj_num,obj_name,obj_dist,X,Y,qual,conf\r\n" +
         std::string(rows);
}

}  // namespace dataset_test
