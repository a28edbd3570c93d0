#include "tracker/track_metadata_rows.h"

#include <gtest/gtest.h>

#include "foundation/binary_io.h"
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

// Files as the reader gives them: the header fills the rows after the stored counts.
TEST(TrackMetadataRowsTest, RowsOfOlderAndMetadataFreeFiles) {
  TrackerParams manual;
  manual.ManualMode = 1;
  const TrackerParamsBlock params = EncodeTrackerParams(manual);
  auto header = [](std::int32_t version) {
    ByteWriter w;
    for (std::int32_t v : {version, 0, 5}) w.Int32(v);
    w.Byte(0x84);  // static threshold 900
    w.Byte(0x03);
    w.Byte(0x20);  // min threshold 800
    w.Byte(0x03);
    w.Int32(0);  // no records
    return w;
  };
  ByteWriter v6001 = header(6001);
  ByteWriter v6005 = header(6005);
  v6005.Byte(1);
  v6005.Bytes(params);
  for (std::int32_t v : {100, 5, 40, 30, 1800}) v6005.Int32(v);
  v6005.Zeros(10 * 8 + 2 * 4);  // the plate, exposure, time, width and height
  TrackFile noFlag;
  noFlag.imageCount = 5;
  noFlag.sensitivity = 50;
  const struct {
    const char* name;
    std::vector<unsigned char> bytes;
    Rows rows;
  } cases[] = {
      {"6001 has no metadata", v6001.Take(), {{"Has metadata", "False"}}},
      {"6005 has no sensitivity", v6005.Take(),
       Rows{{"Has metadata", "True"},
            {"Version", "6005"},
            {"Num vectors", "100"},
            {"Num images", "5"},
            {"Img width", "40"},
            {"Img height", "30"},
            {"Time (sec)", "1800"},
            {"Vector-px/hr", "1.2e+06"},
            {"Static threshold", "900"},
            {"Sensitivity", "n/a"},
            {"Min threshold", "800"},
            {"Num tracks", "0"},
            {"Mode", "Manual"}}},
      {"6015 with the flag 0",
       EncodeTrackFile(noFlag, kTrackFileVersion, {}, {}),
       {{"Has metadata", "False"}}},
  };
  for (const auto& c : cases) {
    TrackFile file;
    std::string error;
    ASSERT_TRUE(DecodeTrackFile(c.bytes, file, error, -1)) << c.name << ": " << error;
    EXPECT_EQ(TrackMetadataRows(file.metadata), c.rows) << c.name;
  }
}

}  // namespace
