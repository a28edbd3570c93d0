#pragma once
// The image viewer opened offscreen on two 64 x 64 frames written as FITS files.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compute/compute_device.h"
#include "imagemodel/img_frame.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace varnu::test {

constexpr int kSide = 64;

// Frames of side x side, one after another in pixels, written as FITS files into folder and
// loaded as the run's frames on the CPU.
inline void LoadFrames(CSkyloomDlg& main, ComputeDevice& device, const std::string& folder,
                       const std::vector<std::uint16_t>& pixels, int side, bool plateSolved) {
  const int count = static_cast<int>(pixels.size() / (static_cast<std::size_t>(side) * side));
  const auto paths = WriteFitsFrames(folder, pixels, {count, side}, plateSolved);
  EXPECT_TRUE(device.Init(std::uint64_t(count) * side * side * 2, count, side, side, true));
  for (int k = 0; k < count; ++k) {
    auto frame = std::make_unique<ImgFrame>();
    frame->AttachDevice(&device);
    EXPECT_EQ(frame->LoadFits(paths[k], k), ImgFrame::kLoaded);
    if (plateSolved) {
      EXPECT_TRUE(frame->LoadPlateSolution());
    }
    main.runFrames.push_back(std::move(frame));
  }
}

// Two 64 x 64 frames of a ramp, or frames of the caller's pixels, loaded as the run's frames.
struct LoadedSet {
  ScopedDataDir data;
  varnu::test::TempDir dir;
  CSkyloomDlg main;
  ComputeDevice device{nullptr};

  explicit LoadedSet(bool plateSolved) {
    std::vector<std::uint16_t> pixels(2 * kSide * kSide);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint16_t>(i);
    LoadFrames(main, device, dir.str(), pixels, kSide, plateSolved);
  }
  LoadedSet(const std::vector<std::uint16_t>& pixels, int side) {
    LoadFrames(main, device, dir.str(), pixels, side, false);
  }
  ~LoadedSet() { main.runFrames.clear(); }
};

struct Viewer {
  LoadedSet set;
  std::unique_ptr<CImgViewerDlg> dlg;

  explicit Viewer(const ImgViewerSettings* stored = nullptr, bool plateSolved = false)
      : set(plateSolved) {
    if (stored) WriteImgViewerSettings(*stored);
    dlg = std::make_unique<CImgViewerDlg>(&set.main, nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(platform::ui::SW_SHOW);
    dlg->View().Redraw();
  }
  ~Viewer() { dlg.reset(); }
  platform::ui::CSliderCtrl& Slider(int id) { return *dlg->Item<platform::ui::CSliderCtrl>(id); }
  void Scroll(int id, int position) {
    Slider(id).SetPos(position);
    dlg->OnHScroll(platform::ui::TB_THUMBTRACK, position, &Slider(id));
  }
  QWidget* ViewWidget() { return dlg->View().GetWidget(); }
  std::filesystem::path SettingsFile() const { return set.data.path() / "conf_img_viewer.dat"; }
  ImgViewerSettings Stored() const { return ReadImgViewerSettings(); }
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys) {
    QMouseEvent e(type, QPointF(at), ViewWidget()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                  buttons, keys);
    QApplication::sendEvent(ViewWidget(), &e);
  }
  void Wheel(int delta) {
    QWheelEvent e(QPointF(10, 10), ViewWidget()->mapToGlobal(QPointF(10, 10)), QPoint(),
                  QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(ViewWidget(), &e);
  }
};

}  // namespace varnu::test
