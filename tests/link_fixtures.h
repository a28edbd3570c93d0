#pragma once
// Object repositories for the object linker's tests: objects moving on straight lines, each
// seen in two tracklets whose files carry different temporary names, and the orbit-program
// stand-in installed as a local build that fits one straight motion to each merged pair.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/time_conversions.h"
#include "orbits/find_orb_config.h"
#include "reports/mpc1992_line_writer.h"
#include "tests/find_orb_standin.h"

namespace varnu::test {

struct LinearMotion {
  double ra = 0.0;       // degrees at the first tracklet's start
  double dec = 0.0;      // degrees
  double raRate = 0.0;   // degrees a day
  double decRate = 0.0;  // degrees a day
};

inline const std::int64_t kLinkNightStart = MakeTime64Utc(2024, 3, 10, 2, 0, 0);

// count observations stepSeconds apart from start; the declination carries a few tenths of an
// arc second of scatter so that no fit is exact.
inline std::string TrackletText(std::string_view designation, const LinearMotion& m,
                                std::int64_t start, int count, int stepSeconds = 900,
                                std::string_view station = "C51") {
  std::string text;
  for (int k = 0; k < count; ++k) {
    ObsLine line;
    line.ades = true;
    line.preciseTime = true;
    line.designation = std::string(designation);
    line.designation.resize(12, ' ');
    line.note2 = 'C';
    line.time = start + static_cast<std::int64_t>(k) * stepSeconds;
    const double days = static_cast<double>(line.time - kLinkNightStart) / 86400.0;
    line.ra = m.ra + m.raRate * days;
    line.dec = m.dec + m.decRate * days + ((k % 3) - 1) * 0.4 / 3600.0;
    line.magnitude = 19.0;
    line.band = 'V';
    line.station = std::string(station);
    WriteMpc1992ObsLine(text, line, std::nullopt);
  }
  return text;
}

inline const std::vector<LinearMotion> kLinkMotions = {
    {150.10, 12.20, 0.80, -0.20},
    {150.30, 12.00, -0.50, 0.35},
    {149.90, 12.40, 0.10, 0.60},
};

// Tracklet 1 of every motion in setA ("LNKA00k"), tracklet 2, six hours later, in setB
// ("LNKB00k"), and in setB a text file that holds no observations.
inline void WriteLinkRepositories(const std::filesystem::path& setA,
                                  const std::filesystem::path& setB) {
  std::filesystem::create_directories(setA);
  std::filesystem::create_directories(setB);
  for (std::size_t k = 0; k < kLinkMotions.size(); ++k) {
    const std::string n = std::to_string(k + 1);
    std::ofstream(setA / ("a" + n + ".txt"), std::ios::binary)
        << TrackletText("     LNKA00" + n, kLinkMotions[k], kLinkNightStart, 4);
    std::ofstream(setB / ("b" + n + ".txt"), std::ios::binary)
        << TrackletText("     LNKB00" + n, kLinkMotions[k], kLinkNightStart + 6 * 3600, 3);
  }
  std::ofstream(setB / "notes.txt") << "not an observation\n";
}

// The stand-in as the local build in folder, fitting straight motions; the settings saved.
inline std::filesystem::path InstallLinkingStandin(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const auto exe = InstallFindOrbStandin(folder, "fo_modified", kFindOrbIdentifier);
  std::ofstream(folder / "standin_fit") << "\n";
  FindOrbConfig config;
  config.mode = kFindOrbLocal;
  config.localPath = exe.string();
  SaveFindOrbConfig(config);
  return exe;
}

}  // namespace varnu::test
