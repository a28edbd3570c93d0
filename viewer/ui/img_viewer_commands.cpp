// The viewer's display switches, the picture export, the image statistics and star extraction
// windows, the zero point of the shown frame and the overlay reset.
#include <QImage>

#include "astrometry/ui/star_extraction_dlg.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "imagemodel/img_frame.h"
#include "photometry/magnitude_zero_point.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/png_file.h"
#include "viewer/ui/viewer_star_extraction.h"

namespace {

constexpr int kCmdSaveViewPng = 32881;
constexpr int kCmdImageStats = 33029;
constexpr int kCmdCatalogStars = 32882;
constexpr int kCmdInverted = 32886;
constexpr int kCmdCentroidCrosshairs = 33024;
constexpr int kCmdFalseColor = 33323;
constexpr int kCmdStarMask = 33356;
constexpr int kCmdCursorInfo = 33434;
constexpr int kCmdPhotometryStars = 33344;
constexpr int kCmdActiveCompStars = 33459;
constexpr int kCmdExtractedSources = 33365;
constexpr int kCmdComputeMzero = 33433;
constexpr int kCmdResetOverlay = 33243;

}  // namespace

void CImgViewerDlg::RegisterDisplayCommands() {
  const std::pair<int, std::uint8_t ImgViewerSettings::*> toggles[] = {
      {kCmdCatalogStars, &ImgViewerSettings::catalogStars},
      {kCmdInverted, &ImgViewerSettings::inverted},
      {kCmdPhotometryStars, &ImgViewerSettings::photometryStars},
      {kCmdActiveCompStars, &ImgViewerSettings::activeCompStars}};
  for (auto [id, field] : toggles) AddCommandHandler(id, [this, field] { ToggleSaved(field); });
  AddCommandHandler(kCmdFalseColor, [this] {
    ToggleSaved(&ImgViewerSettings::falseColor, &ImgViewerSettings::starMask);
  });
  AddCommandHandler(kCmdStarMask, [this] {
    ToggleSaved(&ImgViewerSettings::starMask, &ImgViewerSettings::falseColor);
  });
  AddCommandHandler(kCmdCursorInfo, [this] {
    ToggleSaved(&ImgViewerSettings::cursorInfo);
    ShowCursorStatus();
  });
  AddCommandHandler(kCmdCentroidCrosshairs, [this] {
    centroidCrosshairs = centroidCrosshairs ? 0 : 1;
    Redraw();
    UpdateMenuChecks();
  });
  AddCommandHandler(kCmdExtractedSources, [this] { ToggleExtractedSources(); });
  AddCommandHandler(kCmdResetOverlay, [this] {
    panels.ClearStackLabels();
    panels.stackInfoValid = 0;
    Redraw();
  });
  AddCommandHandler(kCmdSaveViewPng, [this] { SaveViewPngAsked(); });
  AddCommandHandler(kCmdImageStats, [this] {
    // The main window keeps it: it outlives a viewer that is closed or replaced.
    if (CSkyloomWnd* window = SkyloomWndOf(mainDlg)) window->OpenImgStats();
  });
  AddCommandHandler(kCmdComputeMzero, [this] { ShowZeroPoint(); });
}

void CImgViewerDlg::ToggleSaved(std::uint8_t ImgViewerSettings::*field,
                                std::uint8_t ImgViewerSettings::*clearedWhenOn) {
  settings.*field = settings.*field ? 0 : 1;
  if (clearedWhenOn && settings.*field) settings.*clearedWhenOn = 0;
  SaveSettings();
  Redraw();
  UpdateMenuChecks();
}

void CImgViewerDlg::ToggleExtractedSources() {
  showExtractedSources = showExtractedSources ? 0 : 1;
  if (showExtractedSources) {
    if (!starExtraction_) {
      starExtractionView_ = std::make_unique<ViewerStarExtraction>(*this);
      starExtraction_ =
          std::make_unique<CStarExtractionDlg>(mainDlg, starExtractionView_.get(), this);
      starExtraction_->Create();
    }
    starExtraction_->ShowWindow(platform::ui::SW_SHOW);
  }
  Redraw();
  UpdateMenuChecks();
}

std::span<const ViewPoint> CImgViewerDlg::ExtractedSourcePoints() const {
  if (!showExtractedSources || !starExtractionView_) return {};
  return starExtractionView_->Points();
}

bool CImgViewerDlg::SaveViewPng(const std::string& path) const {
  return WritePngFile(view_.ViewImage(), path);
}

void CImgViewerDlg::SaveViewPngAsked() {
  platform::ui::ChooserRequest request;
  request.kind = platform::ui::ChooserRequest::Kind::SaveFile;
  request.filter = "PNG images (*.png)|*.png|All Files (*.*)|*.*||";
  const std::optional<std::string> chosen = platform::ui::Choose(request);
  if (!chosen) return;
  const std::string path = RemoveExtension(*chosen) + ".png";
  if (!SaveViewPng(path)) ShowPngWriteFailure(GetSafeHwnd(), path);
}

void CImgViewerDlg::ShowZeroPoint() {
  const ImgFrame* frame = FrameAt(firstIndex);
  if (!frame) return;
  MagnitudeZeroPoint result;
  std::string error;
  if (ComputeMagnitudeZeroPoint(*frame, frame->owner(), firstIndex, result, error))
    platform::MessageBox(GetSafeHwnd(), PrintfText("MZERO=[%f]", result.zeroPoint), "MagZeroPoint",
                         platform::MB_OK);
  else
    platform::MessageBox({}, error, "Error", platform::MB_OK);
}
