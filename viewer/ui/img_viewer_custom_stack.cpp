// The viewer's custom stack: the Stack window's motion over the selected frames.

#include "improc/ui/stack_dlg.h"
#include "shell/skyloom_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

constexpr int kCmdStackCustom = 32981;
constexpr int kCmdCreateStackCustom = 33158;

}  // namespace

void CImgViewerDlg::RegisterCustomStackCommand() {
  // Both command numbers share one handler. Each use replaces the window held in stackDlg_, so at
  // most one belongs to this viewer, and the callback's captured viewer is also the window's
  // owner.
  for (int id : {kCmdStackCustom, kCmdCreateStackCustom})
    AddCommandHandler(id, [this] {
      stackDlg_ = std::make_unique<CStackDlg>(
          mainDlg, this, [this](double xStart, double yStart, double xStop, double yStop) {
            MakeMotionStack({xStart, yStart, xStop, yStop}, false, true);
          });
      stackDlg_->Create();
      stackDlg_->ShowWindow(platform::ui::SW_SHOW);
    });
}
