// The main window's Comet Photometry window: opened from the image viewer, reading the viewer's
// shown image, centre and ephemeris panel and the main window's catalog and observatory.
#include "astrometry/catalog_bands.h"
#include "comets/ui/comet_object_dlg.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/img_frame.h"
#include "photometry/ui/comet_photometry_dlg.h"
#include "plugins/plugin_registry.h"
#include "shell/ui/skyloom_wnd.h"
#include "viewer/ui/img_view_ctrl.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/marker_dlg.h"

namespace {

constexpr std::string_view kCobsPlugin = "Send to COBS";
constexpr int kCobsComponent = 1001;

std::optional<CometImageGrab> Grab(CImgViewerDlg& viewer) {
  const ShownPixels shown = viewer.GetDisplayedPixels();
  const ImgFrame* first = viewer.FrameAt(0);
  if (!first || shown.pixels.empty()) return std::nullopt;
  CometImageGrab grab;
  grab.pixels.assign(shown.pixels.begin(), shown.pixels.end());
  grab.width = first->width();
  grab.height = first->height();
  if (const auto span = viewer.GetStackTimeSpan()) {
    grab.midTime = span->times.mid;
    grab.exposure = span->totalExposure;
  }
  grab.frameCount = std::max(1, viewer.CountSelectedFramesInStack());
  grab.firstIndex = viewer.firstIndex;
  return grab;
}

}  // namespace

CCometPhotometryDlg* CSkyloomWnd::CometPhotometry() {
  return cometPhotometry_ && cometPhotometry_->IsWindow() ? cometPhotometry_.get() : nullptr;
}

CCometPhotometryDlg* CSkyloomWnd::OpenCometPhotometry() {
  cometPhotometry_.reset();
  CometWindowSeams seams;
  const auto viewer = [this]() -> CImgViewerDlg* {
    return imageViewer_ && imageViewer_->IsWindow() ? imageViewer_.get() : nullptr;
  };
  seams.grabImage = [viewer]() -> std::optional<CometImageGrab> {
    CImgViewerDlg* v = viewer();
    return v ? Grab(*v) : std::nullopt;
  };
  seams.centreSky = [viewer]() -> std::optional<std::pair<double, double>> {
    double ra = 0, dec = 0;
    CImgViewerDlg* v = viewer();
    if (!v || !v->GetCenterSky(ra, dec)) return std::nullopt;
    return std::pair{ra, dec};
  };
  seams.objectDistances = [viewer]() -> std::optional<std::pair<double, double>> {
    CImgViewerDlg* v = viewer();
    if (!v || !v->panels.ephemerisValid) return std::nullopt;
    return std::pair{v->panels.earthDistance, v->panels.sunDistance};
  };
  seams.context = [this] { return ObservationContextFrom(main_); };
  seams.catalog = [this]() -> const StarCatalog* { return &main_.starCatalog; };
  seams.catalogBand = [this] {
    return static_cast<int>(
        GetCatalogBandForImage(main_.starCatalog.settings, main_.starCatalog, 0));
  };
  seams.calstat = [viewer]() -> std::optional<std::string> {
    CImgViewerDlg* v = viewer();
    const ImgFrame* first = v ? v->FrameAt(0) : nullptr;
    if (!first || !first->header()) return std::nullopt;
    const auto value = first->header()->Lookup("CALSTAT");
    if (!value) return std::nullopt;
    std::string text(*value);
    std::erase(text, '\'');
    return text;
  };
  seams.zeroPoint = [viewer](MagnitudeZeroPoint& zero, std::string& error) {
    CImgViewerDlg* v = viewer();
    const ImgFrame* first = v ? v->FrameAt(0) : nullptr;
    if (!first) error = "Image must be plate solved";
    return first && ComputeMagnitudeZeroPoint(*first, first->owner(), v->firstIndex, zero, error);
  };
  seams.site = [this]() -> std::optional<IcqSite> {
    if (!main_.activeObservatoryFlag) return std::nullopt;
    const Observatory& o = main_.observatory;
    double ratio = 0;
    int decimals = 3;
    o.ParseFRatio(ratio, decimals);
    return IcqSite{o.name, o.mpcCode, o.aperture, static_cast<int>(ratio + 0.5)};
  };
  seams.showImage = [viewer](const std::vector<std::uint16_t>& pixels, int width, int height) {
    if (CImgViewerDlg* v = viewer()) v->ShowZeroMotionImage(pixels, width, height);
  };
  seams.viewerOpen = [viewer] { return viewer() != nullptr; };
  seams.centerOnSky = [viewer](double ra, double dec) {
    if (CImgViewerDlg* v = viewer()) v->CenterOnSky(ra, dec);
  };
  seams.openApertureSettings = [viewer] {
    if (CImgViewerDlg* v = viewer()) v->OpenApertureSettings();
  };
  seams.activeCompStars = [this] { return ActiveCompStars(); };
  seams.findCompStars = [viewer] {
    if (CImgViewerDlg* v = viewer()) v->SendCommand(kCmdFindCompStars);
  };
  seams.armTail = [viewer](std::function<void()> done) {
    CImgViewerDlg* v = viewer();
    if (!v) return;
    v->onNextMouseRelease = std::move(done);
    v->View().BeginMarkerDrag(DragMarker::kMarker1);
    v->Marker(1).isSet = 0;
  };
  seams.resetTail = [viewer] {
    CImgViewerDlg* v = viewer();
    CMarkerDlg* markers = v ? v->MarkerWindow() : nullptr;
    if (!markers) return;
    v->Marker(0).isSet = 0;
    markers->UpdateMarkerInfo();
    v->Redraw();
    markers->OnResetMarker2();
  };
  seams.tailMarkers = [viewer]() -> std::optional<std::pair<PixelPosition, PixelPosition>> {
    CImgViewerDlg* v = viewer();
    if (!v || !v->FrameAt(0)) return std::nullopt;
    return std::pair{PixelPosition{v->Marker(0).x, v->Marker(0).y},
                     PixelPosition{v->Marker(1).x, v->Marker(1).y}};
  };
  seams.openIcqSettings = [this] { OpenCometIcqSettings(); };
  seams.cobsLookup = [this](const std::string& name) {
    CCometObjectDlg* results = CometObject() ? CometObject() : OpenCometObject();
    if (!results) return;
    results->SetRequest(name, 1);
    results->RequestObject(name, 1);
  };
  seams.sendToCobs = [this] {
    return Plugins().StartComponentsOf(kCobsPlugin, kCobsComponent) > 0;
  };
  seams.cobsPluginInstalled = [this] {
    return std::ranges::any_of(Plugins().plugins,
                               [](const auto& plugin) { return plugin->name == kCobsPlugin; });
  };
  cometPhotometry_ = std::make_unique<CCometPhotometryDlg>(this, std::move(seams));
  cometPhotometry_->cobsReply = [this](const std::string& text) {
    Plugins().SendHostMessage(kCobsPlugin, kCobsComponent, text);
  };
  if (!cometPhotometry_->Create()) return nullptr;
  cometPhotometry_->ShowWindow(platform::ui::SW_SHOW);
  return cometPhotometry_.get();
}
