#pragma once
// Orbit result files written where the orbit window reads them: one kind-400 block with the
// observations a test gives, and the two element texts after it.

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/ops_path.h"
#include "orbits/result_file_fixture.h"
#include "orbits/result_file_reader.h"
#include "tests/test_support.h"

namespace varnu::test {

struct ResidualRow {
  double jd;
  std::string station;
  double ra, dec;  // degrees
  double raResidual, decResidual;
  bool used = true;
};

inline std::vector<unsigned char> OrbitResultBlock(const std::string& name,
                                                   const std::vector<ResidualRow>& rows) {
  constexpr std::size_t kSolution = 8, kSummary = 344, kResiduals = 480, kResidual = 296;
  std::vector<unsigned char> b(kResiduals + kResidual * rows.size(), 0);
  Put<std::int32_t>(b, 0, 0x1ffff);
  Put<std::int32_t>(b, 4, 400);
  Put(b, kSolution, 2460390.5);  // state epoch
  Put(b, kSolution + 8, 1.5);    // x
  PutText(b, kSolution + 56, name);
  Put(b, kSolution + 120, 2460410.0);   // perihelion
  Put(b, kSolution + 128, 2460400.5);   // element epoch
  Put(b, kSolution + 240 + 8, 12.5);    // M
  Put(b, kSolution + 240 + 24, 2.25);   // a
  Put(b, kSolution + 240 + 32, 0.125);  // e
  Put(b, kSolution + 320, 18.5);        // H
  Put(b, kSolution + 328, 0.15);        // G
  Put(b, kSummary, 0.25);               // RMS
  int used = 0;
  for (const ResidualRow& r : rows) used += r.used ? 1 : 0;
  if (!rows.empty()) {
    Put(b, kSummary + 104, rows.front().jd);
    Put(b, kSummary + 112, rows.back().jd);
  }
  Put<std::int32_t>(b, kSummary + 124, used);
  Put<std::int32_t>(b, kSummary + 128, static_cast<std::int32_t>(rows.size()));
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const ResidualRow& r = rows[k];
    const std::size_t at = kResiduals + kResidual * k;
    Put(b, at, r.jd);
    PutText(b, at + 8, r.station);
    Put(b, at + 32, r.ra);
    Put(b, at + 40, r.dec);
    Put(b, at + 56, r.raResidual);
    Put(b, at + 64, r.decResidual);
    Put(b, at + 144, 0.5);  // rate
    Put(b, at + 160, 99.0);
    for (std::size_t field = 184; field <= 256; field += 8) Put(b, at + field, -1.0);
    Put<std::int32_t>(b, at + 276, r.used ? 1 : 0);
  }
  return b;
}

// The work folder's result file with one orbit and the element text.
inline void WriteOrbitResultFile(const std::string& name, const std::vector<ResidualRow>& rows,
                                 const std::string& elements = "Elements of the test orbit\n") {
  ResultFileParts parts;
  parts.blocks = {OrbitResultBlock(name, rows)};
  AppendTaggedFile(parts.tail, 337, "mpc lines\n");
  AppendTaggedFile(parts.tail, 667, elements);
  const std::filesystem::path path = GetOpsPath(kResultFileName);
  std::filesystem::create_directories(path.parent_path());
  WriteFileBytes(path, ResultFileBytes(parts));
}

// An ephemeris block of one point per (time, right ascension): times in seconds since 1970.
inline std::vector<unsigned char> EphemerisPointsBlock(
    const std::vector<std::pair<double, double>>& points) {
  constexpr std::size_t kRecord = 376, kRa = 168, kJd = 312;
  std::vector<unsigned char> b(8 + kRecord * points.size(), 0);
  Put<std::int32_t>(b, 0, 0x1ffff);
  Put<std::int32_t>(b, 4, static_cast<std::int32_t>(points.size()));
  for (std::size_t k = 0; k < points.size(); ++k) {
    Put(b, 8 + k * kRecord + kRa, points[k].second);
    Put(b, 8 + k * kRecord + kJd, 2440587.5 + points[k].first / 86400.0);
  }
  return b;
}

}  // namespace varnu::test
