#include "satellites/propagation_threads.h"

#include <gtest/gtest.h>

#include <fstream>

#include "satellites/tle_test_lines.h"
#include "tests/test_support.h"

namespace {

TEST(PropagationThreadsTest, EphemerisRunDeliversBeforeItFrees) {
  for (const bool observatory : {true, false}) {
    SCOPED_TRACE(observatory);
    varnu::test::TempDir dir;
    PropagationContext context;
    context.requestPath = (dir.path() / "tle_propagator.txt").string();
    std::ofstream(context.requestPath) << "ISS\n"
                                       << sat_test::Line1({}) << "\n"
                                       << sat_test::Line2({}) << "\n";
    if (observatory) context.observatory = Observatory{};
    std::vector<std::string> events;
    context.log = [&events](std::string text) { events.push_back("log " + text); };
    auto request = std::make_unique<ArtSatRequest>();
    request->times = {1704110400.0, 1704110460.0};
    EphemerisRunHooks hooks;
    hooks.deliver = [&events](ArtSatRequest& r) {
      events.push_back("deliver " + std::to_string(r.results.size()) + " " +
                       std::to_string(r.results.empty() ? 0 : r.results[0].ephemeris.size()));
    };
    hooks.finished = [&events] { events.push_back("finished"); };
    EphemerisPropagationThread(std::move(request), context, hooks);
    const std::vector<std::string> expected =
        observatory ? std::vector<std::string>{"deliver 1 2", "finished"}
                    : std::vector<std::string>{
                          "log Please specify Observatory information\r\nSettings->Observatory",
                          "deliver 0 0", "finished"};
    EXPECT_EQ(events, expected);
  }
}

TEST(PropagationThreadsTest, RefreshAppliesOnlyWhatTheServiceAnswered) {
  for (const bool answered : {true, false}) {
    SCOPED_TRACE(answered);
    std::vector<std::string> events;
    TleRefreshHooks hooks;
    hooks.log = [&events](std::string text) { events.push_back(text); };
    hooks.compute = [&events, answered](ArtSatRequest& r) {
      events.push_back("compute kind " + std::to_string(r.kind));
      r.results.emplace_back();
      return answered;
    };
    hooks.deliver = [&events](ArtSatRequest& r) {
      events.push_back("deliver " + std::to_string(r.results.size()));
    };
    hooks.finished = [&events] { events.push_back("finished"); };
    hooks.ended = [&events] { events.push_back("ended"); };
    auto request = std::make_unique<ArtSatRequest>();
    request->kind = kArtSatKindTleRefresh;
    TleRefreshThread(std::move(request), hooks);
    std::vector<std::string> expected = {"Refreshing TLE...", "compute kind 105"};
    if (answered) expected.insert(expected.end(), {"TLE refresh complete.", "deliver 1"});
    expected.insert(expected.end(), {"finished", "ended"});
    EXPECT_EQ(events, expected);
  }
}

}  // namespace
