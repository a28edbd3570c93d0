#pragma once
// Identifying fast tracks with artificial satellites: where a satellite is seen at a time, the
// closest approach of a satellite to a track's first position, the track's five best matches
// and their order.

#include <array>
#include <optional>

#include "satellites/sat_entry.h"
#include "tracker/fast_track_record.h"

namespace review {

inline constexpr std::size_t kMaxSatMatches = 5;

struct SatObserver {
  double longitude = 0.0;  // degrees, east positive
  double latitude = 0.0;   // degrees, north positive
  double height = 0.0;     // metres
};

struct SatSighting {
  double ra = 0.0, dec = 0.0;  // degrees; 0 both after a propagation error
  double rate = 0.0;           // arcsec per minute
  double pa = 0.0;             // degrees
};

// Where the satellites are seen from.
class SatelliteSky {
 public:
  virtual ~SatelliteSky() = default;
  // Parses the entry's element-set lines into its elements; false leaves it without.
  virtual bool ParseElements(SatEntry& entry) const = 0;
  // The satellite of an entry with elements at time (seconds since 1970); the rate and the
  // position angle only when withRate is set.
  virtual SatSighting Sight(const SatEntry& entry, const SatObserver& observer, double time,
                            bool withRate) const = 0;
};

// The ten tolerances of the satellite match settings: [0..3] cross-track (arcmin), along-track
// (seconds), speed ratio and position-angle difference (degrees) for SpaceTrack element sets,
// [4..7] the same for other sources, [8..9] speed ratio and position-angle difference for
// tracks added by hand. 0 or less switches a test off.
using ArtSatTolerances = std::array<double, 10>;
inline constexpr ArtSatTolerances kDefaultArtSatTolerances = {80,  120, 1.2, 15, 80,
                                                              300, 1.3, 30,  2,  45};

// True when a goes before b: by distance when the distances differ by more than a fifth of
// the difference of the absolute time offsets, else by absolute time offset.
bool CompareSatMatches(const SatMatch& a, const SatMatch& b);

// Arcminutes between the satellite at time t and (ra, dec); speed and pa receive the
// satellite's apparent rate and position angle when given.
double SatDistanceAtTime(const SatelliteSky& sky, const SatEntry& entry, double ra, double dec,
                         double t, const SatObserver& observer, double* speed = nullptr,
                         double* pa = nullptr);

// Searches the time the satellite passes closest to the track's first hit near t0 and keeps
// the satellite among the track's five best when every test passes. trackTime is the
// mid-exposure time of the track's first hit (seconds since 1970).
void MatchTrackWithSat(const SatelliteSky& sky, const ArtSatTolerances& tolerances,
                       FastTrackRecord& track, double trackTime, const SatEntry& entry, double t0,
                       const SatObserver& observer);

// Processors minus two, at least one and at most eight.
int ArtSatWorkerCount(int processors);

}  // namespace review
