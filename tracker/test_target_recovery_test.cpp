/*
 * Checks the recovery shares, the false-alarm text and the two commands that put them in message
 * boxes. Frames builds a first and a last frame in memory with the tracks on the first one, and
 * both OneStillTarget and WriteOneTargetSettings place a single target at 500, 400, so a track's
 * distance can be read off its case. EvaluateRecovery takes its settings as an argument, while
 * EvaluateInjection loads them from the data folder, so its test also needs a folder and a file.
 * The box tests create a recorder before they run the command.
 */
#include "tracker/test_target_recovery.h"

#include <gtest/gtest.h>

#include "tests/simple_plate.h"

#include "foundation/paths.h"
#include "imagemodel/img_frame.h"
#include "tests/test_support.h"

namespace {

// Class 4 counts as high, 3 as med, 2 as low, and 0 and 1 as none.
struct Track {
  int x, y;
  std::int32_t confidenceClass;
};

// A first and a last frame of 1000 x 800, span seconds apart, the first plate-solved.
std::vector<std::unique_ptr<ImgFrame>> Frames(std::vector<Track> tracks, bool solved = true,
                                              double span = 600.0) {
  std::vector<std::unique_ptr<ImgFrame>> frames;
  // With the default span the times are 1000 and 1600, so the first frame lies 300 s before the
  // middle time at which the grid is placed. A span of 0 puts both frames at that time.
  for (double time : {1000.0, 1000.0 + span}) {
    frames.push_back(std::make_unique<ImgFrame>());
    frames.back()->SetSize(1000, 800);
    frames.back()->SetObsTime(time);
  }
  frames.front()->SetPlateSolutionValid(solved);
  for (const Track& t : tracks) {
    TrackRecord r;
    r.X = t.x;
    r.Y = t.y;
    r.confidenceClass = t.confidenceClass;
    frames.front()->tracks.push_back(r);
  }
  return frames;
}

// 1 arcsecond per pixel, north up (+y) and east left (-x).
void SolveNorthUp(ImgFrame& frame) {
  frame.plateSolution() = varnu::test::SimplePlate(500.0, 400.0, 10.0, 20.0);
  frame.UpdatePlateGeometry();
}

// One target at the image centre; no movement, so it is expected there at every time.
TestTargetSettings OneStillTarget() {
  // The defaults are a moving 10 x 10 grid, so both the counts and the movement have to be
  // overridden. With one target the spacing drops out of GridOrigin, which then gives the centre
  // of the 1000 x 800 frame, 500, 400.
  TestTargetSettings s;
  s.NumX = s.NumY = 1;
  s.UsePixelMovement = 1;
  s.PixelsX = s.PixelsY = 0;
  return s;
}

// The order must match the shares columns of the case tables: high, med, low, none, not found.
std::vector<double> Shares(const review::RecoveryShares& r) {
  return {r.high, r.med, r.low, r.none, r.notFound};
}

TEST(TestTargetRecoveryTest, TargetsAreCountedByTheClassOfTheNearestTrack) {
  TestTargetSettings moving = OneStillTarget();
  // 100 px right and 60 px up over 600 s: on the first frame the target is 50 px left of and
  // 30 px below where it is at the middle time.
  moving.PixelsX = 100;
  moving.PixelsY = -60;
  // 60 arcseconds per minute: 1 px per second, 300 px before the middle time on the first frame.
  TestTargetSettings east = OneStillTarget(), north = OneStillTarget();
  // With pixel movement off, Speed and PA decide the path. East is -x on this plate, so 300 s
  // before the middle time the eastbound target is still at x 800; north is +y, so the northbound
  // one is at y 100.
  east.UsePixelMovement = north.UsePixelMovement = 0;
  east.Speed = north.Speed = 60.0;
  east.PA = 90.0;
  north.PA = 0.0;
  TestTargetSettings pair = OneStillTarget();
  pair.NumX = 2;
  pair.SpacingX = 4;  // targets at x 498 and 502
  // The limit itself counts as found: 503, 404 is exactly 5.0 px from the target, while 496, 396
  // is 5.66 px away and misses. The nearest track decides, not the best class: 501, 401 at 1.41 px
  // beats 500, 403 at 3 px. A track may serve several targets: 500, 400 is 2 px from both of the
  // pair, whereas 504, 400 is 2 px from one and 6 px from the other, which gives 50 and 50.
  const struct {
    const char* name;
    TestTargetSettings settings;
    std::vector<Track> tracks;
    std::vector<double> shares;  // high, med, low, none, not found
    double span = 600.0;
  } cases[] = {
      {"5.0 px away", OneStillTarget(), {{503, 404, 4}}, {100, 0, 0, 0, 0}, 0.0},
      {"just under 5.0 px away", OneStillTarget(), {{497, 396, 4}}, {100, 0, 0, 0, 0}},
      {"5.66 px away", OneStillTarget(), {{496, 396, 4}}, {0, 0, 0, 0, 100}},
      {"class 0 is no confidence", OneStillTarget(), {{500, 400, 0}}, {0, 0, 0, 100, 0}},
      {"class 1", OneStillTarget(), {{500, 400, 1}}, {0, 0, 0, 100, 0}},
      {"unknown class", OneStillTarget(), {{500, 400, 7}}, {0, 0, 0, 0, 100}},
      {"no tracks", OneStillTarget(), {}, {0, 0, 0, 0, 100}},
      {"nearest wins", OneStillTarget(), {{500, 403, 2}, {501, 401, 3}}, {0, 100, 0, 0, 0}},
      {"first of equals", OneStillTarget(), {{501, 400, 2}, {499, 400, 4}}, {0, 0, 100, 0, 0}, 0.0},
      {"moving target", moving, {{450, 430, 3}}, {0, 100, 0, 0, 0}},
      {"moving target at its middle place", moving, {{500, 400, 3}}, {0, 0, 0, 0, 100}},
      {"moving east", east, {{800, 400, 4}}, {100, 0, 0, 0, 0}},
      {"moving north", north, {{500, 100, 2}}, {0, 0, 100, 0, 0}},
      {"one track for two targets", pair, {{500, 400, 4}}, {100, 0, 0, 0, 0}},
      {"half the grid", pair, {{504, 400, 2}}, {0, 0, 50, 0, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    const auto frames = Frames(c.tracks, true, c.span);
    SolveNorthUp(*frames.front());
    // Exact comparison of doubles works here because the expected shares are just 0, 50 and 100.
    EXPECT_EQ(Shares(review::EvaluateRecovery(frames, c.settings,
                                              [&](std::string_view t) { log.emplace_back(t); })),
              c.shares);
    // A successful evaluation must stay silent in the progress log.
    EXPECT_TRUE(log.empty());
  }
}

TEST(TestTargetRecoveryTest, UnusableSetsGiveZerosAndTheirLogLine) {
  auto noLast = Frames({{500, 400, 4}});
  // The slot stays in the vector and only its pointer becomes null, so the set still has two
  // entries.
  noLast.back().reset();
  auto empty = Frames({});
  empty.clear();
  // Frames are held by unique_ptr and cannot be copied, hence the sets changed beforehand are
  // moved into the table. An empty set gives zeros without a log line; the other two add one line
  // each.
  const struct {
    const char* name;
    std::vector<std::unique_ptr<ImgFrame>> frames;
    std::vector<std::string> log;
  } cases[] = {
      {"no frames", std::move(empty), {}},
      {"last frame missing", std::move(noLast), {"TestTarget: [failed] Last image is NULL"}},
      {"not plate-solved",
       Frames({{500, 400, 4}}, false),
       {"TestTarget: [failed] First image lacks WCS information; please plate solve it."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    EXPECT_EQ(Shares(review::EvaluateRecovery(c.frames, OneStillTarget(),
                                              [&](std::string_view t) { log.emplace_back(t); })),
              (std::vector<double>{0, 0, 0, 0, 0}));
    EXPECT_EQ(log, c.log);
  }
}

// The settings file as the settings window writes it: one target, no movement.
void WriteOneTargetSettings() {
  // The buffer is 4 + 136 bytes, and the field offsets count from the end of the version word: 24
  // is NumX, 28 is NumY and 72 is UsePixelMovement. Zeros elsewhere mean no offset and no pixel
  // movement.
  std::vector<unsigned char> file(4 + kTestTargetSettingsBytes, 0);
  varnu::test::Put<std::int32_t>(file, 0, kTestTargetSettingsVersion);
  varnu::test::Put<std::int32_t>(file, 4 + 24, 1);
  varnu::test::Put<std::int32_t>(file, 4 + 28, 1);
  varnu::test::Put<std::int32_t>(file, 4 + 72, 1);
  varnu::test::WriteFileBytes(DataFolderFile("/test_target_conf.dat"), file);
}

TEST(TestTargetRecoveryTest, EvaluateInjectionBoxes) {
  auto placeholder = Frames({});
  placeholder.front()->placeholder = true;
  // The found case never calls SolveNorthUp: the solved flag set by Frames is enough while the
  // movement is given in pixels.
  const struct {
    const char* name;
    std::vector<std::unique_ptr<ImgFrame>> frames;
    bool settingsFile;
    std::string text, caption;
  } cases[] = {
      {"no frames", {}, true, "EvaluateInjection: First image is unavailable", "Error"},
      {"placeholder", std::move(placeholder), true,
       "EvaluateInjection: Test target analysis only available with FITS images", "Error"},
      {"no settings", Frames({}), false,
       "Test target settings have not been configured\r\nAction->Inject Test Targets", "Error"},
      {"found", Frames({{500, 400, 3}}), true,
       "high confidence=0.0%\r\n med confidence=100.0%\r\n low confidence=0.0%\r\n"
       "  no confidence=0.0%\r\n      not found=0.0%\r\n",
       "Info"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own data folder, since the case without settings follows two that write
    // the file.
    varnu::test::ScopedDataDir data;
    varnu::test::MessageBoxRecorder boxes;
    if (c.settingsFile) WriteOneTargetSettings();
    review::EvaluateInjection(c.frames, {9}, [](std::string_view) {});
    // This has to be an ASSERT, because the lines below index the first box.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, c.text);
    EXPECT_EQ(boxes.boxes()[0].caption, c.caption);
    EXPECT_EQ(boxes.boxes()[0].owner, platform::WindowHandle{9});
  }
}

TEST(TestTargetRecoveryTest, FalseAlarmRatesPerMillionStackPixels) {
  TrackFileMetadata metadata;
  // The search covers 5000 x 1000 x 1000 = 5e9 stack pixels, or 5000 million, so ten tracks make
  // 10 / 5000 = 0.002 per million.
  metadata.numVectors = 5000;
  metadata.imageWidth = metadata.imageHeight = 1000;
  const std::vector<TrackRecord> tenHigh(10, [] {
    TrackRecord t;
    t.confidenceClass = 4;
    return t;
  }());
  const std::string report = review::FalseAlarmReport(tenHigh, metadata);
  EXPECT_NE(report.find("Total false=10 (assumes all tracks are false)\r\n"), std::string::npos);
  EXPECT_NE(report.find("False rate conf high=0.002 false per 1e6 stack-px\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("Pct false conf high=100.00%\r\n"), std::string::npos);

  // Classes 0 and 1 are no confidence; another class counts only in the total.
  std::vector<TrackRecord> mixed(8);
  const std::int32_t classes[] = {0, 1, 2, 3, 3, 4, 9, 4};
  for (std::size_t i = 0; i < mixed.size(); ++i) mixed[i].confidenceClass = classes[i];
  // Now 1 x 1000 x 500 is half a million stack pixels, so two tracks of a class give a rate of
  // 4.000 and one gives 2.000. Percentages are taken of all 8 tracks; the one of class 9 has no
  // line of its own, so the four add up to 87.5.
  metadata.numVectors = 1;
  metadata.imageWidth = 1000;
  metadata.imageHeight = 500;
  EXPECT_EQ(review::FalseAlarmReport(mixed, metadata),
            "Total false=8 (assumes all tracks are false)\r\n"
            "False rate conf high=4.000 false per 1e6 stack-px\r\n"
            "False rate conf med=4.000 false per 1e6 stack-px\r\n"
            "False rate conf low=2.000 false per 1e6 stack-px\r\n"
            "False rate conf none=4.000 false per 1e6 stack-px\r\n"
            "Pct false conf high=25.00%\r\nPct false conf med=25.00%\r\n"
            "Pct false conf low=12.50%\r\nPct false conf none=25.00%\r\n");

  // With no vectors there are no stack pixels to divide by, and the rate must print as 0.000.
  metadata.numVectors = 0;
  EXPECT_NE(review::FalseAlarmReport({}, metadata).find("False rate conf high=0.000 false"),
            std::string::npos);
}

TEST(TestTargetRecoveryTest, EvaluatePfaBoxes) {
  TrackFileMetadata metadata;
  metadata.numVectors = 5000;
  metadata.imageWidth = metadata.imageHeight = 1000;
  ImgFrame first, placeholder;
  first.tracks.resize(10);
  for (TrackRecord& t : first.tracks) t.confidenceClass = 4;
  placeholder.placeholder = true;
  // A missing first frame ends the command without a box, unlike missing metadata or a
  // placeholder, which report an error. The report case takes its expected text from
  // FalseAlarmReport, so it checks the box and not the figures.
  const struct {
    const char* name;
    std::optional<TrackFileMetadata> metadata;
    const ImgFrame* first;
    std::string text, caption;  // no box when the text is empty
  } cases[] = {
      {"no metadata", std::nullopt, &first,
       "EvaluatePfa: No track file metadata exists for this track file", "Error"},
      {"no first frame", metadata, nullptr, "", ""},
      {"placeholder", metadata, &placeholder,
       "EvaluatePfa: This feature requires the FITS images to be loaded", "Error"},
      {"report", metadata, &first, review::FalseAlarmReport(first.tracks, metadata), "Info"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    varnu::test::MessageBoxRecorder boxes;
    review::EvaluatePfa(c.metadata, c.first, {9});
    ASSERT_EQ(boxes.boxes().size(), c.text.empty() ? 0u : 1u);
    if (c.text.empty()) continue;
    EXPECT_EQ(boxes.boxes()[0].text, c.text);
    EXPECT_EQ(boxes.boxes()[0].caption, c.caption);
    EXPECT_EQ(boxes.boxes()[0].owner, platform::WindowHandle{9});
  }
}

}  // namespace
