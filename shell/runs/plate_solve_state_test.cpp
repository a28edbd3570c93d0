/*
 * Tests of the plate-solve record that the main dialog creates on first request and then keeps.
 * They check its starting values, the two ways an abort can reach it, and the messages a solve
 * sends to the main window. The last two run a real thread on the record: one lets the destructor
 * end it, the other calls StopRun while the thread is still sending lines.
 */
#include "astrometry/plate_solve_state.h"

#include <gtest/gtest.h>

#include "improc/progress_log.h"
#include "shell/runs/recording_main_window.h"
#include "shell/skyloom_dlg.h"

namespace {

TEST(PlateSolveState, OneRecordWithItsInitialValuesForTheProgramsLife) {
  CSkyloomDlg main;
  EXPECT_FALSE(main.plateSolveState);
  PlateSolveState& state = main.EnsurePlateSolveState();
  EXPECT_EQ(state.owner, &main);
  EXPECT_FALSE(state.solveAll);
  EXPECT_FALSE(state.abortRequested);
  EXPECT_FALSE(state.solved);
  EXPECT_FALSE(state.busy);
  EXPECT_EQ(state.runThreadId, 0u);
  EXPECT_FALSE(state.runThread.joinable());
  EXPECT_EQ(state.downsample, -1);
  EXPECT_EQ(state.extractMode, -1);
  EXPECT_EQ(state.expectedRA, 0.0);
  EXPECT_EQ(state.expectedDec, 0.0);
  EXPECT_EQ(state.searchRadius, 0.0);
  EXPECT_FALSE(state.hasExpected);
  EXPECT_TRUE(state.useExpected);
  EXPECT_EQ(state.scaleLower, -1.0);
  EXPECT_EQ(state.scaleUpper, -1.0);
  EXPECT_EQ(state.refImageChoice, 0);

  // Changed values must survive the second call, which proves that it returns the existing record
  // and does not reset it.
  state.busy = true;
  state.downsample = 4;
  PlateSolveState& again = main.EnsurePlateSolveState();
  EXPECT_EQ(&again, &state);
  EXPECT_TRUE(again.busy);
  EXPECT_EQ(again.downsample, 4);
}

TEST(PlateSolveState, AbortFromTheWindowOrFromExpressMode) {
  PlateSolveState state(nullptr);
  bool expressAbort = false;
  const struct {
    // With watching false no express callback is installed, so express set to true must not count
    // as an abort; the window's own flag counts either way.
    bool express, window, watching, aborted;
  } cases[] = {{false, false, true, false}, {true, false, true, true},
               {false, true, true, true},   {true, true, true, true},
               {true, false, false, false}, {false, true, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.express << c.window << c.watching);
    expressAbort = c.express;
    state.abortRequested = c.window;
    // Cleared in each round so that a callback from the previous case cannot leak into one that
    // watches nothing.
    state.expressModeAborted = nullptr;
    if (c.watching) state.expressModeAborted = [&] { return expressAbort; };
    EXPECT_EQ(state.IsAbortRequested(), c.aborted);
  }
}

TEST(PlateSolveState, LogLinesEndOfRunAndCloseReachTheMainDialog) {
  CSkyloomDlg main;
  RecordingMainWindow window(main);
  SendPlateSolveLog(main, "Identifying reference image...");
  SendPlateSolveRunFinished(main);
  SendClosePlateSolveProgress(main);
  // A log line arrives as kind 0, the end of the run as 5 and the close request as 7. Only the
  // first carries text, hence three kinds but one line.
  EXPECT_EQ(window.plateSolveKinds, (std::vector<int>{0, 5, 7}));
  EXPECT_EQ(window.plateSolveLines, (std::vector<std::string>{"Identifying reference image..."}));
}

TEST(PlateSolveState, DestroyingTheRecordWaitsForItsRunThread) {
  std::atomic<bool> ran{false};
  {
    PlateSolveState state(nullptr);
    state.runThread = std::thread([&] {
      while (!state.abortRequested) std::this_thread::yield();
      // Set only after the abort was seen, so finding it true after the scope proves that the
      // destructor waited for the thread. A std::thread destroyed while still joinable would
      // terminate the program.
      ran = true;
    });
    state.abortRequested = true;
  }
  EXPECT_TRUE(ran);
}

// The run sends its lines to the main thread; stopping it from there must keep serving them.
TEST(PlateSolveState, StoppingARunThatSendsLinesEndsIt) {
  CSkyloomDlg main;
  RecordingMainWindow window(main);
  PlateSolveState& state = main.EnsurePlateSolveState();
  state.threadRunning = true;
  state.runThread = std::thread([&] {
    while (!state.abortRequested) SendPlateSolveLog(main, "Waiting for the queue...");
    SendPlateSolveLog(main, "Aborted");
    state.threadRunning = false;
  });
  // Waits until one line has arrived, so the stop hits a run that is known to be sending.
  platform::WaitUntil([&] { return !window.plateSolveLines.empty(); });
  state.StopRun();
  EXPECT_FALSE(state.runThread.joinable());
  EXPECT_EQ(window.plateSolveLines.back(), "Aborted");
}

}  // namespace
