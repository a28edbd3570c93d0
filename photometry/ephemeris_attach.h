#pragma once
// Distances, phase angle, bisector, altitude and motion attached to photometry entries from the
// orbit program: its result records of a local run, its ephemeris text and the online result's
// points; and the light-time-corrected time they give.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/orbit_record.h"
#include "imagemodel/ephemeris_point.h"
#include "orbits/find_orb_run.h"
#include "orbits/orbit_exchange_record.h"
#include "photometry/photo_set.h"

struct EntryEphemeris {
  double altitude = 0.0;
  double distEarth = 0.0;
  double distSun = 0.0;
  double phase = 0.0;
  double pabl = 0.0;
  double pabb = 0.0;
  double motionRate = 0.0;
  double motionPa = 0.0;
};

EntryEphemeris EntryEphemerisOf(const OrbitExchangeRecord& record);
EntryEphemeris EntryEphemerisOf(const EphemerisPoint& point);

// The values, the validity bytes, airmass, jdLtc = jd - distEarth x 499 / 86400 and the reduced
// magnitude with slope g.
void SetEntryEphemeris(PhotoEntry& entry, const EntryEphemeris& values, double g);
// Validity bytes and values back to 0.
void ResetEntryEphemeris(PhotoEntry& entry);

// The entries a request was made for: the selected sets in selection order, each with its
// entries in list order. Applying checks that every set and entry is still there.
struct EphemerisTarget {
  const PhotoSet* set = nullptr;
  std::vector<const PhotoEntry*> entries;
};
using EphemerisTargets = std::vector<EphemerisTarget>;

EphemerisTargets CollectEphemerisTargets(std::span<PhotoSet* const> selected);
std::vector<double> CollectEntryTimes(const PhotoSet& set);
std::size_t CountEntries(const EphemerisTargets& targets);
// The entry as it still stands in a set of the session, or null.
PhotoEntry* FindEntry(PhotometrySession& session, const PhotoSet* set, const PhotoEntry* entry);

// Applies record k to entry k until the records run out ("LoadFindOrbResults: Unable to
// process all data elements"); entries that have gone are skipped. Nothing returned on success.
std::optional<std::string> ApplyResultRecords(PhotometrySession& session,
                                              const EphemerisTargets& targets,
                                              std::span<const OrbitExchangeRecord> records,
                                              double g);
// Point k to entry k of the request; refused whole when the counts differ.
std::optional<std::string> ApplyOnlinePoints(PhotometrySession& session,
                                             const EphemerisTargets& targets,
                                             std::span<const EphemerisPoint> points, double g);
// Each entry of the set gets the point nearest its mid time (the earlier on a tie).
void ApplyNearestPoints(PhotoSet& set, std::span<const EphemerisPoint> points, double g);
// The points of a Find_Orb ephemeris text (lines of exactly 18 numbers).
EphemerisList ReadEphemerisTextPoints(std::string_view path);

struct LocalEphemerisJob {
  std::string executable;
  OrbitRecord object;
  std::vector<double> julianDates;
  std::optional<std::string> siteCode;  // of the selected sets' metadata
  double siteLongitude = 0.0, siteLatitude = 0.0;
  const struct Observatory* observatory = nullptr;
  int limitMs = kFindOrbPositionsLimitMs;
};
struct LocalEphemerisOutcome {
  std::vector<OrbitExchangeRecord> records;
  std::string error;  // the "Error" box; empty on success
};
// The request files in the executable's folder: the ephemeris request and times, and the object's
// elements. Shows the request writer's own refusals; the error text without an executable.
std::optional<std::string> WriteLocalEphemerisRequest(const LocalEphemerisJob& job);
// Runs "zobs.txt 106" in the executable's folder (killed after the limit) and reads its result
// records. Blocks and shows nothing, so that a worker thread can run it.
LocalEphemerisOutcome RunLocalEphemeris(const LocalEphemerisJob& job);
