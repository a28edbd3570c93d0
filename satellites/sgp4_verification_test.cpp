// The published SGP4/SDP4 verification set (SGP4-VER.TLE) and its expected output (tcppver.out),
// read from the Debian package python3-sgp4 where it is installed.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "satellites/sgp4_satellite.h"
#include "satellites/sgp4_state.h"
#include "satellites/tle_lines.h"

namespace {

using Vec = std::array<double, 3>;

constexpr double kTolerance = 2e-7;  // minutes, km and km/s alike

struct VerificationCase {
  std::string line1, line2;
  double start = 0, stop = 0, step = 0;
};

// Minutes, x, y, z (km), vx, vy, vz (km/s).
using Row = std::array<double, 7>;

struct ExpectedCase {
  int catalog = 0;
  std::vector<Row> rows;
};

std::optional<std::filesystem::path> PackageFile(const std::string& name) {
  platform::ProcessOptions capture;
  capture.stdoutTarget.kind = platform::OutputKind::kCapture;
  const std::string args[] = {"-L", "python3-sgp4"};
  const platform::ProcessResult listing = platform::RunProcess("/usr/bin/dpkg", args, capture);
  if (listing.exitCode != 0) return std::nullopt;
  std::istringstream lines(listing.output);
  for (std::string line; std::getline(lines, line);) {
    const std::filesystem::path path = line;
    if (path.filename() == name && std::filesystem::is_regular_file(path)) return path;
  }
  return std::nullopt;
}

std::string WithoutCr(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Line 2 carries the start, stop and step minutes behind its 69 columns.
std::vector<VerificationCase> ReadCases(const std::filesystem::path& path) {
  std::vector<VerificationCase> cases;
  std::ifstream in(path, std::ios::binary);
  std::string line1;
  for (std::string line; std::getline(in, line);) {
    line = WithoutCr(line);
    if (line.rfind("1 ", 0) == 0) line1 = line;
    if (line.rfind("2 ", 0) != 0 || line.size() < 69) continue;
    VerificationCase c;
    c.line1 = line1;
    c.line2 = line.substr(0, 69);
    std::istringstream(line.substr(69)) >> c.start >> c.stop >> c.step;
    cases.push_back(c);
  }
  return cases;
}

// "NNNNN xx" opens a case; its rows follow, of which the first seven fields are read.
std::vector<ExpectedCase> ReadExpected(const std::filesystem::path& path) {
  std::vector<ExpectedCase> cases;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(WithoutCr(line));
    if (line.find("xx") != std::string::npos) {
      cases.push_back({});
      fields >> cases.back().catalog;
      continue;
    }
    Row row;
    bool complete = !cases.empty();
    for (double& value : row) complete = complete && static_cast<bool>(fields >> value);
    if (complete) cases.back().rows.push_back(row);
  }
  return cases;
}

// The reference driver's times: 0 first, then start to stop by step, the last step cut at stop.
std::vector<double> Schedule(const VerificationCase& c) {
  std::vector<double> times = {0.0};
  double t = c.start;
  if (std::fabs(t) > 1e-8) t -= c.step;
  while (t < c.stop) {
    t += c.step;
    if (t > c.stop) t = c.stop;
    times.push_back(t);
  }
  return times;
}

int PropagateState(const Sgp4Satellite& sat, double minutes, Vec& position, Vec& velocity) {
  Sgp4State state;
  SunMoonCache cache;
  int code;
  if (sat.SelectModel() == 0) {
    sat.InitNearEarth(state);
    code = sat.PropagateNearEarth(minutes, state, position);
  } else {
    sat.InitDeepSpace(state);
    code = sat.PropagateDeepSpace(minutes, state, position, cache);
  }
  for (int k = 0; k < 3; ++k) velocity[k] = state.velocity[k] / 60.0;
  return code;
}

struct Stop {
  double minutes;  // the first scheduled time the reference does not list
  int code;        // what the propagator returns there
};

// Where the reference gives up, keyed by catalog number and start minutes. The reference's own
// codes: 22312 and 28350 mean eccentricity out of range, 28872, 29141 and 20413 (far from the
// epoch) decayed below the surface, 33333 a negative semi-latus rectum, 33334 perturbed
// eccentricity out of range.
const std::map<std::pair<int, double>, Stop> kStops = {
    {{22312, 54.2028672}, {494.2028672, kSgp4NearlyParabolic}},
    {{28350, 0.0}, {1560.0, kSgp4NearlyParabolic}},
    {{28872, 0.0}, {55.0, kSgp4WarnBelowSurface}},
    {{29141, 0.0}, {440.0, kSgp4WarnBelowSurface}},
    {{33333, 0.0}, {25.0, kSgp4NearlyParabolic}},
    {{33334, 0.0}, {0.0, kSgp4NearlyParabolic}},
    {{20413, 1844000.0}, {1844345.0, kSgp4WarnBelowSurface}},
};

// The line with its check digit corrected.
std::string Corrected(std::string line) {
  int sum = 0;
  for (char c : line.substr(0, 68)) sum += (c >= '1' && c <= '9') ? c - '0' : (c == '-');
  line[68] = static_cast<char>('0' + sum % 10);
  return line;
}

void ExpectSameElements(const Sgp4Satellite& a, const Sgp4Satellite& b) {
  EXPECT_EQ(a.epoch, b.epoch);
  EXPECT_EQ(a.meanMotion, b.meanMotion);
  EXPECT_EQ(a.eccentricity, b.eccentricity);
  EXPECT_EQ(a.inclination, b.inclination);
  EXPECT_EQ(a.bstar, b.bstar);
  EXPECT_EQ(a.catalogNumber, b.catalogNumber);
}

// Check digits that disagree with the lines (the last three sets) give codes 1 to 3 with the
// fields of the corrected lines.
int ParseCase(const VerificationCase& c, Sgp4Satellite& sat) {
  const int code = ParseTLELines(c.line1, c.line2, sat);
  Sgp4Satellite corrected;
  EXPECT_EQ(ParseTLELines(Corrected(c.line1), Corrected(c.line2), corrected), 0);
  ExpectSameElements(sat, corrected);
  return code;
}

const std::map<int, int> kChecksumCodes = {{33333, 3}, {33334, 1}, {33335, 3}};

struct Deviation {
  double worst = 0;
  double at = 0;
};

void Note(Deviation& d, double value, double expected, double minutes) {
  const double off = std::fabs(value - expected);
  if (!(off <= d.worst)) d = {off, minutes};
}

TEST(Sgp4VerificationTest, EveryCaseMatchesTheReferenceOutput) {
  const auto tlePath = PackageFile("SGP4-VER.TLE");
  const auto outPath = PackageFile("tcppver.out");
  if (!tlePath || !outPath) GTEST_SKIP() << "python3-sgp4's verification files are missing";
  const std::vector<VerificationCase> cases = ReadCases(*tlePath);
  const std::vector<ExpectedCase> expected = ReadExpected(*outPath);
  ASSERT_EQ(cases.size(), 33u);
  ASSERT_EQ(expected.size(), cases.size());
  int nearEarth = 0, deepSpace = 0, stops = 0;
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const VerificationCase& c = cases[n];
    const ExpectedCase& e = expected[n];
    SCOPED_TRACE(c.line1);
    Sgp4Satellite sat;
    const int parsed = ParseCase(c, sat);
    ASSERT_EQ(sat.catalogNumber, e.catalog);
    const auto checksum = kChecksumCodes.find(e.catalog);
    EXPECT_EQ(parsed, checksum == kChecksumCodes.end() ? 0 : checksum->second);
    (sat.SelectModel() == 0 ? nearEarth : deepSpace)++;

    const std::vector<double> times = Schedule(c);
    const auto stopEntry = kStops.find({e.catalog, c.start});
    std::size_t listed = times.size();
    if (stopEntry != kStops.end()) {
      ++stops;
      listed = 0;
      while (listed < times.size() && times[listed] < stopEntry->second.minutes - 1e-6) ++listed;
      ASSERT_LT(listed, times.size());
      ASSERT_NEAR(times[listed], stopEntry->second.minutes, 1e-6);
    }
    // The reference writes its line for minute 0 even when that propagation fails, with the
    // values left over from the case before.
    const bool staleFirstRow = listed == 0;
    ASSERT_EQ(e.rows.size(), staleFirstRow ? 1 : listed);
    if (staleFirstRow) {
      for (int f = 1; f < 7; ++f) EXPECT_EQ(e.rows[0][f], expected[n - 1].rows.back()[f]);
    }

    std::array<Deviation, 7> deviations;
    for (std::size_t i = 0; i < listed; ++i) {
      const Row& row = e.rows[i];
      Vec r, v;
      const int code = PropagateState(sat, times[i], r, v);
      ASSERT_TRUE(code == kSgp4Ok || code == kSgp4WarnBelowSurface)
          << "code " << code << " at " << times[i];
      Note(deviations[0], times[i], row[0], times[i]);
      for (int k = 0; k < 3; ++k) {
        Note(deviations[1 + k], r[k], row[1 + k], times[i]);
        Note(deviations[4 + k], v[k], row[4 + k], times[i]);
      }
    }
    for (int f = 0; f < 7; ++f)
      EXPECT_LE(deviations[f].worst, kTolerance)
          << "field " << f + 1 << " at minute " << deviations[f].at;
    if (stopEntry != kStops.end()) {
      Vec r, v;
      const int code = PropagateState(sat, times[listed], r, v);
      EXPECT_EQ(code, stopEntry->second.code) << "at " << times[listed];
      // A warning comes with the position, inside the Earth where the reference saw it decayed;
      // a failure leaves it zero.
      if (code == kSgp4WarnBelowSurface)
        EXPECT_LT(std::hypot(r[0], r[1], r[2]), 6378.135);
      else
        EXPECT_EQ(r, (Vec{0, 0, 0}));
    }
  }
  EXPECT_EQ(stops, 7);
  EXPECT_GT(nearEarth, 5);
  EXPECT_GT(deepSpace, 5);
}

}  // namespace
