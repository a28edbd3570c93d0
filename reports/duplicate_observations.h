#pragma once
// Observations of the list that stand in it twice: the pairs close together in time and on
// the sky, the two limits of the search in obs_duplicate_conf.dat, the cells of a pair's row
// and the removal of a pair's second observation.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/time_conversions.h"
#include "reports/obs_record.h"

inline constexpr const char* kDuplicateConfFile = "/obs_duplicate_conf.dat";

struct DuplicateLimits {
  double maxTime = 0.0;      // seconds between the mid-times
  double maxDistance = 1.0;  // arcseconds
};

// The two doubles, the time limit first; a missing or short file leaves the defaults.
DuplicateLimits LoadDuplicateLimits();
bool SaveDuplicateLimits(const DuplicateLimits& limits);

struct DuplicatePair {
  std::size_t first = 0;  // indices into the searched list
  std::size_t second = 0;
  double timeDifference = 0.0;  // seconds
  double separation = 0.0;      // arcseconds
};

// The mean of the record's two header times.
double DuplicateMidTime(const ObsRecord& record);
// 0 when RA and Dec each differ by less than 1e-7 degrees, else the angular separation.
double DuplicateSeparation(const ObsRecord& a, const ObsRecord& b);

// For every record in list order, each other record within both limits, unless that record
// already belongs to a pair.
std::vector<DuplicatePair> FindDuplicatePairs(const ObsRecordList& list,
                                              const DuplicateLimits& limits);

inline constexpr int kDuplicateColumns = 11;
// Row number, trkSubs, MPC dates, the time difference, A's and B's positions, the distance.
std::array<std::string, kDuplicateColumns> DuplicatePairCells(const ObsRecord& a,
                                                              const ObsRecord& b, int row,
                                                              const ObservationTiming& timing,
                                                              bool stackedSet);

// Removes the first record with this trkSub whose RA and Dec are each within one arcsecond of
// the texts' position; false when none is.
bool RemoveDuplicateRecord(ObsRecordList& list, std::string_view trkSub, std::string_view raText,
                           std::string_view decText);

// A decimal number at the start of the text; 0 when there is none.
double LeadingDecimal(std::string_view text);
