#pragma once
// The program's main window with its image viewer open on generated frames, for the viewer's
// tool windows that the main window keeps.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shell/ui/test_program.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace varnu::test {

struct ProgramViewer {
  LoadedSet set;
  Program program;
  CImgViewerDlg* viewer = nullptr;

  // Two 64 x 64 frames of a ramp, or frames of the caller's pixels.
  ProgramViewer() : set(false) { Open(); }
  // The two frames with a plate solution.
  explicit ProgramViewer(bool plateSolved) : set(plateSolved) { Open(); }
  ProgramViewer(const std::vector<std::uint16_t>& pixels, int side) : set(pixels, side) { Open(); }
  ~ProgramViewer() {
    program.window.CloseImageViewer();
    program.main.runFrames.clear();
  }
  std::vector<std::uint32_t> ViewPixels() const {
    const auto view = viewer->View().ViewPixels();
    return {view.begin(), view.end()};
  }

 private:
  void Open() {
    program.main.runFrames = std::move(set.main.runFrames);
    viewer = program.window.OpenImageViewer();
    EXPECT_NE(viewer, nullptr);
  }
};

}  // namespace varnu::test
