#pragma once
// A pass of the test element set over the test site, observed at even intervals, as the text
// of an IOD report.

#include <cstdint>
#include <string>
#include <vector>

#include "satellites/iod_test_text.h"
#include "satellites/tle_lines.h"
#include "satellites/tle_observation_test_lines.h"
#include "satellites/tle_test_lines.h"

namespace iod_test {

struct KnownPass {
  Sgp4Satellite truth;
  sat_test::TestSite site;
  std::int64_t start = 0;  // seconds since 1970 of the first observation
  std::vector<sat_test::TestObservation> observations;

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const auto& o : observations) lines.push_back(o.line);
    return lines;
  }
  std::string Text() const { return Report({sat_test::SiteLine(site)}, Lines()); }
};

// From the first time the satellite stands 40 degrees high.
inline KnownPass ObserveKnownPass(int count, int spacingSeconds) {
  KnownPass pass;
  const sat_test::TleFields fields;
  ParseTLELines(sat_test::Line1(fields), sat_test::Line2(fields), pass.truth);
  pass.start = sat_test::FirstVisibleTime(pass.truth, pass.site, 1704110400, 40.0);
  for (int i = 0; i < count; ++i)
    pass.observations.push_back(
        sat_test::Observe(pass.truth, pass.site, pass.start + std::int64_t(spacingSeconds) * i));
  return pass;
}

}  // namespace iod_test
