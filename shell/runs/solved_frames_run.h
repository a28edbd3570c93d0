#pragma once
// For the alignment runs' tests: the solved star fields loaded as the main dialog's run frames,
// with the run tests' main window.

#include <atomic>
#include <thread>

#include "astrometry/solved_frames_test_set.h"
#include "shell/runs/recording_main_window.h"
#include "shell/skyloom_dlg.h"

namespace varnu::test {

struct SolvedFramesRun : SolvedFramesOf<CSkyloomDlg> {
  using SolvedFramesOf::SolvedFramesOf;

  // work on a thread of its own, as on the run thread, while this thread delivers its messages.
  template <class Work>
  void OnRunThread(Work work) {
    std::atomic<bool> done{false};
    std::jthread thread([&] {
      work();
      done = true;
    });
    platform::WaitUntil([&] { return done.load(); });
    window.Flush();
  }

  RecordingMainWindow window{main};
};

}  // namespace varnu::test
