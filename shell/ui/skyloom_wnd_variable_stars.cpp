// The main window's variable-star windows: the Known Variable Stars window the image viewer
// opens, and its Variable Star Settings window.
#include "imagemodel/img_frame.h"
#include "lightcurves/ui/variable_stars_dlg.h"
#include "platform/message_box.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/img_viewer_dlg.h"

// Opens the Known Variable Stars window and its settings window, and gives the rest of the program
// the stars that are listed. A missing first frame ends the open silently with null, while an
// unsolved one shows a message first. The dialog works on the image through callbacks that fetch
// the first frame afresh and skip the viewer when it is closed. The star list belongs to the
// window's query and is shared under the query's mutex.
CVariableStarsDlg* CSkyloomWnd::OpenVariableStars() {
  const ImgFrame* first = main_.FirstFrame();
  if (!first) return nullptr;
  if (!first->plateSolutionValid()) {
    platform::MessageBox(GetSafeHwnd(), "The first image must be plate solved", "Error",
                         platform::MB_OK);
    return nullptr;
  }
  return OpenToolWindow(variableStars_, ToolWindowKind::kReplace, [this] {
    VariableStarsLinks links;
    links.firstFrame = [this]() -> const ImgFrame* { return main_.FirstFrame(); };
    links.centreOnPixel = [this](double x, double y) {
      if (imageViewer_ && imageViewer_->IsWindow()) imageViewer_->CenterOnPixel(x, y);
    };
    links.redrawViewer = [this] {
      if (imageViewer_ && imageViewer_->IsWindow()) imageViewer_->Redraw();
    };
    links.showStarInfo = [this](double x, double y) {
      if (imageViewer_ && imageViewer_->IsWindow()) ShowStarInfoAtPixel(x, y);
    };
    links.openSettings = [this] { OpenVariableStarSettings(); };
    return std::make_unique<CVariableStarsDlg>(&main_, std::move(links), this);
  });
}

CVariableStarsDlg* CSkyloomWnd::VariableStars() const {
  return variableStars_ && variableStars_->IsWindow() ? variableStars_.get() : nullptr;
}

// Returns an empty list when the window is closed or has no query yet, so callers cannot tell
// these from a query that found nothing.
std::vector<VariableStar> CSkyloomWnd::ListedVariableStars() const {
  const CVariableStarsDlg* window = VariableStars();
  const VariableStarQuery* query = window ? window->Query() : nullptr;
  if (!query) return {};
  // The lock is held until the returned copy is made, so the list cannot change halfway through
  // the copying and the caller needs no lock afterwards.
  const std::lock_guard lock(query->Mutex());
  return query->Stars();
}

CSettingsVariableStarsDlg* CSkyloomWnd::OpenVariableStarSettings() {
  return OpenToolWindow(variableStarSettings_, ToolWindowKind::kReplace,
                        [this] { return std::make_unique<CSettingsVariableStarsDlg>(this); });
}

CSettingsVariableStarsDlg* CSkyloomWnd::VariableStarSettings() const {
  return variableStarSettings_ && variableStarSettings_->IsWindow() ? variableStarSettings_.get()
                                                                    : nullptr;
}
