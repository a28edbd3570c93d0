/*
 * Finds an object's position for the time of the loaded frames by way of Find_Orb. ApplyObjectTime
 * reduces the frames to one Julian date. The legacy run takes such a date, leaves its input files
 * in the executable's folder, runs the program there and reads the result file. A separate reader
 * takes the values from an ephemeris text file. An outcome carries either values or an error text.
 */
#include "orbits/apply_object.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "foundation/paths.h"
#include "imagemodel/ephemeris_sources.h"
#include "orbits/compute_request_files.h"
#include "orbits/find_orb_config.h"
#include "orbits/find_orb_ephemeris_request.h"
#include "orbits/position_exchange_files.h"
#include "reports/observatory.h"
#include "viewer/online_orbit_result.h"

namespace {

constexpr auto kFailurePause = std::chrono::milliseconds(400);
constexpr std::size_t kLongestLine = 4095;

// Shifts the frame time by half an exposure according to what it refers to. With time 1000 and
// exposure 60, reference 0 gives 1030, reference 2 gives 970 and other values leave 1000. A
// stacked set or an unknown observatory gets no shift.
double MidExposure(const ApplyObjectFrame& frame, const Observatory* observatory, bool stackedSet) {
  if (stackedSet || !observatory) return frame.obsTime;
  if (observatory->timing.dateObsReference == 0) return frame.obsTime + frame.exposure / 2.0;
  if (observatory->timing.dateObsReference == 2) return frame.obsTime - frame.exposure / 2.0;
  return frame.obsTime;
}

ApplyObjectOutcome Failure(std::string text) {
  return {std::nullopt, std::move(text)};
}

}  // namespace

std::optional<double> ApplyObjectTime(std::span<const ApplyObjectFrame> frames,
                                      const Observatory* observatory, bool stackedSet,
                                      std::string& error) {
  if (frames.empty()) {
    error = "There must be at least one image loaded";
    return std::nullopt;
  }
  // Only the first and last frames count. With a single frame both are the same one, and the mean
  // is its own middle.
  double t = (MidExposure(frames.front(), observatory, stackedSet) +
              MidExposure(frames.back(), observatory, stackedSet)) /
             2.0;
  // The offset is added once to the mean, and also for a stacked set, which skips the
  // half-exposure shift.
  if (observatory && observatory->timing.enableDateObsOffset)
    t += observatory->timing.dateObsOffset;
  return TimeToJulianDate(t);
}

EphemerisValues ApplyObjectValuesOf(const OrbitExchangeRecord& r) {
  EphemerisValues v;
  v.objectRa = r.ra;
  v.objectDec = r.dec;
  v.phase = r.phaseAngle;
  v.altitude = r.altitude;
  v.azimuth = r.azimuth;
  v.earthDistance = r.distance;
  v.sunDistance = r.sunDistance;
  v.pabl = r.pabLongitude;
  v.pabb = r.pabLatitude;
  v.speed = r.speed;
  v.positionAngle = r.angle;
  return v;
}

ApplyObjectOutcome RunApplyObjectLegacy(const ApplyObjectLegacyJob& job) {
  const std::string folder = GetDirectoryPart(job.executable);
  const std::vector<double> times{job.julianDate};
  WriteFindOrbEphemerisRequest(folder, job.observatory, nullptr, &times);
  const OrbitRecord* objects[] = {&job.object};
  WriteExchangeElementFile(folder + "/" + std::string(kExchangeElementFileName), 0.0, 1, 0,
                           objects);
  const std::string result = folder + "/" + std::string(kPositionResultFileName);
  std::error_code ignored;
  std::filesystem::remove(result, ignored);  // an earlier object's answer is not this one's
  FindOrbRun run =
      MakeFindOrbRun(FindOrbTask::kViewerEphemeris, kFindOrbLegacy, job.executable, folder);
  run.limitMs = job.limitMs;
  const FindOrbRunResult ran = RunFindOrb(run);
  if (!ran.started || ran.exitCode != 0) {
    std::this_thread::sleep_for(kFailurePause);
    return Failure("ApplyObject: Unable to invoke Find_Orb");
  }
  return ReadApplyObjectResult(result);
}

ApplyObjectOutcome ReadApplyObjectResult(std::string_view path) {
  const std::vector<OrbitExchangeRecord> records = ReadPositionResultFile(path);
  if (records.empty()) return Failure("ApplyObject: Failed to load Find_Orb results");
  // The legacy job asks for one object at one time, so the first record is the answer.
  return {ApplyObjectValuesOf(records.front()), {}};
}

ApplyObjectOutcome ReadApplyObjectEphemerisFile(std::string_view path) {
  std::ifstream in{std::string(path)};
  if (!in) return Failure("ApplyObject: Unable to load ephemeris data from Find_Orb instance");
  EphemerisList points;
  // Reads on past lines that yield no point and stops at the first that does; later points are not
  // needed. Longer lines are cut to 4095 characters before parsing.
  for (std::string line; points.empty() && std::getline(in, line);)
    ParseEphemerisText(std::string_view(line).substr(0, kLongestLine), points, {});
  if (points.empty())
    return Failure("ApplyObject: Zero records returned from Find_Orb ephemeris calculation");
  return {EphemerisValuesOf(points.front()), {}};
}
