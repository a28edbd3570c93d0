// The main window's image viewer: opened on the run's frames once they are loaded, closed with
// the windows of the image set.
#include "imagemodel/ui/image_manager_dlg.h"
#include "orbits/apply_object_flow.h"
#include "photometry/ui/standard_fields_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/blink_stacks_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {
constexpr int kCometPhotometryCommand = 34036, kPhemuPhotometryCommand = 34113;
constexpr int kAddToFavoritesCommand = 33999, kViewFavoritesCommand = 34000;
}  // namespace

CImgViewerDlg* CSkyloomWnd::OpenImageViewer() {
  CImgViewerDlg* viewer = OpenToolWindow(imageViewer_, ToolWindowKind::kReplace, [this] {
    auto made = std::make_unique<CImgViewerDlg>(&main_, this);
    made->SetImageManagerSource([this] { return imageManager_.get(); });
    made->SetApplyObjectHandler([this] { ApplyObject(DefaultApplyObjectLinks()); });
    made->SetToolCommand(kCometPhotometryCommand, [this] { OpenCometPhotometry(); });
    made->SetToolCommand(kPhemuPhotometryCommand, [this] { OpenPhemuPhotometry(); });
    made->SetToolCommand(kAddToFavoritesCommand, [this] { AddViewerCentreToFavorites(); });
    made->SetToolCommand(kViewFavoritesCommand, [this] { OpenLocationFavorites(); });
    made->SetBlinkSource([this]() -> std::optional<BlinkFrame> {
      if (!blinkStacks_ || !blinkStacks_->IsWindow()) return std::nullopt;
      return blinkStacks_->Frame();
    });
    made->SetStandardStarSource([this] {
      std::vector<StandardStarMark> marks;
      if (standardFields_ && standardFields_->IsWindow())
        for (const StandardStar& s : standardFields_->Stars())
          if (s.onImage) marks.push_back({s.pixelX, s.pixelY, true});
      return marks;
    });
    return made;
  });
  ConnectImageViewer();
  return viewer;
}

// The image manager's selection drives the open viewer, also after the manager is replaced.
void CSkyloomWnd::ConnectImageViewer() {
  if (!imageManager_) return;
  imageManager_->seams().showSelection = [this](std::span<const int> frames) {
    if (!imageViewer_ || !imageViewer_->IsWindow()) return;
    // One image shown on its own ends the blink.
    if (frames.size() == 1 && blinkStacks_ && blinkStacks_->IsWindow())
      blinkStacks_->PauseBlinking();
    imageViewer_->ShowSelection(frames);
  };
}

void CSkyloomWnd::CloseImageViewer() {
  imageViewer_.reset();
  CloseViewPoss();  // its overlay is registered onto the set that goes
}

bool CSkyloomWnd::HoldViewerLargeView(int code) {
  if (code != 1 && code != 2) return false;
  CImgViewerDlg* viewer =
      imageViewer_ && imageViewer_->IsWindow() ? imageViewer_.get() : OpenImageViewer();
  if (!viewer) return true;
  if (code == 1) {
    largeViewHeld_ = viewer->settings.largeView != 0;
    viewer->SetLargeView(false);
  } else {
    viewer->SetLargeView(largeViewHeld_);
  }
  return true;
}
