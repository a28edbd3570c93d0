#pragma once
// The session planner's rows as a satellite ephemeris fills them, the fast follow-up line of
// the next visible position and the IOD export of chosen rows.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/positional_astronomy.h"
#include "imagemodel/ephemeris_sources.h"
#include "orbits/artsat_request.h"
#include "reports/obs_record.h"

struct PlannerRow {
  double time = 0.0;  // seconds since 1970 UTC
  double ra = 0.0;    // degrees, J2000
  double dec = 0.0;
  float altitude = 0.0f;  // degrees
  float azimuth = 0.0f;
  float sunAltitude = 0.0f;
  float moonAltitude = 0.0f;
  float rate = 0.0f;                 // arcsec per minute
  float pa = 0.0f;                   // degrees
  bool visible = false;              // not in the Earth's shadow
  std::optional<float> magnitude{};  // shown instead of the visibility when the source gives it
  std::string catalogNumber{};       // of the propagated satellite; empty for other sources
  int index = 0;                     // position in the list when last shown
};

// One row per ephemeris point of every entry, ordered by time (stable).
std::vector<PlannerRow> PlannerRowsFromRequest(const ArtSatRequest& request);

// One row per point of an ephemeris file, in file order: a Find_Orb text file
// (kEphSourceFindOrbText), a Horizons answer (kEphSourceHorizons, read for site) or an online
// result of the planner's kind (kEphSourceOnlineResult). A Horizons TLE target's rows carry the
// visibility, any other the magnitude; another source gives no rows.
std::vector<PlannerRow> PlannerRowsFromFile(std::string_view path, int source,
                                            const HorizonsRowSite& site = {});

// A date cell of the list: format 0 "year-month-decimal day", 1 "yyyy-mm-dd hh:mm" (minutes
// truncated) or, with seconds, "yyyy-mm-dd hh:mm:ss.s" (59.9 at most).
std::string PlannerDateCell(double time, int format, bool seconds);

// "hh mm ss.ss" and "+dd mm ss.s", rounded before the fields are split.
std::string FormatRaHms(double raDegrees);
std::string FormatDecDms(double decDegrees);

// The mean place of rows: the direction of the sum of their unit vectors, so that rows on
// both sides of RA 0h average near 0h.
SkyPoint PlannerMeanPlace(std::span<const PlannerRow> rows);

// The visible row (above 5 degrees, not in shadow) nearest to now + 60 s, as the "FastFollow:"
// line, or the line that none is visible.
std::string FastFollowLine(std::span<const PlannerRow> rows, double now);

// The IOD observations of rows, each under its satellite's catalogue number, exposures of
// 0.01 s and the row's magnitude (none when it has none). Nothing when a row has no number.
std::optional<ObsRecordList> PlannerIodRecords(std::span<const PlannerRow> rows);
