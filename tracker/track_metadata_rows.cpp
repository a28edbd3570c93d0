#include "tracker/track_metadata_rows.h"

#include "foundation/printf_text.h"
#include "tracker/tracker_params.h"

namespace {

std::string Int(std::int32_t value) {
  return PrintfText("%i", value);
}
std::string Real(double value) {
  return PrintfText("%f", value);
}
std::string TrueFalse(bool value) {
  return value ? "True" : "False";
}

// Searched stack pixels per hour of the run; a run time of 0 gives an infinite rate.
double VectorPixelsPerHour(const TrackFileMetadata& m) {
  return static_cast<double>(m.numVectors) * static_cast<double>(m.numImages) *
         static_cast<double>(m.imageWidth) * static_cast<double>(m.imageHeight) /
         (static_cast<double>(m.runTime) / 3600.0);
}

// A flag row, and when it is set the rows that go with it.
void AddOption(std::vector<MetadataRow>& rows, const char* field, bool on,
               std::vector<MetadataRow> details) {
  rows.push_back({field, TrueFalse(on)});
  if (on) rows.insert(rows.end(), details.begin(), details.end());
}

void AddModeRows(std::vector<MetadataRow>& rows, const TrackerParams& p) {
  if (p.ManualMode != 0) {
    rows.push_back({"Mode", "Manual"});
    return;
  }
  rows.push_back({"Mode", "Adaptive"});
  rows.push_back({"Start", Real(p.RateStart)});
  rows.push_back({"Stop", Real(p.RateStop)});
  rows.push_back({"Step", Real(p.Step)});
  AddOption(rows, "Limit Speed", p.LimitSpeed != 0,
            {{"Speed Start", Real(p.SpeedMin)}, {"Speed Stop", Real(p.SpeedMax)}});
  AddOption(rows, "Limit PA", p.LimitPA != 0,
            {{"PA Start", Real(p.PAMin)}, {"PA Stop", Real(p.PAMax)}});
  rows.push_back({"Granularity", Int(p.Granularity)});
  AddOption(rows, "Crop Edges", p.CropEdges != 0, {{"Crop Amount", Int(p.CropPixels)}});
  AddOption(rows, "Multithreading", p.Multithreading != 0, {{"Num threads", Int(p.Threads)}});
}

}  // namespace

std::vector<MetadataRow> TrackMetadataRows(const std::optional<TrackFileMetadata>& metadata) {
  if (!metadata) return {{"Has metadata", "False"}};
  const TrackFileMetadata& m = *metadata;
  std::vector<MetadataRow> rows = {
      {"Has metadata", "True"},
      {"Version", Int(m.version)},
      {"Num vectors", Int(m.numVectors)},
      {"Num images", Int(m.numImages)},
      {"Img width", Int(m.imageWidth)},
      {"Img height", Int(m.imageHeight)},
      {"Time (sec)", Int(m.runTime)},
      {"Vector-px/hr", PrintfText("%g", VectorPixelsPerHour(m))},
      {"Static threshold", Int(m.staticThreshold)},
      {"Sensitivity", m.sensitivity == -1 ? std::string("n/a") : Int(m.sensitivity)},
      {"Min threshold", Int(m.minThreshold)},
      {"Num tracks", Int(m.numTracks)},
  };
  if (m.trackerParams) AddModeRows(rows, DecodeTrackerParams(*m.trackerParams));
  return rows;
}
