// The viewer's settings windows (markers, overlay, display transform) and the Line Fix window
// with its preview on the view.
#include "improc/ui/line_fixer_dlg.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/marker_settings_dlg.h"
#include "viewer/ui/overlay_settings_dlg.h"
#include "viewer/ui/transform_display_dlg.h"
#include "viewer/ui/viewer_line_fix_preview.h"

namespace {

// A modeless window in place of an open one.
template <class Window, class Build>
Window& ReplaceToolWindow(std::unique_ptr<Window>& slot, Build build) {
  slot.reset();
  slot = build();
  slot->Create();
  slot->ShowWindow(platform::ui::SW_SHOW);
  return *slot;
}

CSkyloomWnd* MainWindowOf(const CSkyloomDlg* main) {
  return main ? dynamic_cast<CSkyloomWnd*>(main->GetWindow()) : nullptr;
}

}  // namespace

void CImgViewerDlg::RegisterToolCommands() {
  AddCommandHandler(kCmdMarkerSettings, [this] { OpenMarkerSettings(); });
  AddCommandHandler(kCmdOverlaySettings, [this] { OpenOverlaySettings(); });
  AddCommandHandler(kCmdTransformDisplay, [this] { OpenTransformDisplay(); });
  AddCommandHandler(kCmdLineFix, [this] { OpenLineFix(); });
}

void CImgViewerDlg::OpenMarkerSettings() {
  CMarkerSettingsDlg& dlg = ReplaceToolWindow(markerSettingsDlg_, [this] {
    return std::make_unique<CMarkerSettingsDlg>(
        overlays.markerSettings, [this] { Redraw(); }, this);
  });
  const platform::ui::Rect viewer = GetWindowRect();
  const platform::ui::Rect own = dlg.GetWindowRect();
  dlg.PlaceWindow(
      {viewer.right, viewer.top, viewer.right + own.Width(), viewer.top + own.Height()});
}

void CImgViewerDlg::OpenOverlaySettings() {
  ReplaceToolWindow(overlaySettingsDlg_, [this] {
    return std::make_unique<COverlaySettingsDlg>(
        overlays.overlaySettings,
        COverlaySettingsDlg::Hooks{[this] { ApplyOverlaySettings(); }, {}}, this);
  });
}

void CImgViewerDlg::OpenTransformDisplay() {
  ReplaceToolWindow(transformDisplayDlg_, [this] {
    return std::make_unique<CTransformDisplayDlg>(
        this, [this](const TransformDisplaySettings& changed) { ApplyTransformSettings(changed); });
  });
}

void CImgViewerDlg::OpenLineFix() {
  CSkyloomWnd* window = MainWindowOf(mainDlg);
  if (!window) return;
  window->OpenLineFixer();
  if (!lineFixPreview_) lineFixPreview_ = std::make_unique<ViewerLineFixPreview>(*this);
  if (CLineFixerDlg* fixer = window->LineFixer()) fixer->EnablePreview(lineFixPreview_.get());
}

void CImgViewerDlg::ReleaseLineFixPreview() {
  if (!lineFixPreview_) return;
  if (CSkyloomWnd* window = MainWindowOf(mainDlg))
    if (CLineFixerDlg* fixer = window->LineFixer()) fixer->EnablePreview(nullptr);
}

void CImgViewerDlg::ClearPreview() {
  layers.hasStacks = false;
  levels.levelsBuffer = nullptr;
  Redraw();
}
