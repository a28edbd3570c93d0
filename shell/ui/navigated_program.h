#pragma once
// Test fixture of the main window after a run's tracks were shown: one loaded frame with the
// tracks at (12, 40) and (30, 40), as the end of a tracker run leaves them.

#include <memory>
#include <string>
#include <vector>

#include "compute/compute_device.h"
#include "imagemodel/img_frame.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

struct NavigatedProgram {
  static constexpr int kSide = 48;

  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  std::vector<std::string> paths;
  Program p;
  ComputeDevice device{nullptr};
  CTrackNavigatorDlg* navigator = nullptr;

  explicit NavigatedProgram(bool placeholder = false) {
    paths = WriteFitsFrames(dir.str(), std::vector<std::uint16_t>(kSide * kSide, 700), {1, kSide},
                            false);
    EXPECT_TRUE(device.Init(std::uint64_t(kSide) * kSide * 2, 1, kSide, kSide, true));
    ShowTracks(placeholder);
  }
  ~NavigatedProgram() { p.main.ResetProcessing(); }

  // The frame loaded anew with its two tracks, and the run's message that shows them.
  void ShowTracks(bool placeholder = false) {
    auto frame = std::make_unique<ImgFrame>();
    frame->AttachDevice(&device);
    EXPECT_EQ(frame->LoadFits(paths[0], 0), ImgFrame::kLoaded);
    frame->placeholder = placeholder;
    for (int x : {12, 30}) {
      TrackRecord t;
      t.X = x;
      t.Y = 40;
      frame->tracks.push_back(t);
    }
    p.main.runFrames.push_back(std::move(frame));
    p.main.runMode = 3;
    p.window.SendMessage(platform::MakeMessage(MSG_VIEW_TRACKS));
    navigator = p.window.TrackNavigator();
  }
};
