#pragma once
// The program's main window with its image viewer open on generated frames, for the viewer's
// tool windows that the main window keeps.

#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "shell/ui/test_program.h"
#include "tests/test_paths.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace varnu::test {

// A picture of a window in screenshots/ beside the test program.
inline void SaveScreenshot(const platform::ui::CWnd& window, const std::string& name) {
  const std::string folder = BinDir() + "/screenshots";
  std::filesystem::create_directories(folder);
  window.GetWidget()->grab().save(QString::fromStdString(folder + "/" + name + ".png"));
}

struct ProgramViewer {
  LoadedSet set;
  Program program;
  CImgViewerDlg* viewer = nullptr;

  // Two 64 x 64 frames of a ramp, or frames of the caller's pixels.
  ProgramViewer() : set(false) { Open(); }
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
