#include "review/dataset_track_observations.h"

#include "foundation/printf_text.h"
#include "reports/ades_designations.h"
#include "reports/obs_file.h"
#include "review/dataset_track_stamps.h"

namespace review {

namespace {

std::string Named(const std::string& text) {
  return text == "---" ? std::string() : text;
}

}  // namespace

DatasetTrackNames DatasetTrackDesignations(const DatasetTrackRow& row) {
  DatasetTrackNames names;
  const std::string number = Named(row.objectNumber), name = Named(row.objectName);
  if (!number.empty() || !name.empty()) {
    AdesDesignations sanitized = SanitizeAdesDesignations(number, name);
    names.permID = std::move(sanitized.permID);
    names.provID = std::move(sanitized.provID);
  }
  names.trkSub = PrintfText("C%05i", row.trackNumber);
  return names;
}

std::string TrackSnapshotPath(std::string_view datasetPath, int trackNumber) {
  return TrackFolder(datasetPath, trackNumber) + "/observations.obs";
}

bool ReadTrackObservations(std::string_view path, const StarCatalog& catalog,
                           const DatasetTrackNames& names, ObsRecordList& kept) {
  kept.clear();
  ObsRecordList read;
  if (!ReadObsFile(path, catalog, read, true)) return false;
  for (ObsRecord& record : read) {
    if (!FieldText(record.trkSub).starts_with('C')) continue;
    SetFieldText(record.permID, names.permID);
    SetFieldText(record.provID, names.provID);
    SetFieldText(record.trkSub, names.trkSub);
    record.mark = 1;
    kept.push_back(std::move(record));
  }
  return true;
}

void KeepFirstAndLast(ObsRecordList& records) {
  if (records.size() > 2) records.erase(records.begin() + 1, records.end() - 1);
}

}  // namespace review
