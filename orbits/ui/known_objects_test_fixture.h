#pragma once
// Two plate-solved 64 x 64 frames loaded into the real main window, and a Known Objects window
// on them that takes position results as the position thread sends them.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "compute/compute_device.h"
#include "imagemodel/img_frame.h"
#include "orbits/mpcorb.h"
#include "orbits/position_request.h"
#include "orbits/ui/known_objects_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace varnu::test {

constexpr int kKnownSide = 64;
inline constexpr double kKnownPi = 3.14159265358979323846;

// An object at pixel offsets (dx, dy) from the frames' reference pixel.
inline OrbitExchangeRecord Object(const char* name, double dx, double dy, double pa,
                                  double magnitude = 18.0, int kind = kElementsMpcorb) {
  OrbitExchangeRecord r;
  r.numberText = "(1)";
  r.name = name;
  r.elementType = kind;
  r.ra = 150.0 - dx / 3600.0 / std::cos(20.0 * kKnownPi / 180.0);
  r.dec = 20.0 + dy / 3600.0;
  r.magnitude = magnitude;
  r.speed = 0.75;
  r.angle = pa;
  r.distance = 1.5;
  return r;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct KnownWindow {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  ComputeDevice device{nullptr};
  std::vector<std::unique_ptr<PositionRequest>> requests;
  std::unique_ptr<CKnownObjectsDlg> dlg;

  KnownWindow() {
    const auto paths =
        WriteFitsFrames(dir.str(), std::vector<std::uint16_t>(2 * kKnownSide * kKnownSide, 900),
                        {2, kKnownSide}, true);
    EXPECT_TRUE(device.Init(std::uint64_t(2) * kKnownSide * kKnownSide * 2, 2, kKnownSide,
                            kKnownSide, true));
    for (int k = 0; k < 2; ++k) {
      auto frame = std::make_unique<ImgFrame>();
      frame->AttachDevice(&device);
      EXPECT_EQ(frame->LoadFits(paths[k], k), ImgFrame::kLoaded);
      EXPECT_TRUE(frame->LoadPlateSolution());
      frame->UpdatePlateGeometry();
      p.main.runFrames.push_back(std::move(frame));
    }
  }
  ~KnownWindow() {
    dlg.reset();
    p.window.CloseImageViewer();
    p.main.runFrames.clear();
  }
  // The window, asked for positions through a starter that keeps the request.
  void Open(KnownObjectsHooks hooks = {}) {
    dlg = std::make_unique<CKnownObjectsDlg>(
        p.main, &p.window,
        [this](std::unique_ptr<PositionRequest> request) {
          requests.push_back(std::move(request));
          return true;
        },
        std::move(hooks));
    ASSERT_TRUE(dlg->Create());
  }
  // The result as the position thread sends it.
  std::shared_ptr<PositionRequest> Deliver(std::vector<OrbitExchangeRecord> results) {
    return Deliver(*dlg, std::move(results));
  }
  static std::shared_ptr<PositionRequest> Deliver(CKnownObjectsDlg& target,
                                                  std::vector<OrbitExchangeRecord> results) {
    auto request = std::make_shared<PositionRequest>();
    request->results = std::move(results);
    platform::Message m = platform::MakeMessage(
        kMsgElementLoadEnd, reinterpret_cast<platform::WPARAM>(request.get()), kPositionsComputed);
    m.data = request;
    platform::SendMessage(target.GetSafeHwnd(), std::move(m));
    return request;
  }
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> cells;
    for (int row = 0; row < dlg->List().GetItemCount(); ++row)
      cells.push_back(dlg->List().GetItemText(row, column));
    return cells;
  }
  void SelectOnly(int row) {
    for (int r = 0; r < dlg->List().GetItemCount(); ++r)
      dlg->List().SetItemState(r, r == row ? platform::ui::LVIS_SELECTED : 0,
                               platform::ui::LVIS_SELECTED);
  }
};

}  // namespace varnu::test
