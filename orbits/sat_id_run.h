#pragma once
// The hand-off to the outside satellite identifier sat_id: the observations of
// "/submit_sat_id.txt" in the data folder go to "sat_obs.txt" in the program's folder, and the
// program's standard output becomes "sat_matches.txt" there.

#include <string>
#include <string_view>

inline constexpr int kSatIdLimitMs = 300'000;

struct SatIdOptions {
  int q = 3;
  double r = 3.0;
  double y = 0.01;
};

struct SatIdRunResult {
  bool started = false;
  std::string error;  // why it did not start
  int exitCode = -1;  // 1 after an overrun, -1 when it ended by a signal
  bool overran = false;
};

// The executable from "sat_id=" in outside_programs.txt; empty when none is set.
std::string SatIdExecutable();

// Runs the executable in its own folder on a fresh copy of the observations, waiting at most
// kSatIdLimitMs; an earlier "sat_matches.txt" there is removed first. A path that is not
// absolute starts nothing.
SatIdRunResult RunSatId(std::string_view executable, const SatIdOptions& options);
