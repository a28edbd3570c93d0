#pragma once
// The residuals of one analysed object split into its own observations and the published ones
// near them in time, and their lines in "qa_resids.txt".

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orbits/residual_file.h"
#include "reports/obs_record.h"

inline constexpr std::string_view kQaResidualsFileName = "qa_resids.txt";

struct ObjectSpan {
  std::int64_t first = 0;  // mid time of the object's first and last record, UTC seconds
  std::int64_t last = 0;
  std::string stationCode;
};

struct ClassifiedResiduals {
  std::vector<ResidualEntry> own;
  std::vector<ResidualEntry> published;
};

// nearest = 0: every entry within 30 days that is not own goes to published. nearest = 50:
// published holds up to 50 entries before and 50 after the one-hour window instead.
ClassifiedResiduals ClassifyResiduals(std::span<const ResidualEntry> entries,
                                      const ObjectSpan& span, int nearest);

// Classified with nearest 0, or with 50 when that gives fewer than 25 published entries.
ClassifiedResiduals ClassifyForQuality(std::span<const ResidualEntry> entries,
                                       const ObjectSpan& span);

// "1,..." lines of the own entries, then "0,..." lines of the published ones.
std::string FormatQualityLines(const ClassifiedResiduals& classified, std::string_view trkSub);

// Appends FormatQualityLines to path; false when it cannot be opened.
bool AppendQualityResiduals(const std::string& path, std::span<const ResidualEntry> entries,
                            const ObjectSpan& span, std::string_view trkSub);

// Runs of consecutive records with equal trkSub.
int CountTrkSubGroups(const ObsRecordList& list);

// The name the published observations of an object are asked for under.
std::string QualityQueryName(const ObsRecord& first);
