/*
 * Covers the schedule table, the decision whether an update is due, and the check as a real
 * database load runs it. A fake host records the calls it receives, so the cases can compare both
 * which steps ran and their order. The first two tests use fixed values; the last saves settings
 * and starts a load, so it depends on the system clock.
 */
#include "orbits/element_update_schedule.h"

#include <gtest/gtest.h>

#include "orbits/mpcorb.h"
#include "tests/test_support.h"

#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::int64_t kHour = 3600;

TEST(ElementUpdateScheduleTest, IndexGivesNameAndInterval) {
  const struct {
    std::int32_t index;
    const char* name;
    std::int64_t seconds;  // 0: none
  } cases[] = {{0, "Never", 0},
               {1, "4 hours", 14400},
               {2, "8 hours", 28800},
               {3, "12 hours", 43200},
               {4, "24 hours", 86400},
               {5, "48 hours", 172800},
               {6, "72 hours", 259200},
               {7, "", 0},
               {-1, "", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(UpdateScheduleName(c.index), c.name);
    // An absent interval is compared as 0, which no valid index returns as its interval.
    EXPECT_EQ(UpdateIntervalSeconds(c.index).value_or(0), c.seconds);
  }
}

// Records the calls of the check in order.
class FakeHost : public AutoUpdateHost {
 public:
  // The first flag is the window's state at the start, the second its state after a request to
  // open it.
  FakeHost(bool open, bool opens) : open_(open), opens_(opens) {}
  bool DatabaseWindowOpen() override { return open_; }
  void OpenDatabaseWindow() override {
    calls.push_back("open");
    // With opens_ false the window stays closed, which lets a case follow the path where the check
    // gives up.
    open_ = opens_;
  }
  void Log(std::string text) override { calls.push_back("log " + text); }
  void UpdateComets() override { calls.push_back("comets"); }
  void UpdateAsteroids() override { calls.push_back("asteroids"); }
  std::vector<std::string> calls;

 private:
  bool open_, opens_;
};

TEST(ElementUpdateScheduleTest, OlderDownloadDecidesAndTheUpdateRunsCometsFirst) {
  const std::vector<std::string> ran{"log Starting automatic update.", "comets", "asteroids"};
  const std::vector<std::string> none;
  // The cases around the limit use a 24 hour schedule: an age of 86400 seconds is due, 86399 is
  // not. In the mixed cases one file is 5 hours old and the other 1 hour, and on a 4 hour schedule
  // either order must start the update.
  const struct {
    const char* name;
    std::int32_t schedule;
    std::int64_t asteroidAgo, cometAgo;  // -1: never downloaded (time 0)
    bool reparse, windowOpen, windowOpens;
    std::vector<std::string> calls;
  } cases[] = {
      {"never downloaded, 4 hours", 1, -1, -1, false, true, true, ran},
      {"older of the two counts", 1, 5 * kHour, 1 * kHour, false, true, true, ran},
      {"comet file older", 1, 1 * kHour, 5 * kHour, false, true, true, ran},
      {"both fresh", 1, 3 * kHour, 1 * kHour, false, true, true, none},
      {"exactly one interval", 4, 24 * kHour, 24 * kHour, false, true, true, ran},
      {"one second short", 4, 24 * kHour - 1, 2 * kHour, false, true, true, none},
      {"72 hours not yet", 6, 71 * kHour, 71 * kHour, false, true, true, none},
      {"Never", 0, -1, -1, false, true, true, none},
      {"unknown schedule", 9, -1, -1, false, true, true, none},
      {"reparse asked for", 1, -1, -1, true, true, true, none},
      {"window opened first",
       1,
       -1,
       -1,
       false,
       false,
       true,
       {"open", "log Starting automatic update.", "comets", "asteroids"}},
      {"window stays closed", 1, -1, -1, false, false, false, {"open"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KnownObjectSettings settings;
    settings.updateSchedule = c.schedule;
    // Time 0 makes the age equal to kNow, far beyond the longest interval of 259200 seconds.
    settings.lastAsteroidDownload = c.asteroidAgo < 0 ? 0 : kNow - c.asteroidAgo;
    settings.lastCometDownload = c.cometAgo < 0 ? 0 : kNow - c.cometAgo;
    FakeHost host(c.windowOpen, c.windowOpens);
    const bool ran_ = CheckAutoUpdate(c.reparse, settings, kNow, host);
    EXPECT_EQ(host.calls, c.calls);
    // A full run makes three calls, or four when the window had to be opened first. A window that
    // stays closed leaves one call, which is not four, so false is expected.
    EXPECT_EQ(ran_, c.calls.size() == ran.size() + (c.windowOpen ? 0 : 1));
  }
}

// Reports no window and never cancels, so the load runs through without a user interface.
class NoProgress : public ElementLoadProgress {
 public:
  bool Exists() const override { return false; }
  void ShowPercent(int) override {}
  bool CancelRequested() const override { return false; }
};

// The saved settings decide at each load, before the files are read.
TEST(ElementUpdateScheduleTest, SavedScheduleStartsTheUpdateAtTheNextLoad) {
  // CheckAutoUpdateNow reads the clock itself, so kNow cannot serve here. The few seconds a case
  // takes are far below the 14400 of the schedule used.
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  const struct {
    const char* name;
    std::int32_t schedule;
    std::int64_t asteroid, comet;
    bool reparse, updates;
  } cases[] = {
      {"never downloaded, 4 hours", 1, 0, 0, false, true},
      {"never downloaded, Never", 0, 0, 0, false, false},
      {"downloaded just now", 1, now, now, false, false},
      {"reparse load", 1, 0, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    varnu::test::ScopedDataDir data;
    KnownObjectSettings settings;
    // Fills every setting first; the three that matter to the check are then overwritten.
    SetDefaultKnownObjectSettings(settings);
    settings.updateSchedule = c.schedule;
    settings.lastAsteroidDownload = c.asteroid;
    settings.lastCometDownload = c.comet;
    ASSERT_TRUE(SaveKnownObjectSettings(settings));

    // The window is already open, so a due update makes exactly three calls: log, comets,
    // asteroids.
    FakeHost host(true, true);
    NoProgress progress;
    // The steps must exist before the database, yet the check asks the database for its flag. The
    // lambda captures this pointer by reference and sees the address assigned after construction,
    // which has to happen before StartLoad.
    const MPCORB* database = nullptr;
    ElementLoadSteps steps;
    steps.checkAutoUpdate = [&] { CheckAutoUpdateNow(database->reparse(), host); };
    MPCORB db({}, progress, steps);
    database = &db;
    ASSERT_TRUE(db.StartLoad(c.reparse));
    // The load thread writes to host.calls, so the test reads it only after the load has ended.
    db.WaitForLoad();
    EXPECT_EQ(host.calls.size(), c.updates ? 3u : 0u);
  }
}

}  // namespace
