#pragma once
// Places a copy of the track-job stand-in (tests/track_job_standin.cpp) in a test folder and
// reads back the argument lines its runs left there.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/test_paths.h"

namespace varnu::test {

inline std::filesystem::path InstallTrackJobStandin(const std::filesystem::path& folder) {
  const auto exe = folder / "track_job_standin";
  std::filesystem::copy_file(std::filesystem::path(BinDir()) / "bin" / "track_job_standin", exe,
                             std::filesystem::copy_options::overwrite_existing);
  return exe;
}

// One line per run: the arguments joined by '|'.
inline std::vector<std::string> TrackJobRuns(const std::filesystem::path& folder) {
  std::ifstream in(folder / "track_job_args.txt");
  std::vector<std::string> runs;
  for (std::string line; std::getline(in, line);) runs.push_back(line);
  return runs;
}

}  // namespace varnu::test
