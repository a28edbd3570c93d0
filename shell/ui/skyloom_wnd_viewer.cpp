// The main window's image viewer: opened on the run's frames once they are loaded, closed with
// the windows of the image set.
#include "imagemodel/ui/image_manager_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/img_viewer_dlg.h"

CImgViewerDlg* CSkyloomWnd::OpenImageViewer() {
  CImgViewerDlg* viewer = OpenToolWindow(imageViewer_, ToolWindowKind::kReplace, [this] {
    auto made = std::make_unique<CImgViewerDlg>(&main_, this);
    made->SetImageManager(imageManager_.get());
    return made;
  });
  if (imageManager_) {
    imageManager_->seams().showSelection = [this](std::span<const int> frames) {
      if (imageViewer_ && imageViewer_->IsWindow()) imageViewer_->ShowSelection(frames);
    };
  }
  return viewer;
}

void CSkyloomWnd::CloseImageViewer() {
  imageViewer_.reset();
}
