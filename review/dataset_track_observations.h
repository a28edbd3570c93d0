#pragma once
// The observations an automatic run kept for one track of a dataset: the snapshot
// "<dataset>/tracks/t%05i/observations.obs", of which only the records of set C are used, under
// the designations of the track's row.

#include <string>
#include <string_view>

#include "reports/obs_record.h"
#include "review/dataset_entry.h"

class StarCatalog;

namespace review {

struct DatasetTrackNames {
  std::string permID, provID;
  std::string trkSub;  // "C%05i" with the track number
};

// "---" counts as no text; permID and provID stay empty without number and name.
DatasetTrackNames DatasetTrackDesignations(const DatasetTrackRow& row);

std::string TrackSnapshotPath(std::string_view datasetPath, int trackNumber);

// The snapshot's C records under names, each marked for reporting; false (nothing kept) when
// the file cannot be read.
bool ReadTrackObservations(std::string_view path, const StarCatalog& catalog,
                           const DatasetTrackNames& names, ObsRecordList& kept);

// The first and the last of the records (one record stays alone).
void KeepFirstAndLast(ObsRecordList& records);

}  // namespace review
