#pragma once
// The small files a compute request leaves in the work folder for Find_Orb, and their packed
// form: the observer's site, the requested times, the toggles of an orbit fit, the photometry
// sets, the copies of an observation file and online_findorb_request.dat(.gz).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "astrometry/zip_file.h"
#include "orbits/compute_request.h"
#include "reports/observatory.h"

inline constexpr std::int32_t kComputeRequestMagic = 0x1ffff;
inline constexpr int kMaxGridTimes = 601;
inline constexpr int kMaxPlannerTimes = 4321;

// The fast-tracker results window's own site: degrees east and north positive, metres.
struct OwnObserverSite {
  double latitude = 0.0;
  double longitude = 0.0;
  double altitude = 0.0;
};

// Seconds since 1970 as a Julian Date, the fraction of the second kept.
double TimeToJulianDate(double seconds);

// observer-info.txt: the own site when given, else the observatory; none without either.
// withAltitude sends the observatory's height in place of its MPC code.
std::optional<std::string> ObserverInfoText(const Observatory* observatory,
                                            const std::optional<OwnObserverSite>& ownSite,
                                            bool withAltitude);

// The image set's times (seconds, list order) as Julian Dates, then a grid from the first to
// the last: 60 s apart below 600 minutes, 600 s below 6000, else 3600 s; at most 601 of them.
std::vector<double> DatasetRequestTimes(std::span<const double> imageTimes);
// start, start + step minutes, ... up to the first time not below stop, at most 4321 times.
std::vector<double> PlannerRequestTimes(double start, double stop, std::int32_t stepMinutes);
// One "%.6f\n" line per Julian Date.
std::string JulianDatesText(std::span<const double> julianDates);

std::vector<unsigned char> ToggledIndicesBytes(std::span<const std::int32_t> toggles);

struct PhotometryRequest {
  std::vector<unsigned char> bytes;
  std::int32_t timeCount = 0;
  double firstJulianDate = 0.0;  // the first non-zero one written
};
PhotometryRequest PhotometryRequestBytes(std::span<const PhotometryEphemerisSet> sets);

// Writes name in the work folder whole.
bool WriteOpsFile(std::string_view name, std::span<const unsigned char> bytes);
bool WriteOpsText(std::string_view name, std::string_view text);

// The process's next observation-copy number, from 0.
class ObservationCopyCounter {
 public:
  std::int32_t Take() { return next_++; }

 private:
  std::int32_t next_ = 0;
};

// "%04i-observations.txt".
std::string ObservationCopyName(std::int32_t sequence);
// A request that has no copy yet gets one (and keeps its number); the copy then replaces
// observations.txt. False when a copy fails.
bool CopyRequestObservations(ComputeRequest& request, ObservationCopyCounter& counter);

// Designation (columns 1-12 as written) and Julian Date of the file's first observation.
struct FirstObservation {
  std::string name = "astrometry";
  double julianDate = 0.0;
  bool found = false;
};
FirstObservation ReadFirstObservationName(std::string_view path);

// Packs the work folder's files, in order, into online_findorb_request.dat and compresses it
// to online_findorb_request.dat.gz. Empty on success, else the failure text.
std::string PackRequestFiles(std::span<const std::string_view> names, std::int32_t kind,
                             const ZipLog& log, const ZipHelpers& zip);
