#include "review/fast_track_report_route.h"

#include <gtest/gtest.h>

#include "foundation/orbit_record.h"

namespace {

using review::FastTrackReport;

struct RouteCase {
  const char* name;
  float rate;  // "/min
  bool known, satelliteNamed;
  const char* failure;  // none: the satellite match ran
  FastTrackReport report;
  const char* reason;
};

TEST(FastTrackReportRouteTest, OnlyUnknownTracksThatMoveLikeSatellitesOrWereNotClearedStayOut) {
  const RouteCase cases[] = {
      {"known object offline", 21.0f, true, false, "no service", FastTrackReport::kMinorPlanet, ""},
      {"known object faster than a satellite", 900.0f, true, false, nullptr,
       FastTrackReport::kMinorPlanet, ""},
      {"named satellite", 900.0f, false, true, nullptr, FastTrackReport::kMinorPlanet, ""},
      {"slow unknown, cleared", 0.6f, false, false, nullptr, FastTrackReport::kMinorPlanet, ""},
      {"unknown at the rate itself", 300.0f, false, false, nullptr, FastTrackReport::kMinorPlanet,
       ""},
      {"slow unknown offline", 0.6f, false, false, "no service", FastTrackReport::kNotCleared,
       "the satellite match could not run (no service)"},
      {"fast unknown, no satellite named it", 600.0f, false, false, nullptr,
       FastTrackReport::kProbableSatellite,
       "no satellite list named it and it moves faster than 300\"/min"},
      {"fast unknown offline", 600.0f, false, false, "no service",
       FastTrackReport::kProbableSatellite,
       "the satellite match could not run (no service) and it moves faster than 300\"/min"},
  };
  OrbitRecord object{};
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    FastTrackRecord track;
    track.Rate = c.rate;
    if (c.known) track.KnownMatch = &object;
    if (c.satelliteNamed) track.SatName = "STARLINK-1007";
    if (c.failure) track.SatMatchFailure = c.failure;
    const review::FastTrackRoute route = review::RouteFastTrack(track, 300.0);
    EXPECT_EQ(route.report, c.report);
    EXPECT_EQ(route.reason, c.reason);
  }
}

}  // namespace
