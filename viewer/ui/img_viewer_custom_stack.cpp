// The viewer's custom stack: the Stack window's motion over every frame of the run.

#include <numeric>
#include <vector>

#include "improc/ui/stack_dlg.h"
#include "shell/skyloom_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

constexpr int kCmdStackCustom = 33158;

}  // namespace

void CImgViewerDlg::RegisterCustomStackCommand() {
  AddCommandHandler(kCmdStackCustom, [this] {
    stackDlg_ = std::make_unique<CStackDlg>(
        mainDlg, this, [this](double xStart, double yStart, double xStop, double yStop) {
          if (!mainDlg || mainDlg->runFrames.empty()) return;
          std::vector<int> frames(mainDlg->runFrames.size());
          std::iota(frames.begin(), frames.end(), 0);
          if (MakeMotionStack(frames, {xStart, yStart, xStop, yStop})) Redraw();
        });
    stackDlg_->Create();
    stackDlg_->ShowWindow(platform::ui::SW_SHOW);
  });
}
