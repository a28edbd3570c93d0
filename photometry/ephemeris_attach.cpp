/*
 * Ephemeris values from several sources are brought into one EntryEphemeris and written to
 * photometry entries by SetEntryEphemeris. CollectEphemerisTargets fixes the order of the entries
 * when a request is made, and ApplyResultRecords and ApplyOnlinePoints match answers by that
 * order, looking up each entry again because the session may have changed meanwhile. For a local
 * run, WriteLocalEphemerisRequest has to come before RunLocalEphemeris, whose records then go to
 * ApplyResultRecords.
 */
#include "photometry/ephemeris_attach.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "foundation/binary_io.h"
#include "foundation/horizon_coordinates.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "imagemodel/ephemeris_sources.h"
#include "lightcurves/lightcurve_points.h"
#include "orbits/find_orb_config.h"
#include "orbits/find_orb_ephemeris_request.h"
#include "orbits/position_exchange_files.h"

namespace {

constexpr double kLightSecondsPerAu = 499.0;
constexpr std::size_t kLongestLine = 4095;

}  // namespace

// The entry is matched by address alone and is not dereferenced here, so a pointer to one that has
// been removed can be passed in.
PhotoEntry* FindEntry(PhotometrySession& session, const PhotoSet* set, const PhotoEntry* entry) {
  PhotoSet* live = session.Find(set);
  if (!live) return nullptr;
  for (auto& e : live->entries)
    if (e.get() == entry) return e.get();
  return nullptr;
}

// Positional, in the field order of EntryEphemeris; all fields are doubles, so a swapped pair
// would compile unnoticed.
EntryEphemeris EntryEphemerisOf(const OrbitExchangeRecord& r) {
  return {r.altitude,     r.distance,    r.sunDistance, r.phaseAngle,
          r.pabLongitude, r.pabLatitude, r.speed,       r.angle};
}

EntryEphemeris EntryEphemerisOf(const EphemerisPoint& p) {
  const auto& v = p.values;
  // Slots 7, 8 and 9 fill the phase angle and the bisector's longitude and latitude.
  return {v[kEphAltitude], v[kEphEarthDistance], v[kEphSunDistance], v[7], v[8], v[9],
          v[kEphRate],     v[kEphPositionAngle]};
}

void SetEntryEphemeris(PhotoEntry& e, const EntryEphemeris& v, double g) {
  e.altitude = v.altitude;
  e.hasAltitude = 1;
  // Below the horizon, or where no airmass can be computed, the value is 0, yet hasAirmass is
  // still set further down.
  e.airmass = v.altitude < 0 ? 0.0 : AirmassFromAltitude(v.altitude).value_or(0.0);
  e.distEarth = v.distEarth;
  e.distSun = v.distSun;
  e.phase = v.phase;
  e.pabl = v.pabl;
  e.pabb = v.pabb;
  e.motionRate = v.motionRate;
  e.motionPa = v.motionPa;
  e.hasDistances = e.hasAirmass = e.hasPhase = e.hasPabl = e.hasPabb = e.hasJdLtc = 1;
  // Uses the distance stored above: at 2 au the time moves back by 998 / 86400 = 0.01155 days,
  // about 16.6 minutes.
  e.jdLtc = e.jd - e.distEarth * kLightSecondsPerAu / 86400.0;
  // Runs after the distances and phase are stored, because it is handed only the entry and the
  // slope.
  ComputeReducedMagnitude(e, g);
  e.hasReducedMag = 1;
}

void ResetEntryEphemeris(PhotoEntry& e) {
  e.hasDistances = e.hasAirmass = e.hasPhase = e.hasPabl = e.hasPabb = e.hasJdLtc = 0;
  e.hasAltitude = 0;
  e.hasReducedMag = 0;
  e.distEarth = e.distSun = e.magReduced = e.airmass = e.phase = e.pabl = e.pabb = 0.0;
  // hjd is cleared here too, although SetEntryEphemeris does not write it.
  e.jdLtc = e.hjd = e.altitude = e.motionRate = e.motionPa = 0.0;
}

// The targets own nothing. The order built here, set by set and entry by entry, is the one the
// answers are later counted against. No pointer in the selection may be null.
EphemerisTargets CollectEphemerisTargets(std::span<PhotoSet* const> selected) {
  EphemerisTargets targets;
  for (const PhotoSet* set : selected) {
    EphemerisTarget t{set, {}};
    for (const auto& e : set->entries) t.entries.push_back(e.get());
    targets.push_back(std::move(t));
  }
  return targets;
}

std::vector<double> CollectEntryTimes(const PhotoSet& set) {
  std::vector<double> times;
  for (const auto& e : set.entries) times.push_back(e->jd);
  return times;
}

std::size_t CountEntries(const EphemerisTargets& targets) {
  std::size_t n = 0;
  for (const auto& t : targets) n += t.entries.size();
  return n;
}

std::optional<std::string> ApplyResultRecords(PhotometrySession& session,
                                              const EphemerisTargets& targets,
                                              std::span<const OrbitExchangeRecord> records,
                                              double g) {
  if (targets.empty()) return "LoadFindOrbResults: listSelectedSets.size() < 1";
  std::size_t k = 0;
  for (const auto& t : targets)
    for (const PhotoEntry* entry : t.entries) {
      // Entries handled before the records run out keep their new values: with 3 records for 5
      // entries, three are updated and then the error is returned. Surplus records are ignored.
      if (k >= records.size()) return "LoadFindOrbResults: Unable to process all data elements";
      // The index advances before the lookup, so an entry that has gone still uses up its record
      // and those after it stay aligned.
      const OrbitExchangeRecord& r = records[k++];
      if (PhotoEntry* live = FindEntry(session, t.set, entry))
        SetEntryEphemeris(*live, EntryEphemerisOf(r), g);
    }
  return std::nullopt;
}

std::optional<std::string> ApplyOnlinePoints(PhotometrySession& session,
                                             const EphemerisTargets& targets,
                                             std::span<const EphemerisPoint> points, double g) {
  const std::size_t wanted = CountEntries(targets);
  // Compared before anything is written, so a mismatch leaves the session untouched. The count
  // includes entries that have since gone, as the request did.
  if (points.size() != wanted)
    return PrintfText(
        "The ephemeris result holds %i points for %i entries; no object data was attached.",
        static_cast<int>(points.size()), static_cast<int>(wanted));
  std::size_t k = 0;
  for (const auto& t : targets)
    for (const PhotoEntry* entry : t.entries)
      if (PhotoEntry* live = FindEntry(session, t.set, entry); live && k < points.size())
        SetEntryEphemeris(*live, EntryEphemerisOf(points[k++]), g);
      else
        ++k;
  return std::nullopt;
}

void ApplyNearestPoints(PhotoSet& set, std::span<const EphemerisPoint> points, double g) {
  // Without points the set keeps its values, and front() below needs at least one.
  if (points.empty()) return;
  for (auto& e : set.entries) {
    const EphemerisPoint* best = &points.front();
    for (const EphemerisPoint& p : points)
      if (std::fabs(p.time() - e->midTime) < std::fabs(best->time() - e->midTime)) best = &p;
    SetEntryEphemeris(*e, EntryEphemerisOf(*best), g);
  }
}

// A file that cannot be opened gives an empty list, as the first getline fails. Longer lines are
// cut at kLongestLine characters before parsing.
EphemerisList ReadEphemerisTextPoints(std::string_view path) {
  EphemerisList points;
  std::ifstream in{std::string(path)};
  for (std::string line; std::getline(in, line);)
    ParseEphemerisText(std::string_view(line).substr(0, kLongestLine), points, {});
  return points;
}

std::optional<std::string> WriteLocalEphemerisRequest(const LocalEphemerisJob& job) {
  if (job.executable.empty())
    return "Please specify path to Find_Orb executable in Settings->Find_Orb";
  const std::string folder = GetDirectoryPart(job.executable);
  EphemerisObserverOverride site;
  // Without a site code the override is not passed on at all, and the job's longitude and latitude
  // go unused.
  if (job.siteCode) site = {*job.siteCode, job.siteLongitude, job.siteLatitude};
  WriteFindOrbEphemerisRequest(folder, job.observatory, job.siteCode ? &site : nullptr,
                               &job.julianDates);
  const OrbitRecord* objects[] = {&job.object};
  WriteExchangeElementFile(folder + "/" + std::string(kExchangeElementFileName), 0.0, 1, 0,
                           objects);
  return std::nullopt;
}

LocalEphemerisOutcome RunLocalEphemeris(const LocalEphemerisJob& job) {
  const std::string folder = GetDirectoryPart(job.executable);
  const std::string result = folder + "/" + std::string(kPositionResultFileName);
  std::error_code ignored;
  // The error_code overload keeps a missing file from throwing, which is the normal case on a
  // first run.
  std::filesystem::remove(result, ignored);  // an earlier run's answer is not this one's
  FindOrbRun run =
      MakeFindOrbRun(FindOrbTask::kViewerEphemeris, kFindOrbLegacy, job.executable, folder);
  run.limitMs = job.limitMs;
  const FindOrbRunResult ran = RunFindOrb(run);
  // A program that did not start and one that ended with a non-zero code give the same error,
  // after a pause of 400 ms.
  if (!ran.started || ran.exitCode != 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return {{}, "ApplyObject: Unable to invoke Find_Orb"};
  }
  const auto head = ReadFileHead(result, 4);
  std::int32_t version = 0;
  // The version stays 0 when the file is missing or shorter than four bytes. The records are read
  // only once these leading bytes match the expected version.
  if (head && head->size() == 4) std::memcpy(&version, head->data(), sizeof version);
  if (version != kExchangeFileVersion) return {{}, "ApplyObject: Failed to load Find_Orb results"};
  return {ReadPositionResultFile(result), {}};
}
