// The main window's commands over the loaded set: merged frames, and test sets made of it with
// injected targets or shuffled time stamps.

#include "improc/ui/merge_images_dlg.h"
#include "improc/ui/shuffle_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "tracker/ui/test_target_dlg.h"

namespace {

constexpr int kInjectTestTargets = 33221;
constexpr int kShuffleImages = 33222;
constexpr int kShuffleRunMode = 14;
constexpr int kMergeImages = 33460;

}  // namespace

void CSkyloomWnd::RegisterSetToolCommands() {
  AddCommandHandler(kInjectTestTargets, [this] { OpenTestTargetSettings(); });
  AddCommandHandler(kMergeImages, [this] { OpenMergeImages(); });
  AddCommandHandler(kShuffleImages, [this] {
    if (main_.IsBusy() || ShowShuffle(false) != platform::ui::IDOK || main_.IsBusy()) return;
    main_.runMode = kShuffleRunMode;
    main_.StartProcessing();
  });
}

int CSkyloomWnd::ShowShuffle(bool settingsOnly) {
  CShuffleDlg dlg(&main_, settingsOnly, this);
  return dlg.DoModal();
}

void CSkyloomWnd::OpenTestTargetSettings(bool settingsOnly) {
  OpenToolWindow(testTargetSettings_, ToolWindowKind::kReplace, [this, settingsOnly] {
    return std::make_unique<CTestTargetDlg>(&main_, settingsOnly);
  });
}

void CSkyloomWnd::OpenMergeImages() {
  OpenToolWindow(mergeImages_, ToolWindowKind::kReplace,
                 [this] { return std::make_unique<CMergeImagesDlg>(&main_); });
}
