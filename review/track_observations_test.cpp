#include "review/track_observations.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "compute/compute_stack_shifts.h"
#include "imagemodel/img_frame_test_set.h"
#include "reports/create_observation.h"
#include "reports/observation_test_field.h"
#include "review/observation_panel_texts.h"

namespace {

using varnu::test::ObservationTestField;

constexpr int kFrames = 10;
constexpr double kExposure = 20.0;
constexpr double kStartX = 100.5, kY = 170.5;  // the mover on the first frame, between the stars
constexpr double kPixelsPerFrame = 2.0;        // frames are 10 s apart
constexpr double kMoverMagnitude = 13.5;

double MoverX(double frame) {
  return kStartX + kPixelsPerFrame * frame;
}

// A plate-solved field of catalog stars and a mover, one rendered frame per slot.
struct MoverSet {
  ObservationTestField field;
  std::vector<std::vector<std::uint16_t>> frames;
  std::unique_ptr<FrameOnTestSet> set;
  TrackRecord track;

  explicit MoverSet(double magnitude = kMoverMagnitude) {
    field.AddGrid(3);
    const std::vector<double> stars = field.light;
    for (int k = 0; k < kFrames; ++k) {
      field.light = stars;
      field.Draw(MoverX(k), kY, ObservationTestField::FluxOf(magnitude));
      field.Render(11 + k);
      frames.push_back(field.pixels);
    }
    constexpr int w = ObservationTestField::width, h = ObservationTestField::height;
    set = std::make_unique<FrameOnTestSet>(
        kFrames, w, h, [this](int k, int x, int y) { return frames[k][std::size_t(y) * w + x]; });
    set->frame.SetSize(w, h);
    for (FrameSlot& slot : set->frame.frameSlots()) slot.exposure = kExposure;
    track.X = static_cast<int>(kStartX);
    track.Y = static_cast<int>(kY);
    track.RateX = track.RateXEnd = 10.0 / kPixelsPerFrame;  // seconds per pixel
    track.RateY = track.RateYEnd = 1e9;
  }

  TrackObservationJob Job(int observations) {
    TrackObservationJob job;
    job.context = &field.context;
    job.catalog = &field.catalog;
    job.slots = set->frame.frameSlots();
    job.width = ObservationTestField::width;
    job.height = ObservationTestField::height;
    const auto median = set->frame.GetMedianStack();
    job.median = {median, job.width, job.height};
    job.track = &track;
    job.measureStack = TrackStampMeasure(set->frame, track, field.context, kReferenceMean);
    job.observationCount = observations;
    job.permID = "12345";
    job.provID = "2019 MX1";
    job.trkSub = "TR0042";
    return job;
  }
};

TEST(TrackObservationsTest, OneRecordPerConsecutivePart) {
  MoverSet s;
  const struct {
    int observations;
    std::vector<std::pair<int, int>> parts;
    const char* label;  // of every part
  } cases[] = {
      {3, {{0, 3}, {4, 6}, {7, 9}}, nullptr},
      {5, {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}}, "40.000s (2x20s)"},
      {10,
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}},
       "20.000s (1x20s)"},
  };
  const std::regex raText(R"(\d\d \d\d \d\d\.\d\d)");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.observations);
    TrackObservationJob job = s.Job(c.observations);
    ASSERT_TRUE(AddTrackObservations(job)) << (s.field.infos.empty() ? "" : s.field.infos.back());
    ASSERT_EQ(job.results.size(), c.parts.size());
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
      const ObsRecord& r = job.results[i];
      const auto [first, last] = c.parts[i];
      EXPECT_EQ(r.firstIndex, first);
      EXPECT_EQ(r.lastIndex, last);
      const int count = last - first + 1;
      const std::string label = ExposureLabelText(count, (r.exposureFirst + r.exposureLast) / 2);
      EXPECT_EQ(label, c.label ? c.label : (count == 3 ? "1.000m (3x20s)" : "1.333m (4x20s)"));
      const double x = MoverX((first + last) / 2.0);
      EXPECT_NEAR(r.x, x, 0.3);
      EXPECT_NEAR(r.y, kY, 0.3);
      const SkyPosition truth = ObservationTestField::Truth(x, kY);
      EXPECT_NEAR(r.ra, truth.ra, 0.5 / 3600);
      EXPECT_NEAR(r.dec, truth.dec, 0.5 / 3600);
      EXPECT_TRUE(std::regex_match(std::string(FieldText(r.raText)), raText)) << r.raText;
      EXPECT_NEAR(r.mag, kMoverMagnitude, 0.2);
      EXPECT_EQ(FieldText(r.provID), "2019 MX1");
      EXPECT_EQ(FieldText(r.trkSub), "TR0042");
      EXPECT_EQ(r.timeFirst, 10.0 * first);
      EXPECT_EQ(r.timeLast, 10.0 * last);
      EXPECT_EQ(r.motionX, 5.0);
      EXPECT_NE(r.flags & kObsAutomatic, 0);
    }
  }
}

// The brightest pixel at the target goes with each record, so that a lightcurve made from them
// can tell a saturated target.
TEST(TrackObservationsTest, EachRecordKeepsTheTargetsPeak) {
  for (const double magnitude : {kMoverMagnitude, 5.0}) {
    SCOPED_TRACE(magnitude);
    MoverSet s(magnitude);
    TrackObservationJob job = s.Job(3);
    ASSERT_TRUE(AddTrackObservations(job));
    ASSERT_EQ(job.results.size(), 3u);
    for (const ObsRecord& r : job.results) {
      if (magnitude < kMoverMagnitude) {
        EXPECT_EQ(r.peak, 65535);
      } else {
        EXPECT_GT(r.peak, ObservationTestField::sky + 100);
        EXPECT_LT(r.peak, 60000);
      }
    }
  }
}

TEST(TrackObservationsTest, AJobKeepsItsRecordsAcrossRunsAndDeliversThemAll) {
  MoverSet s;
  TrackObservationJob job = s.Job(1);
  for (int n = 1; n <= 3; ++n) {
    job.observationCount = n;
    ASSERT_TRUE(AddTrackObservations(job));
  }
  ASSERT_EQ(job.results.size(), 6u);
  EXPECT_EQ(job.results[0].known, 0);
  job.known = true;
  job.trkSub = "TR0043";
  ObsRecordList list(1);
  DeliverTrackObservations(job, list);
  ASSERT_EQ(list.size(), 7u);
  for (std::size_t i = 1; i < list.size(); ++i) {
    EXPECT_EQ(list[i].known, 1);
    EXPECT_EQ(FieldText(list[i].trkSub), "TR0043");
    EXPECT_EQ(list[i].lastIndex, job.results[i - 1].lastIndex);
  }
}

TEST(TrackObservationsTest, AFailedRunSaysWhyOnce) {
  const struct {
    const char* name;
    bool solved, catalogValid, logErrors;
    std::string text;
    bool logged;
  } cases[] = {
      {"no plate solution", false, true, false,
       GetCreateObservationErrorText(kObservationNoPlateSolution), false},
      {"logged in an automatic run", false, true, true,
       GetCreateObservationErrorText(kObservationNoPlateSolution), true},
      {"outdated catalog settings", true, false, false, kCatalogSettingsOutdated, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MoverSet s;
    TrackObservationJob job = s.Job(3);
    job.logErrors = c.logErrors;
    s.field.context.frame->solved = c.solved;
    s.field.context.catalogSettings.valid = c.catalogValid;
    EXPECT_FALSE(AddTrackObservations(job));
    EXPECT_TRUE(job.results.empty());
    const std::vector<std::string> expected = {c.text};
    EXPECT_EQ(c.logged ? s.field.logs : s.field.infos, expected);
    EXPECT_TRUE((c.logged ? s.field.infos : s.field.logs).empty());
  }
}

// Each part of a fast track is one of its hits in turn, measured on that hit's own frame.
TEST(TrackObservationsTest, FastTrackPartsTakeTheHitsInTurn) {
  MoverSet s;
  FastTrackRecord fast;
  fast.HitCount = 4;
  const std::array<int, 4> images = {0, 3, 6, 9};
  for (int k = 0; k < 4; ++k) {
    fast.HitImage[k] = images[k];
    fast.HitX[k] = static_cast<float>(MoverX(images[k]));
    fast.HitY[k] = static_cast<float>(kY);
  }
  const struct {
    int observations;
    std::vector<int> frames;
  } cases[] = {{3, {0, 3, 6}}, {6, {0, 3, 6, 9, 0, 3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.observations);
    TrackObservationJob job = s.Job(c.observations);
    job.track = nullptr;
    job.measureStack = nullptr;
    job.fastTrack = &fast;
    ASSERT_TRUE(AddTrackObservations(job)) << (s.field.infos.empty() ? "" : s.field.infos.back());
    ASSERT_EQ(job.results.size(), c.frames.size());
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      EXPECT_EQ(job.results[i].firstIndex, c.frames[i]);
      EXPECT_EQ(job.results[i].lastIndex, c.frames[i]);
      EXPECT_NEAR(job.results[i].x, MoverX(c.frames[i]), 0.3);
    }
  }
}

}  // namespace
