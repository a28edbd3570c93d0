// The main window's PHEMU Photometry window: opened from the image viewer, marking in the
// viewer's image and measuring the loaded frames and the folder's other files.
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "photometry/ui/phemu_photometry_dlg.h"
#include "photometry/ui/photometry_dlg.h"
#include "reports/observation_context.h"
#include "shell/ui/skyloom_wnd.h"
#include "viewer/ui/img_view_ctrl.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/viewer_coordinates.h"

CPhemuPhotometryDlg* CSkyloomWnd::PhemuPhotometry() {
  return phemuPhotometry_ && phemuPhotometry_->IsWindow() ? phemuPhotometry_.get() : nullptr;
}

CPhemuPhotometryDlg* CSkyloomWnd::OpenPhemuPhotometry() {
  phemuPhotometry_.reset();
  const auto viewer = [this]() -> CImgViewerDlg* {
    return imageViewer_ && imageViewer_->IsWindow() ? imageViewer_.get() : nullptr;
  };
  PhemuWindowSeams seams;
  seams.viewerPoint = [viewer]() -> std::optional<PhemuViewerPoint> {
    CImgViewerDlg* v = viewer();
    if (!v) return std::nullopt;
    return PhemuViewerPoint{v->centreX, v->centreY, v->firstIndex, v->lastIndex != v->firstIndex};
  };
  seams.drawnRegion = [viewer]() -> std::optional<PhemuSkyRegion> {
    CImgViewerDlg* v = viewer();
    if (!v) return std::nullopt;
    const SelectionBox& box = v->View().Box();
    const double x0 = std::min(box.startX, box.endX), y0 = std::min(box.startY, box.endY);
    return PhemuSkyRegion{false, static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0),
                          static_cast<std::int32_t>(std::max(box.startX, box.endX) - x0),
                          static_cast<std::int32_t>(std::max(box.startY, box.endY) - y0)};
  };
  seams.loadedImages = [this] {
    std::vector<PhemuLoadedImage> images;
    std::int32_t index = 0;
    for (const auto& frame : main_.runFrames)
      images.push_back({frame->path(),
                        {{frame->pixels(), frame->width(), frame->height()},
                         frame->obsTime(),
                         frame->exposure(),
                         index++}});
    return images;
  };
  seams.setup = [this] {
    PhemuSetup setup;
    setup.aperture = main_.apertureSettings;
    setup.sky = main_.skyBackgroundSettings;
    const ObservationContext context = ObservationContextFrom(main_, main_, main_, main_);
    setup.gain = context.CameraGain();
    setup.pixelScale = context.frame ? context.frame->pixelScale : 0.0;
    return setup;
  };
  seams.photometry = [this] { return OpenPhotometry(); };
  seams.observatory = [this]() -> const Observatory* {
    return main_.activeObservatoryFlag ? &main_.observatory : nullptr;
  };
  seams.openApertures = [viewer] {
    if (CImgViewerDlg* v = viewer()) v->OpenApertureSettings();
  };
  seams.goTo = [this, viewer](std::int32_t image, std::int32_t x, std::int32_t y) {
    CImgViewerDlg* v = viewer();
    CImageManagerDlg* manager = ImageManager();
    if (!v || !manager) return;
    manager->SelectRange(image, 1, true);
    const FramePixel centre = CenterOnPixelTarget(v->Transform(), x, y);
    v->SetCentre(centre.x, centre.y);
  };
  phemuPhotometry_ = std::make_unique<CPhemuPhotometryDlg>(this, std::move(seams));
  if (!phemuPhotometry_->Create()) return nullptr;
  phemuPhotometry_->ShowWindow(platform::ui::SW_SHOW);
  return phemuPhotometry_.get();
}
