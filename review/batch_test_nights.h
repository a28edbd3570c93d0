#pragma once
// Image folders for the batch tests, each with its automatic run's output as a crash left it.

#include <chrono>
#include <filesystem>
#include <fstream>

namespace varnu::test {

enum class NightOutput {
  kNone,             // never run
  kUnfinished,       // the output folder without done.txt
  kFinished,         // done.txt an hour after the last frame
  kFramesAfterDone,  // finished, then another frame arrived
};

inline void WriteNight(const std::filesystem::path& night, NightOutput output) {
  namespace fs = std::filesystem;
  using std::chrono::hours;
  const fs::file_time_type frameTime = fs::file_time_type::clock::now() - hours(3);
  fs::create_directories(night);
  std::ofstream(night / "f1.fits") << "x";
  fs::last_write_time(night / "f1.fits", frameTime);
  if (output == NightOutput::kNone) return;
  const fs::path out = night.string() + "_o";
  fs::create_directories(out);
  if (output == NightOutput::kUnfinished) return;
  std::ofstream(out / "done.txt") << "TRACK_TIME=1\r\n";
  fs::last_write_time(out / "done.txt", frameTime + hours(1));
  if (output != NightOutput::kFramesAfterDone) return;
  std::ofstream(night / "f2.fits") << "x";
  fs::last_write_time(night / "f2.fits", frameTime + hours(2));
}

}  // namespace varnu::test
