// The viewer's settings windows (markers, overlay, display transform) and the Line Fix window
// with its preview on the view, and the aperture editor.
#include "improc/ui/line_fixer_dlg.h"
#include "photometry/ui/aperture_settings_dlg.h"
#include "photometry/ui/zero_aperture_dlg.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/marker_settings_dlg.h"
#include "viewer/ui/overlay_settings_dlg.h"
#include "viewer/ui/transform_display_dlg.h"
#include "viewer/ui/viewer_edit_tools.h"
#include "viewer/ui/viewer_line_fix_preview.h"

void CImgViewerDlg::RegisterToolCommands() {
  AddCommandHandler(kCmdMarkerSettings, [this] { OpenMarkerSettings(); });
  AddCommandHandler(kCmdOverlaySettings, [this] { OpenOverlaySettings(); });
  AddCommandHandler(kCmdTransformDisplay, [this] { OpenTransformDisplay(); });
  AddCommandHandler(kCmdLineFix, [this] { OpenLineFix(); });
  AddCommandHandler(kCmdCalibrationKernel, [this] { EditTools().OpenSmoothKernel(); });
  AddCommandHandler(kCmdConvolveTest, [this] { EditTools().OpenConvolve(); });
  AddCommandHandler(kCmdSubtractSignal, [this] { EditTools().OpenSubtractSignal(); });
  AddCommandHandler(kCmdApplyBackground, [this] { EditTools().OpenApplyBackground(); });
  AddCommandHandler(kCmdColorCalibration, [this] { EditTools().OpenColorCalibration(); });
  AddCommandHandler(kCmdModifyAperture, [this] { OpenApertureSettings(); });
  AddCommandHandler(34061, [this] { OpenZeroAperture(); });
  AddCommandHandler(kCmdOpenActiveCompStars, [this] {
    if (CSkyloomWnd* window = SkyloomWndOf(mainDlg)) window->OpenCompStarsActive();
  });
  AddCommandHandler(kCmdFindCompStars, [this] {
    if (CSkyloomWnd* window = SkyloomWndOf(mainDlg)) window->OpenCompStarFinder();
  });
}

void CImgViewerDlg::OpenApertureSettings() {
  OpenToolWindow(apertureDlg_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<CApertureSettingsDlg>(
        mainDlg, [this] { Redraw(); }, this);
  });
  Redraw();
}

void CImgViewerDlg::OpenZeroAperture() {
  OpenToolWindow(zeroApertureDlg_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<CZeroApertureDlg>(
        [this](const ApertureSettings& aperture, std::int32_t radius) {
          return CreateObservationAtCenterWith(aperture, radius);
        },
        this);
  });
}

CZeroApertureDlg* CImgViewerDlg::ZeroApertureWindow() const {
  return zeroApertureDlg_ && zeroApertureDlg_->IsWindow() ? zeroApertureDlg_.get() : nullptr;
}

CApertureSettingsDlg* CImgViewerDlg::ApertureSettingsWindow() const {
  return apertureDlg_ && apertureDlg_->IsWindow() ? apertureDlg_.get() : nullptr;
}

ViewerEditTools& CImgViewerDlg::EditTools() {
  if (!editTools_) editTools_ = std::make_unique<ViewerEditTools>(*this);
  return *editTools_;
}

void CImgViewerDlg::OpenMarkerSettings() {
  CMarkerSettingsDlg& dlg = *OpenToolWindow(markerSettingsDlg_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<CMarkerSettingsDlg>(
        overlays.markerSettings, [this] { Redraw(); }, this);
  });
  const platform::ui::Rect viewer = GetWindowRect();
  const platform::ui::Rect own = dlg.GetWindowRect();
  dlg.PlaceWindow({viewer.right, own.top, viewer.right + own.Width(), own.bottom});
}

void CImgViewerDlg::OpenOverlaySettings() {
  OpenToolWindow(overlaySettingsDlg_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<COverlaySettingsDlg>(
        overlays.overlaySettings,
        COverlaySettingsDlg::Hooks{[this] { ApplyOverlaySettings(); },
                                   [this] {
                                     if (applyObject_) applyObject_();
                                   }},
        this);
  });
}

void CImgViewerDlg::OpenTransformDisplay() {
  OpenToolWindow(transformDisplayDlg_, ToolWindowKind::kReplace, [this] {
    return std::make_unique<CTransformDisplayDlg>(
        this, [this](const TransformDisplaySettings& changed) { ApplyTransformSettings(changed); });
  });
}

void CImgViewerDlg::OpenLineFix() {
  CSkyloomWnd* window = SkyloomWndOf(mainDlg);
  if (!window) return;
  window->OpenLineFixer();
  if (!lineFixPreview_) lineFixPreview_ = std::make_unique<ViewerLineFixPreview>(*this);
  if (CLineFixerDlg* fixer = window->LineFixer()) fixer->EnablePreview(lineFixPreview_.get());
}

void CImgViewerDlg::ReleaseLineFixPreview() {
  if (!lineFixPreview_) return;
  if (CSkyloomWnd* window = SkyloomWndOf(mainDlg))
    if (CLineFixerDlg* fixer = window->LineFixer()) fixer->EnablePreview(nullptr);
}

void CImgViewerDlg::ShowPreview(std::span<const std::uint16_t> pixels, std::int32_t width,
                                std::int32_t height) {
  ShowZeroMotionImage(pixels, width, height);
  previewShown_ = true;
}

void CImgViewerDlg::ClearPreview() {
  if (!previewShown_) return;
  previewShown_ = false;
  layers.hasStacks = false;
  levels.levelsBuffer = nullptr;
  Redraw();
}
