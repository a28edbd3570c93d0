#include "review/track_csv_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/orbit_record.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_test_set.h"
#include "tests/run_ports_double.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

std::string ReadText(const std::filesystem::path& path) {
  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

void SaveCsvOptions(bool snrFlux, bool finalPosition, bool applyToAutoRun) {
  review::TrackNavigatorSettings settings;
  settings.csvSnrFlux = snrFlux;
  settings.csvFinalPosition = finalPosition;
  settings.csvApplyToAutoRun = applyToAutoRun;
  review::SaveTrackNavigatorSettings(settings);
}

TrackRecord Track(int x, int y, double speed, double pa, double quality, int confidence) {
  TrackRecord t;
  t.X = x;
  t.Y = y;
  t.speed = speed;
  t.positionAngle = pa;
  t.Quality = quality;
  t.confidenceClass = confidence;
  t.RateX = t.RateXEnd = 1e9;
  t.RateY = t.RateYEnd = 1e9;
  return t;
}

// A loaded set of three images 300 s apart whose first frame carries the tracks; no pixels.
struct TrackSet {
  ScopedDataDir data;
  TempDir dir;
  varnu::test::RunPortsDouble main;
  OrbitRecord eros, ceres;

  TrackSet() {
    eros.numberText = "(433)";
    eros.name = "Eros";
    ceres.numberText = "(1)";
    ceres.name = "Ceres";
    for (int k = 0; k < 3; ++k) {
      auto frame = std::make_unique<ImgFrame>();
      frame->placeholder = true;
      frame->SetObsTime(1.7e9 + 300.0 * k);
      main.runFrames.push_back(std::move(frame));
    }
  }
  std::vector<TrackRecord>& Tracks() { return main.FirstFrame()->tracks; }
  std::string Path(const char* name) const { return (dir.path() / name).string(); }
  std::string Read(const char* name) const { return ReadText(dir.path() / name); }
};

TEST(TrackCsvExportTest, LinesHoldTheColumnsInOrderWithEmptyFieldsForWhatIsMissing) {
  TrackRecord moving = Track(100, 200, 2.5, 45.0, 0.25, 2);
  moving.RateX = moving.RateXEnd = 60.0;    // 10 px right over the set's 600 s
  moving.RateY = moving.RateYEnd = -120.0;  // 5 px up
  struct Case {
    const char* name;
    review::TrackCsvEntry entry;
    int position;
    bool hasFirstFrame;
    review::TrackCsvColumns columns;
    const char* line;
  } cases[] = {
      {"no known object",
       {Track(512, 384, 1.234567, 250.0, 7.12, 4), {}},
       2,
       true,
       {},
       "3,1.234567,250.000000,,,,512,384,7.120000,4"},
      {"a known object in quotes with its distance",
       {[] {
          TrackRecord t = Track(10, 20, 0.5, 90.0, 0.5, 3);
          t.knownObjectDistance = 0.25;
          return t;
        }(),
        review::KnownObjectTexts{"(433)", "Eros, 1898 DQ", 0}},
       0,
       true,
       {},
       "1,0.500000,90.000000,\"(433)\",\"Eros, 1898 DQ\",0.250000,10,20,0.500000,3"},
      {"no first frame: no speed and angle",
       {Track(1, 2, 3.0, 4.0, 5.0, 0), {}},
       0,
       false,
       {},
       "1,,,,,,1,2,5.000000,0"},
      {"the position at the last image",
       {moving, {}},
       4,
       true,
       {true, false},
       "5,2.500000,45.000000,,,,100,200,0.250000,2,110,195"},
      {"measurements without the images' pixels",
       {moving, {}},
       0,
       true,
       {true, true},
       "1,2.500000,45.000000,,,,100,200,0.250000,2,110,195,,,,,,"},
  };
  for (const Case& c : cases) {
    review::TrackCsvJob job;
    job.hasFirstFrame = c.hasFirstFrame;
    job.firstTime = 1000.0;
    job.lastTime = 1600.0;
    EXPECT_EQ(review::TrackCsvLine(c.entry, c.position, job, c.columns), c.line) << c.name;
  }
}

TEST(TrackCsvExportTest, OptionsChooseTheHeaderInteractivelyAndForTheRunOnlyWhenApplied) {
  const std::string base = "track_no,calcSpeed,calcPA,obj_num,obj_name,obj_dist,X,Y,qual,conf";
  const std::string x2 = ",X2,Y2", snr = ",snr1,flux1,snr2,flux2,snr3,flux3";
  struct Case {
    bool snrFlux, finalPosition, apply, interactive;
    std::string header;
  } cases[] = {
      {false, false, false, true, base},      {false, true, false, true, base + x2},
      {true, false, false, true, base + snr}, {true, true, false, true, base + x2 + snr},
      {true, true, false, false, base},       {true, true, true, false, base + x2 + snr},
      {false, true, true, false, base + x2},
  };
  for (const Case& c : cases) {
    review::TrackNavigatorSettings s;
    s.csvSnrFlux = c.snrFlux;
    s.csvFinalPosition = c.finalPosition;
    s.csvApplyToAutoRun = c.apply;
    EXPECT_EQ(review::TrackCsvHeader(review::CsvColumnsFor(s, c.interactive)), c.header + "\r\n")
        << c.snrFlux << c.finalPosition << c.apply << c.interactive;
  }
}

TEST(TrackCsvExportTest, TheRunsThreeFilesSplitTheFirstTracksAndNumberFromOneInEach) {
  TrackSet set;
  set.Tracks() = {Track(1, 1, 1.0, 10.0, 0.1, 1), Track(2, 2, 2.0, 20.0, 0.2, 2),
                  Track(3, 3, 3.0, 30.0, 0.3, 3), Track(4, 4, 4.0, 40.0, 0.4, 4),
                  Track(5, 5, 5.0, 50.0, 0.5, 4)};
  set.Tracks()[1].knownObject = &set.eros;
  set.Tracks()[1].knownObjectDistance = 0.5;
  set.Tracks()[3].knownObject = &set.ceres;
  set.Tracks()[3].knownObjectDistance = 1.5;
  set.Tracks()[4].knownObject = &set.eros;  // beyond the cap
  // Final positions are on, but not for the automatic run.
  SaveCsvOptions(false, true, false);

  ASSERT_TRUE(review::ExportTracksCsv(set.main, set.main, set.Path("tracks_ascii_all.csv"),
                                      set.Path("tracks_ascii_only_known.csv"),
                                      set.Path("tracks_ascii_only_unknown.csv"), 4));
  const std::string header =
      "track_no,calcSpeed,calcPA,obj_num,obj_name,obj_dist,X,Y,qual,conf\r\n";
  const std::string one = "1.000000,10.000000,,,,1,1,0.100000,1\r\n";
  const std::string two = "2.000000,20.000000,\"(433)\",\"Eros\",0.500000,2,2,0.200000,2\r\n";
  const std::string three = "3.000000,30.000000,,,,3,3,0.300000,3\r\n";
  const std::string four = "4.000000,40.000000,\"(1)\",\"Ceres\",1.500000,4,4,0.400000,4\r\n";
  EXPECT_EQ(set.Read("tracks_ascii_all.csv"),
            header + "1," + one + "2," + two + "3," + three + "4," + four);
  EXPECT_EQ(set.Read("tracks_ascii_only_known.csv"), header + "1," + two + "2," + four);
  EXPECT_EQ(set.Read("tracks_ascii_only_unknown.csv"), header + "1," + one + "2," + three);

  // Applied to the run, the final positions join; an empty path writes nothing.
  SaveCsvOptions(false, true, true);
  set.Tracks()[0].RateX = set.Tracks()[0].RateXEnd = 60.0;  // 10 px over the set's 600 s
  std::filesystem::remove(set.dir.path() / "tracks_ascii_only_known.csv");
  ASSERT_TRUE(
      review::ExportTracksCsv(set.main, set.main, set.Path("tracks_ascii_all.csv"), {}, {}, 1));
  EXPECT_EQ(set.Read("tracks_ascii_all.csv"),
            "track_no,calcSpeed,calcPA,obj_num,obj_name,obj_dist,X,Y,qual,conf,X2,Y2\r\n"
            "1,1.000000,10.000000,,,,1,1,0.100000,1,11,1\r\n");
  EXPECT_FALSE(std::filesystem::exists(set.dir.path() / "tracks_ascii_only_known.csv"));
}

TEST(TrackCsvExportTest, FailsWithoutAFirstFrameAndStopsAtTheFirstFileThatCannotBeWritten) {
  TrackSet set;
  set.Tracks() = {Track(1, 1, 1.0, 10.0, 0.1, 1)};
  const std::string missingFolder = set.Path("gone/known.csv");
  const FilesWritten failed = review::ExportTracksCsv(set.main, set.main, set.Path("all.csv"),
                                                      missingFolder, set.Path("other.csv"), -1);
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.failedPath, missingFolder);
  EXPECT_TRUE(std::filesystem::exists(set.dir.path() / "all.csv"));
  EXPECT_FALSE(std::filesystem::exists(set.dir.path() / "other.csv"));

  set.main.runFrames.clear();
  EXPECT_FALSE(review::ExportTracksCsv(set.main, set.main, set.Path("none.csv"), {}, {}, -1));
  EXPECT_FALSE(std::filesystem::exists(set.dir.path() / "none.csv"));
}

TEST(TrackCsvExportTest, ProgressIsReportedWhileMeasuringEveryThreePercent) {
  struct Case {
    int tracks;
    bool snrFlux;
    std::vector<std::string> percents;  // then "Export complete."
  } cases[] = {
      {4, true, {"0.0", "25.0", "50.0", "75.0"}},
      // 2.5 % a track: the first step after 0 is reported, then every second one.
      {40, true, {"0.0",  "2.5",  "7.5",  "12.5", "17.5", "22.5", "27.5",
                  "32.5", "37.5", "42.5", "47.5", "52.5", "57.5", "62.5",
                  "67.5", "72.5", "77.5", "82.5", "87.5", "92.5", "97.5"}},
      {4, false, {}},
  };
  for (const Case& c : cases) {
    TrackSet set;
    set.Tracks().assign(static_cast<std::size_t>(c.tracks), Track(1, 1, 1.0, 1.0, 1.0, 1));
    SaveCsvOptions(c.snrFlux, false, false);
    review::TrackCsvJob job = review::MakeTrackCsvJob(set.main, -1, {}, true);
    std::vector<std::string> texts;
    job.progress = [&texts](std::string text) { texts.push_back(std::move(text)); };
    ASSERT_TRUE(review::ExportTracksCsv(job, set.Path("all.csv"), {}, {}));
    std::vector<std::string> expected;
    for (const std::string& p : c.percents) expected.push_back("Exporting..." + p + "%");
    if (c.snrFlux) expected.push_back("Export complete.");
    EXPECT_EQ(texts, expected) << c.tracks;
  }
}

// A 3 x 3 blob 4000 above a sky of 1000 with a little noise, moving 2 px right and 1 px down
// per 10 s over seven frames; at the middle of the set (frame 3) it sits at (48, 48).
std::uint16_t Blob(int k, int x, int y) {
  const int bx = 48 + 2 * (k - 3), by = 48 + (k - 3);
  const int noise = (x * 7 + y * 13 + k * 5) % 11 - 5;
  return static_cast<std::uint16_t>((std::abs(x - bx) <= 1 && std::abs(y - by) <= 1 ? 5000 : 1000) +
                                    noise);
}

bool NearBlobFlux(double flux) {
  return std::fabs(flux - 36000.0) < 1500.0;
}

TEST(TrackCsvExportTest, MeasurementsFindTheTrackOnItsMotionStack) {
  struct Case {
    const char* name;
    bool refined;
    int x, y;  // the track's own position; the refined one is always on the blob
    bool found;
  } cases[] = {
      {"the track's position at the first frame", false, 42, 45, true},
      {"a pixel off: the climb reaches the blob", false, 43, 44, true},
      {"the refined fit is the one measured", true, 10, 10, true},
      {"the stack's middle taken for the first frame misses it", false, 48, 48, false},
  };
  for (const Case& c : cases) {
    FrameOnTestSet s(7, 96, 96, Blob);
    TrackRecord t;
    t.X = c.x;
    t.Y = c.y;
    t.RateX = t.RateXEnd = 5.0;
    t.RateY = t.RateYEnd = 10.0;
    if (c.refined) {
      t.refined = 1;
      t.refinedX = 42;
      t.refinedY = 45;
      t.refinedRateX = t.refinedRateXEnd = 5.0;
      t.refinedRateY = t.refinedRateYEnd = 10.0;
      t.RateX = t.RateXEnd = t.RateY = t.RateYEnd = 1e9;
    }
    const auto m = review::MeasureTrackStack(s.frame, t);
    ASSERT_TRUE(m.has_value()) << c.name;
    EXPECT_EQ(NearBlobFlux((*m)[0].flux), c.found) << c.name << " " << (*m)[0].flux;
    if (!c.found) continue;
    for (const review::TrackCsvMeasurement& one : *m)
      EXPECT_TRUE(NearBlobFlux(one.flux)) << c.name << " " << one.flux;
    // Larger apertures take in more sky noise.
    EXPECT_GT((*m)[0].snr, (*m)[1].snr) << c.name;
    EXPECT_GT((*m)[1].snr, (*m)[2].snr) << c.name;
    EXPECT_GT((*m)[2].snr, 0.0) << c.name;
  }
}

TEST(TrackCsvExportTest, MeasuredFieldsAreWrittenWithTwoDecimalsAndWholeFlux) {
  FrameOnTestSet s(7, 96, 96, Blob);
  review::TrackCsvJob job;
  job.hasFirstFrame = true;
  job.stackFrame = s.frame.Clone();
  TrackRecord t = Track(42, 45, 1.0, 2.0, 3.0, 4);
  t.RateX = t.RateXEnd = 5.0;
  t.RateY = t.RateYEnd = 10.0;
  const std::string line = review::TrackCsvLine({t, {}}, 0, job, {false, true});
  const auto m = review::MeasureTrackStack(s.frame, t);
  ASSERT_TRUE(m.has_value());
  char expected[256];
  std::snprintf(expected, sizeof expected,
                "1,1.000000,2.000000,,,,42,45,3.000000,4,%.2f,%.0f,%.2f,%.0f,%.2f,%.0f",
                (*m)[0].snr, (*m)[0].flux, (*m)[1].snr, (*m)[1].flux, (*m)[2].snr, (*m)[2].flux);
  EXPECT_EQ(line, expected);
}

}  // namespace
