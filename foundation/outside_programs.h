#pragma once
// The paths of outside programs, read from "outside_programs.txt" in the data folder: one
// "key=path" a line, '#' starts a comment; a missing file or key keeps the default.

#include <string>

struct OutsidePrograms {
  std::string x264 = "/usr/bin/x264";  // the video encoder
  std::string satId;                   // the satellite identifier ("sat_id"); empty: not configured
  std::string digest2;  // the digest2 helper; empty: "000_misc/varnu_digest2" beside the program
};

OutsidePrograms LoadOutsidePrograms();
