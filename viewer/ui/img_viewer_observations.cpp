// The viewer's observations: the object at the view centre or near a position measured on the
// pixels shown, and its record handed to the Observations -- Single Target window.
#include <cmath>

#include "astrometry/star_centroids.h"
#include "imagemodel/img_frame.h"
#include "improc/frame_background.h"
#include "platform/message_box.h"
#include "reports/create_observation.h"
#include "reports/given_comp_stars.h"
#include "reports/ui/observations_dlg.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "viewer/measurement_pixels.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

constexpr int kCmdCreateObservation = 33150;
constexpr int kCmdObservation = 32877;
constexpr int kCreateObservationButton = 1143;
constexpr double kMarkerCentreReach = 2.0;  // pixels

// Both markers placed on the same frames with their midpoint at the centre.
std::optional<PixelPosition> MarkedMidpoint(const ViewerMarker& a, const ViewerMarker& b,
                                            FramePixel centre) {
  if (a.isSet == 0 || b.isSet == 0 || a.indexFirst != b.indexFirst || a.indexLast != b.indexLast)
    return std::nullopt;
  const PixelPosition mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
  if (std::fabs(mid.x - centre.x) > kMarkerCentreReach ||
      std::fabs(mid.y - centre.y) > kMarkerCentreReach)
    return std::nullopt;
  return mid;
}

ObservationMeasurement MeasurementOf(const Observation& o, std::int32_t kind) {
  ObservationMeasurement m;
  m.x = o.x;
  m.y = o.y;
  m.ra = o.ra;
  m.dec = o.dec;
  m.rmsRA = o.rmsRa;
  m.rmsDec = o.rmsDec;
  m.rmsFit = o.rmsFit;
  m.referenceStars = o.referenceStars;
  m.mag = o.magnitude;
  m.rmsMag = o.magnitudeUncertainty;
  m.flux = o.object.flux;
  m.snr = o.object.snr;
  m.peak = o.object.peakValue;
  m.kind = kind;
  return m;
}

}  // namespace

void CImgViewerDlg::RegisterObservationCommands() {
  for (int id : {kCmdCreateObservation, kCmdObservation, kCreateObservationButton})
    AddCommandHandler(id, [this] { CreateObservationAtCenter(); });
}

bool CImgViewerDlg::CanMeasure() {
  const auto refuse = [this](const char* text) {
    platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
    return false;
  };
  if (!FrameAt(0)) return refuse("Reference image is NULL");
  if (!FrameAt(firstIndex))
    return refuse("m_iSelectedIdx_Start appears to be invalid\r\npImgSelected == NULL");
  if (layers.blinking && !layers.blinkPixels.empty())
    return refuse("Observations must be made from normal (non-animating) stacks");
  return true;
}

bool CImgViewerDlg::CreateObservationAtCenter(ObsRecord* out, std::int32_t kind,
                                              std::optional<PixelPosition> position) {
  if (out) *out = ObsRecord{};
  if (!CanMeasure()) return false;
  const FramePixel centre = Transform().DisplayToImage(FramePixel{centreX, centreY});
  if (const auto mid = MarkedMidpoint(marker1, marker2, centre)) position = mid;
  CSkyloomWnd* window = SkyloomWndOf(mainDlg);
  const GivenCompStars chosen(window ? window->ActiveCompStars() : std::nullopt);
  CatalogStarRefs compStarsUsed;
  const std::optional<Observation> result =
      Measure(mainDlg->starCatalog, [&](CreateObservationInputs& in) {
        in.givenCompStars = chosen.refs();
        in.compStarsOut = &compStarsUsed;
        in.precisePosition = position;
        in.integerPosition = {centre.x, centre.y};
      });
  if (!result) return false;
  const std::vector<const CatalogStar*> compStars(compStarsUsed.begin(), compStarsUsed.end());
  return AddObservationToWindow(MeasurementOf(*result, kind), compStars, out);
}

bool CImgViewerDlg::CreateObservationAtCenterWith(const ApertureSettings& aperture,
                                                  std::int32_t measurementRadius) {
  apertureOverride_.emplace(aperture, measurementRadius);
  const bool made = CreateObservationAtCenter();
  apertureOverride_.reset();
  return made;
}

std::optional<Observation> CImgViewerDlg::MeasureAtPosition(const StarCatalog& catalog, double x,
                                                            double y) {
  if (!CanMeasure()) return std::nullopt;
  return Measure(catalog, [&](CreateObservationInputs& in) {
    in.integerPosition = FindStarCentroid(in.objectImage, static_cast<std::int32_t>(x),
                                          static_cast<std::int32_t>(y));
    in.wantFwhm = true;
  });
}

std::optional<Observation> CImgViewerDlg::Measure(
    const StarCatalog& catalog, const std::function<void(CreateObservationInputs&)>& position) {
  const MeasurementPixels pixels = ChooseMeasurementPixels(
      layers, settings.viewLayer, {ShownPixelsNow(), frameWidth, frameHeight},
      GetBackgroundLevel(*FrameAt(0)));
  ObservationContext context = ObservationContextFrom(*mainDlg, *mainDlg, *mainDlg, *mainDlg);
  if (apertureOverride_) {
    context.aperture = apertureOverride_->first;
    context.measurementRadius = apertureOverride_->second;
  }
  context.instrumentalMagnitudes = settings.rawMagnitudes != 0;
  CreateObservationInputs in;
  in.context = &context;
  in.catalog = &catalog;
  in.objectImage = pixels.measured;
  in.objectPhotometryImage = pixels.second;
  in.starImage = pixels.zeroMotion;
  in.background = pixels.background;
  in.startImageIndex = firstIndex;
  in.peakSearchRadius = mainDlg->starSearchRadius;
  position(in);
  Observation result;
  if (const int code = CreateObservation(in, result); code != 0) {
    platform::MessageBox(GetSafeHwnd(), GetCreateObservationErrorText(code), "Error",
                         platform::MB_OK);
    return std::nullopt;
  }
  return result;
}

bool CImgViewerDlg::AddObservationToWindow(ObservationMeasurement m,
                                           std::span<const CatalogStar* const> compStars,
                                           ObsRecord* out) {
  const ImgFrame* first = FrameAt(firstIndex);
  const ImgFrame* last = FrameAt(lastIndex);
  CSkyloomWnd* window = SkyloomWndOf(mainDlg);
  if (!first || !last || !window) return false;
  CObservationsDlg* observations = window->OpenObservations(out == nullptr);
  if (!observations) return false;
  m.firstIndex = firstIndex;
  m.lastIndex = lastIndex;
  m.motion = {layers.motion.xRateFirst, layers.motion.yRateFirst, layers.motion.xRateLast,
              layers.motion.yRateLast};
  return observations->AddObservation(*first, *last, compStars, m, out);
}
