/*
 * Finds observations that stand in a list twice, formats a pair for display and removes a record.
 * FindDuplicatePairs compares mid-times and then DuplicateSeparation with limits kept in a small
 * binary file. RemoveDuplicateRecord looks a record up by its name and position texts instead of
 * an index, because each removal shifts the records behind it and makes indices from an earlier
 * search stale.
 */
#include "reports/duplicate_observations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/positional_astronomy.h"
#include "foundation/printf_text.h"
#include "foundation/sexagesimal_text.h"

namespace {

// This is 0.00036 arcseconds, which would show as 0.000 in the distance cell anyway.
constexpr double kSamePositionDegrees = 1e-7;
constexpr double kOneArcsecond = 1.0 / 3600.0;

}  // namespace

DuplicateLimits LoadDuplicateLimits() {
  DuplicateLimits limits;
  const auto bytes = ReadFileHead(DataFolderFile(kDuplicateConfFile), 16);
  if (!bytes) return limits;
  ByteReader r(*bytes);
  const auto time = r.Double();
  const auto distance = r.Double();
  // Both limits are replaced together or not at all: a file that holds only the time leaves the
  // default time as well. The reading order must match SaveDuplicateLimits.
  if (time && distance) limits = {*time, *distance};
  return limits;
}

bool SaveDuplicateLimits(const DuplicateLimits& limits) {
  ByteWriter w;
  w.Double(limits.maxTime);
  w.Double(limits.maxDistance);
  return WriteFileAtomic(DataFolderFile(kDuplicateConfFile), w.bytes());
}

double DuplicateMidTime(const ObsRecord& record) {
  return (record.timeFirst + record.timeLast) / 2.0;
}

double DuplicateSeparation(const ObsRecord& a, const ObsRecord& b) {
  if (std::fabs(a.ra - b.ra) < kSamePositionDegrees &&
      std::fabs(a.dec - b.dec) < kSamePositionDegrees)
    return 0.0;
  return AngularSeparationArcsec(a.ra, a.dec, b.ra, b.dec);
}

std::vector<DuplicatePair> FindDuplicatePairs(const ObsRecordList& list,
                                              const DuplicateLimits& limits) {
  std::vector<DuplicatePair> pairs;
  std::set<std::size_t> paired;
  for (std::size_t r = 0; r < list.size(); ++r) {
    for (std::size_t s = 0; s < list.size(); ++s) {
      // Only the second place of a pair is barred to records already paired; the first is not.
      // Three equal records give (0,1) and (0,2), while a chain in which only neighbours are close
      // gives (0,1) and (1,2).
      if (s == r || paired.count(s) != 0) continue;
      const double dt = std::fabs(DuplicateMidTime(list[s]) - DuplicateMidTime(list[r]));
      // A difference equal to the limit still passes, so the default limit of 0 seconds pairs
      // records with the same mid-time.
      if (dt > limits.maxTime) continue;
      const double separation = DuplicateSeparation(list[r], list[s]);
      if (separation > limits.maxDistance) continue;
      pairs.push_back({r, s, dt, separation});
      // The first record is marked too; otherwise the pair (0,1) would come back as (1,0) when the
      // outer loop reaches 1.
      paired.insert(r);
      paired.insert(s);
    }
  }
  return pairs;
}

std::array<std::string, kDuplicateColumns> DuplicatePairCells(const ObsRecord& a,
                                                              const ObsRecord& b, int row,
                                                              const ObservationTiming& timing,
                                                              bool stackedSet) {
  const auto date = [&](const ObsRecord& r) {
    return FormatMpcObsDate(r.timeFirst, r.timeLast, r.exposureFirst, r.exposureLast, timing,
                            stackedSet, timing)
        .value_or("");
  };
  const double dt = std::fabs(DuplicateMidTime(a) - DuplicateMidTime(b));
  return {PrintfText("%i", row),
          std::string(FieldText(a.trkSub)),
          std::string(FieldText(b.trkSub)),
          date(a),
          date(b),
          PrintfText("%.2f", dt),
          std::string(FieldText(a.raText)),
          std::string(FieldText(a.decText)),
          std::string(FieldText(b.raText)),
          std::string(FieldText(b.decText)),
          PrintfText("%.3f", DuplicateSeparation(a, b))};
}

bool RemoveDuplicateRecord(ObsRecordList& list, std::string_view trkSub, std::string_view raText,
                           std::string_view decText) {
  const RaDec at = ParseRaDecText(raText, decText);
  const auto found = std::find_if(list.begin(), list.end(), [&](const ObsRecord& r) {
    // The texts are rounded, so the stored position is matched within a tolerance, while the name
    // has to be equal.
    return FieldText(r.trkSub) == trkSub && std::fabs(r.ra - at.ra) <= kOneArcsecond &&
           std::fabs(r.dec - at.dec) <= kOneArcsecond;
  });
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

double LeadingDecimal(std::string_view text) {
  // strtod needs a terminated string, hence the copy. It stops at the first character that does
  // not fit, so "3s" gives 3.
  return std::strtod(std::string(text).c_str(), nullptr);
}
