#include "satellites/propagation_times.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "tests/run_ports_double.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace {

struct DatasetProbe {
  std::vector<std::string> logs, boxes;
  DatasetTimeSource Source(bool observatory, std::vector<double> times) {
    DatasetTimeSource s;
    s.observatoryActive = observatory;
    s.imageTimes = [times] { return times; };
    s.log = [this](std::string text) { logs.push_back(std::move(text)); };
    s.errorBox = [this](std::string_view text) { boxes.emplace_back(text); };
    return s;
  }
};

TEST(PropagationTimesTest, DatasetTimesAndTheirRefusals) {
  const struct {
    const char* what;
    bool observatory;
    std::size_t images;
    const char* log;
    const char* box;
  } cases[] = {
      {"no observatory", false, 3, "Please specify observatory settings.", nullptr},
      {"too many images", true, 2001, nullptr,
       "Cannot propagate more than 2000 dates (have 2001 images)"},
      {"no image", true, 0, nullptr, "Please add at least one image to the dataset."},
      {"the most images", true, 2000, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DatasetProbe probe;
    std::vector<double> times(c.images);
    for (std::size_t i = 0; i < times.size(); ++i) times[i] = 1.7e9 + 10.5 * i;
    ArtSatRequest request;
    const bool ok = CollectDatasetTimes(request, probe.Source(c.observatory, times));
    EXPECT_EQ(ok, !c.log && !c.box);
    EXPECT_EQ(probe.logs, c.log ? std::vector<std::string>{c.log} : std::vector<std::string>{});
    EXPECT_EQ(probe.boxes, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    EXPECT_EQ(request.times, ok ? times : std::vector<double>{});
  }
}

TEST(PropagationTimesTest, DatasetTimesOfTheMainDialogAreMidExposure) {
  varnu::test::RunPortsDouble main;
  FakeImageSet images;
  images.entries = {{"a.fits", 10, 10, 1.7e9, 30.0}, {"b.fits", 10, 10, 1.7e9 + 60, 10.0}};
  main.activeObservatoryFlag = true;
  main.observatory.timing.dateObsReference = 0;  // header times mark the start
  const DatasetTimeSource source = MainDatasetTimeSource(main, main, main);
  EXPECT_TRUE(source.observatoryActive);
  EXPECT_TRUE(source.imageTimes().empty());  // no image set
  main.imageSet = &images;
  EXPECT_EQ(source.imageTimes(), (std::vector<double>{1.7e9 + 15, 1.7e9 + 65}));
  main.observatory.timing.dateObsReference = 2;  // the end
  EXPECT_EQ(source.imageTimes(), (std::vector<double>{1.7e9 - 15, 1.7e9 + 55}));

  // A set of 2001 images is refused with a box of its own.
  varnu::test::MessageBoxRecorder boxes;
  images.entries.resize(2001, images.entries[0]);
  ArtSatRequest request;
  EXPECT_FALSE(CollectDatasetTimes(request, source));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Cannot propagate more than 2000 dates (have 2001 images)");
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  EXPECT_TRUE(request.times.empty());
  images.entries.resize(2000);
  EXPECT_TRUE(CollectDatasetTimes(request, source));
  EXPECT_EQ(request.times.size(), 2000u);
  main.imageSet = nullptr;
}

TEST(PropagationTimesTest, PlannerTimes) {
  PlannerTimeInputs range;
  range.start = 0;
  range.stop = 600;
  range.stepCode = 104;
  EXPECT_EQ(PlannerRunTimes(range), (std::vector<double>{0, 600, 1200}));

  const struct {
    int code, plannerMinutes;
    double seconds;
  } steps[] = {{100, 10, 600}, {101, 60, 1},   {102, 1, 5},    {103, 1, 60},
               {104, 1, 600},  {105, 1, 3600}, {99, 60, 3600}, {100, 0, 0}};
  for (const auto& s : steps)
    EXPECT_EQ(PropagatorStepSeconds(s.code, s.plannerMinutes), s.seconds) << s.code;

  PlannerTimeInputs longRange;
  longRange.start = 1.7e9;
  longRange.stop = 1.7e9 + 86400 * 3;
  longRange.stepCode = 103;
  const std::vector<double> capped = PlannerRunTimes(longRange);
  ASSERT_EQ(capped.size(), 1441u);
  EXPECT_EQ(capped.back(), 1.7e9 + 1440 * 60);
  longRange.stepCode = 100;  // the planner's choice gave no step: the cap still ends the run
  EXPECT_EQ(PlannerRunTimes(longRange).size(), 1441u);

  PlannerTimeInputs follow = range;
  follow.fastFollow = true;
  follow.now = 1.7e9 + 0.75;
  const std::vector<double> ten = PlannerRunTimes(follow);
  ASSERT_EQ(ten.size(), 602u);
  for (std::size_t i = 0; i < ten.size(); ++i) ASSERT_EQ(ten[i], 1.7e9 + i) << i;

  const std::vector<double> rows = {5.0, 3.0, 9.0};
  follow.fixedTimes = rows;
  EXPECT_EQ(PlannerRunTimes(follow), rows);
}

TEST(PropagationTimesTest, RequestTimeFromThePlot) {
  const struct {
    const char* what;
    std::optional<PlotStartParameters> plot;
    double expected;  // 0: now
  } cases[] = {
      {"no plot", std::nullopt, 0},
      {"the plot's start", PlotStartParameters{"2024-01-02 03:04:05", false}, 1704164645},
      {"the plot follows the clock", PlotStartParameters{"2024-01-02 03:04:05", true}, 0},
      {"a start that does not parse", PlotStartParameters{"2024-01-02", false}, 0},
      {"not a date", PlotStartParameters{"yyyy-mm-dd hh:mm:ss", false}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ArtSatRequest request;
    request.times = {1.0, 2.0};
    const double before = static_cast<double>(std::time(nullptr));
    SetRequestTimeFromPlot(request, [&c] { return c.plot; });
    ASSERT_EQ(request.times.size(), 1u);
    if (c.expected != 0) {
      EXPECT_EQ(request.times[0], c.expected);
    } else {
      EXPECT_GE(request.times[0], before);
      EXPECT_LE(request.times[0], before + 2);
    }
  }
}

}  // namespace
