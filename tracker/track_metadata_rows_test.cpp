#include "tracker/track_metadata_rows.h"

#include <gtest/gtest.h>

#include "tracker/tracker_params.h"

void PrintTo(const MetadataRow& row, std::ostream* out) {
  *out << row.field << "=" << row.value;
}

namespace {

using Rows = std::vector<MetadataRow>;

TrackFileMetadata Metadata(std::optional<TrackerParams> params, std::int32_t sensitivity,
                           std::int32_t runTime) {
  TrackFileMetadata m;
  if (params) m.trackerParams = EncodeTrackerParams(*params);
  m.version = 6012;
  m.numVectors = 100;
  m.numImages = 5;
  m.imageWidth = 40;
  m.imageHeight = 30;
  m.runTime = runTime;
  m.staticThreshold = 900;
  m.sensitivity = sensitivity;
  m.minThreshold = 800;
  m.numTracks = 7;
  return m;
}

// The rows up to "Num tracks" of Metadata(...).
Rows Head(const char* sensitivity, const char* rate, const char* time) {
  return {{"Has metadata", "True"},     {"Version", "6012"},      {"Num vectors", "100"},
          {"Num images", "5"},          {"Img width", "40"},      {"Img height", "30"},
          {"Time (sec)", time},         {"Vector-px/hr", rate},   {"Static threshold", "900"},
          {"Sensitivity", sensitivity}, {"Min threshold", "800"}, {"Num tracks", "7"}};
}

Rows Concat(Rows a, const Rows& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(TrackMetadataRowsTest, RowsFollowTheMetadataAndTheRunMode) {
  TrackerParams manual;
  manual.ManualMode = 1;
  manual.LimitSpeed = 1;  // not listed after "Manual"
  TrackerParams adaptive;
  adaptive.RateStart = 2.5;
  adaptive.RateStop = 999999;
  adaptive.Step = 0.75;
  adaptive.LimitSpeed = 1;
  adaptive.SpeedMin = 0.1;
  adaptive.SpeedMax = 12;
  adaptive.Granularity = 20;
  adaptive.CropEdges = 1;
  adaptive.CropPixels = 16;
  TrackerParams others = adaptive;
  others.LimitSpeed = 0;
  others.LimitPA = 1;
  others.PAMin = 350;
  others.PAMax = 10;
  others.CropEdges = 0;
  others.Multithreading = 1;
  others.Threads = 6;
  const Rows adaptiveTail = {
      {"Mode", "Adaptive"}, {"Start", "2.500000"}, {"Stop", "999999.000000"}, {"Step", "0.750000"}};
  struct Case {
    const char* name;
    std::optional<TrackFileMetadata> metadata;
    Rows rows;
  } cases[] = {
      {"no metadata", std::nullopt, {{"Has metadata", "False"}}},
      {"manual mode stops at the mode", Metadata(manual, 50, 1800),
       Concat(Head("50", "1.2e+06", "1800"), {{"Mode", "Manual"}})},
      {"no sensitivity and no run time", Metadata(manual, -1, 0),
       Concat(Head("n/a", "inf", "0"), {{"Mode", "Manual"}})},
      {"no tracker parameters", Metadata(std::nullopt, 50, 1800), Head("50", "1.2e+06", "1800")},
      {"speed limit and cropping", Metadata(adaptive, 50, 1800),
       Concat(Head("50", "1.2e+06", "1800"), Concat(adaptiveTail, {{"Limit Speed", "True"},
                                                                   {"Speed Start", "0.100000"},
                                                                   {"Speed Stop", "12.000000"},
                                                                   {"Limit PA", "False"},
                                                                   {"Granularity", "20"},
                                                                   {"Crop Edges", "True"},
                                                                   {"Crop Amount", "16"},
                                                                   {"Multithreading", "False"}}))},
      {"angle limit and threads", Metadata(others, 50, 1800),
       Concat(Head("50", "1.2e+06", "1800"), Concat(adaptiveTail, {{"Limit Speed", "False"},
                                                                   {"Limit PA", "True"},
                                                                   {"PA Start", "350.000000"},
                                                                   {"PA Stop", "10.000000"},
                                                                   {"Granularity", "20"},
                                                                   {"Crop Edges", "False"},
                                                                   {"Multithreading", "True"},
                                                                   {"Num threads", "6"}}))},
  };
  for (const Case& c : cases) EXPECT_EQ(TrackMetadataRows(c.metadata), c.rows) << c.name;
}

}  // namespace
