/*
 * Runs the image viewer window: menu commands, sliders, arrow keys and timers change the settings,
 * the view centre or the pixel layers, and the readout and picture are then refreshed. The
 * constructor registers the handlers, and OnInitDialog loads the settings, sets the controls from
 * them and gives the view its renderer. Drawing gathers the shared state into RenderInputs for the
 * pixels and ViewOverlayInputs for the marks. The frame at firstIndex supplies the shown pixels,
 * while frame 0 supplies the size, plate and median stack. Slider changes reach the stored
 * settings through a delayed save.
 */
#include "viewer/ui/img_viewer_dlg.h"

#include <QApplication>
#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QSlider>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "astrometry/ui/star_extraction_dlg.h"
#include "compute/compute_buffer.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "improc/ui/stack_dlg.h"
#include "orbits/ui/uncertainty_plot_dlg.h"
#include "photometry/ui/aperture_settings_dlg.h"
#include "photometry/ui/zero_aperture_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_ids.h"
#include "reports/obs_record.h"
#include "reports/ui/modify_observation_dlg.h"
#include "resources/resource_tables.h"
#include "shell/main_dialog_observatory.h"
#include "shell/skyloom_dlg.h"
#include "viewer/gif_recording.h"
#include "viewer/image_render.h"
#include "viewer/setup_panel_texts.h"
#include "viewer/ui/animated_gif_dlg.h"
#include "viewer/ui/marker_dlg.h"
#include "viewer/ui/marker_settings_dlg.h"
#include "viewer/ui/overlay_settings_dlg.h"
#include "viewer/ui/record_img_viewer_dlg.h"
#include "viewer/ui/transform_display_dlg.h"
#include "viewer/ui/view_overlay_painter.h"
#include "viewer/ui/viewer_edit_tools.h"
#include "viewer/ui/viewer_info_panels_painter.h"
#include "viewer/ui/viewer_line_fix_preview.h"
#include "viewer/ui/viewer_star_extraction.h"
#include "viewer/viewer_coordinates.h"

using platform::LRESULT;
using platform::Message;
using platform::ui::CWnd;
using platform::ui::Point;

namespace {

constexpr int kModeKnownObjectsOfFolder = 18;

// Slider positions run from 0 to 10 and the zoom is 1 shifted left by the position, so it runs
// from 1 to 1024.
constexpr int kZoomSteps = 10;
constexpr int kLevelRange = 2000;
// Contrast and intensity are signed but their sliders start at 0. The offset maps a value of -1000
// to position 0, 0 to 1000 and 1000 to 2000.
constexpr int kLevelOffset = 1000;
constexpr int kDefaultZoomPosition = 5;
constexpr int kSaveDelayMs = 500;
constexpr int kSmallWidth = 777, kSmallHeight = 652, kLargeStep = 256;

constexpr std::array<const char*, 8> kCrosshairRows = {
    "No crosshairs",   "Crosshairs: 1x1", "Crosshairs: 3x3",   "Crosshairs: 5x5",
    "Crosshairs: 7x7", "Crosshairs: 9x9", "Crosshairs: 11x11", "Crosshairs: 13x13"};

// The double-click of each slider, as a plain callback per control.
template <int Id>
void SliderDoubleClick(CWnd* owner, unsigned, Point) {
  // The control number is a template argument because a plain function pointer cannot capture it.
  // The cast relies on OnInitDialog registering the viewer itself as the owner.
  static_cast<CImgViewerDlg*>(owner)->OnSliderDoubleClick(Id);
}

// Turns a null frame into an empty one, so the result of FrameAt can be passed in unchecked.
PixelFrame PixelFrameOf(const ImgFrame* frame) {
  if (!frame) return {};
  return {frame->pixels(), frame->width(), frame->height()};
}

// The zero-motion stack of the frames by the stack mode, on the first frame's engine; empty
// without a device.
std::span<const std::uint16_t> StackFrames(ImgFrame& first, std::span<const int> frames,
                                           std::size_t frameCount, std::int32_t stackMode) {
  // One flag per frame of the run: with four frames, a selection of 0 and 2 gives 1, 0, 1, 0.
  // Indices outside the run are dropped, and a repeated index sets the same flag again.
  std::vector<std::int32_t> flags(frameCount, 0);
  for (int f : frames)
    if (f >= 0 && static_cast<std::size_t>(f) < frameCount) flags[static_cast<std::size_t>(f)] = 1;
  constexpr std::array<double, 4> kNoMotion = {kNoMotionRate, kNoMotionRate, kNoMotionRate,
                                               kNoMotionRate};
  const ComputeBuffer* stack = first.StackOnDevice(StackModeKernel(kZeroMotionLayer, stackMode),
                                                   flags, kNoMotion, {}, kZeroMotionLayer);
  // The span does not own the pixels, so it must not be used after the buffer behind it is gone.
  return stack ? stack->Pixels() : std::span<const std::uint16_t>{};
}

// The first frame's static threshold; before a run has set it, three deviations above the
// median stack's background.
std::uint16_t StarMaskThreshold(ImgFrame& first) {
  // Zero means that no threshold has been set yet.
  if (first.staticThreshold != 0) return first.staticThreshold;
  // Clamped before narrowing to 16 bits, where a level of 70000 would wrap round to 4464 and mask
  // far too much.
  return static_cast<std::uint16_t>(std::clamp(first.GetThresholdLevel(3.0), 0, 65535));
}

// The inverse of the shift that makes the zoom: 32 gives position 5, and 48 is cut down to 5 as
// well. Zero and negative values give 0 because their logarithm has no usable integer value.
int ZoomPositionOf(std::int32_t zoom) {
  return zoom > 0 ? static_cast<int>(std::log2(static_cast<double>(zoom))) : 0;
}

}  // namespace

CImgViewerDlg::CImgViewerDlg(CSkyloomDlg* main, CWnd* parent)
    : CResizingDialog(kImgViewerPlacementVersion, kImgViewerTemplate, parent),
      mainDlg(main),
      overlays(LoadViewOverlayState()) {
  for (CMyRichEditCtrl* box : {&crosshairInfo_, &cursorStatus_}) {
    box->SetFaceName("Consolas");
    box->SetPointSize(200);
  }
  RegisterHandlers();
}

CImgViewerDlg::~CImgViewerDlg() {
  // Closed by hand while the viewer's other members still exist, as they are destroyed after this
  // body ends.
  recorderDlg_.reset();
  ReleaseLineFixPreview();
  if (!mainDlg) return;
  // The main dialog outlives the viewer, so the values published from the edits are replaced with
  // 5 and 2.0 and do not linger.
  mainDlg->viewerKsIterations = 5;
  mainDlg->viewerKsKappa = 2.0f;
}

// Every key release in the Iter and Kappa edits.
void CImgViewerDlg::OnKSigmaEdited() {
  // Text that does not start with a number reads as 0, so an emptied edit publishes 0 and not the
  // last good value.
  ksIterations = std::atoi(iter_.GetWindowText().c_str());
  ksKappa = static_cast<float>(std::atof(kappa_.GetWindowText().c_str()));
  PublishKSigma();
}

void CImgViewerDlg::PublishKSigma() const {
  if (!mainDlg) return;
  mainDlg->viewerKsIterations = ksIterations;
  mainDlg->viewerKsKappa = ksKappa;
}

void CImgViewerDlg::DoDataExchange() {
  CResizingDialog::DoDataExchange();
  BindControl(kImgViewCtrlId, view_);
  BindControl(kZoomSlider, zoom_);
  BindControl(kHorizontalSlider, horizontal_);
  BindControl(kVerticalSlider, vertical_);
  BindControl(kContrastSlider, contrast_);
  BindControl(kIntensitySlider, intensity_);
  BindControl(kCrosshairCombo, crosshair_);
  BindControl(kStackModeCombo, stackMode_);
  // The order fixes the meaning of each index in arrows_, and LoadArrowBitmaps depends on it.
  const int arrowIds[4] = {kArrowUp, kArrowDown, kArrowLeft, kArrowRight};
  for (int i = 0; i < 4; ++i) BindControl(arrowIds[i], arrows_[i]);
  BindControl(kCrosshairInfo, crosshairInfo_);
  BindControl(kCursorStatus, cursorStatus_);
  BindControl(kIterEdit, iter_);
  BindControl(kKappaEdit, kappa_);
}

// Records the number before passing the handler on. Commands must be registered through this
// method and not directly through the base class, or they would be missing from handledCommands_.
void CImgViewerDlg::AddCommandHandler(int id, Handler handler) {
  handledCommands_.insert(id);
  CResizingDialog::AddCommandHandler(id, std::move(handler));
}

void CImgViewerDlg::EnableHandledCommands() {
  platform::ui::CMenu* menu = GetMenu();
  const auto* items = resources::FindMenuTemplate(kImgViewerMenu);
  if (!menu || !items) return;
  // Each item of the menu template is enabled or greyed by whether its command is handled, so this
  // must run after all handlers are registered.
  for (int id : platform::ui::MenuCommandIds(*items)) menu->EnableMenuItem(id, HandlesCommand(id));
}

// Runs in the constructor, before the window and its controls exist. The handlers may therefore
// capture the viewer but must leave the controls alone until they are called.
void CImgViewerDlg::RegisterHandlers() {
  for (int id : {kArrowUp, kArrowDown, kArrowLeft, kArrowRight})
    AddCommandHandler(id, [this, id] { OnArrow(id); });
  AddNotifyHandler(kCrosshairCombo, platform::ui::CBN_SELCHANGE, [this] { OnCrosshairChanged(); });
  AddCommandHandler(kCmdLargeView, [this] { SetLargeView(!settings.largeView); });
  AddCommandHandler(kCmdResetView, [this] { OnResetView(); });
  AddCommandHandler(kCmdResetContrast, [this] { ResetContrast(); });
  for (int id : {kAutomaticLevelsCommand, kManualLevelsCommand})
    AddCommandHandler(id, [this, id] { OnLevelMode(id); });
  RegisterToolCommands();
  RegisterDisplayCommands();
  RegisterLocateCommands();
  RegisterKnownObjectCommands();
  RegisterCatalogCommands();
  RegisterExportCommands();
  RegisterObservationCommands();
  RegisterAccuracyTestCommand();
  RegisterCustomStackCommand();
  RegisterGifCommand();
  RegisterMotionStackCommands();
  RegisterMarkerInfoCommands();
  RegisterUncertaintyPlotCommand();
  RegisterDisplayToolCommands();
  Register3DViewerCommand();
  RegisterStackControls();
  RegisterViewerCommands();
  RegisterRecorderCommands();
  RegisterTrackCommands();
}

bool CImgViewerDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  for (CMyEdit* edit : {&iter_, &kappa_})
    edit->SetKeyUpCallback(this, [](CWnd* owner, int, int, unsigned) {
      // The callback captures nothing and gets the viewer back through the owner argument.
      static_cast<CImgViewerDlg*>(owner)->OnKSigmaEdited();
    });
  view_.SetViewer(this);
  // Gives the main dialog this viewer's values now, since otherwise they would arrive only with
  // the first key release in an edit.
  PublishKSigma();
  view_.SetRenderer([this](const ViewRenderJob& job) { RenderView(job); });
  // After the appearance settings, which set their own text size.
  platform::ui::CharFormat format;
  // The mask limits the change to face and size, leaving the other attributes as the appearance
  // settings made them. The height of 200 twips is 10 points.
  format.mask = platform::ui::CFM_FACE | platform::ui::CFM_SIZE;
  format.face = "Consolas";
  format.heightTwips = 200;
  for (CMyRichEditCtrl* box : {&crosshairInfo_, &cursorStatus_}) {
    box->LimitText(-1);
    box->SetDefaultCharFormat(format);
  }

  zoom_.SetDblClkCallback(this, SliderDoubleClick<kZoomSlider>);
  contrast_.SetDblClkCallback(this, SliderDoubleClick<kContrastSlider>);
  intensity_.SetDblClkCallback(this, SliderDoubleClick<kIntensitySlider>);
  horizontal_.SetDblClkCallback(this, SliderDoubleClick<kHorizontalSlider>);
  vertical_.SetDblClkCallback(this, SliderDoubleClick<kVerticalSlider>);

  // Read before the sliders, captions, combos and menu checks below, which all take their state
  // from these settings.
  settings = ReadImgViewerSettings();
  ReadTransformDisplaySettings(transformSettings);
  UpdateDisplayOrientation();

  zoom_.SetRange(0, kZoomSteps);
  zoom_.SetPos(ZoomPositionOf(settings.zoom));
  contrast_.SetRange(0, kLevelRange);
  contrast_.SetPos(settings.contrast + kLevelOffset);
  intensity_.SetRange(0, kLevelRange);
  intensity_.SetPos(settings.intensity + kLevelOffset);

  // With no frames loaded the sizes keep their earlier values, and the ranges below are held at 0
  // or more.
  if (const ImgFrame* first = FrameAt(0)) {
    frameWidth = first->width();
    frameHeight = first->height();
  }
  layers.frameWidth = frameWidth;
  layers.frameHeight = frameHeight;
  // The last valid position is one less than the size: a frame 48 pixels wide gives 0 to 47. A
  // width of 0 would otherwise ask for a range ending at -1.
  horizontal_.SetRange(0, std::max(0, frameWidth - 1));
  vertical_.SetRange(0, std::max(0, frameHeight - 1));
  // Row 0 at the top, as in the view.
  if (auto* bar = qobject_cast<QSlider*>(vertical_.GetWidget())) {
    // A vertical slider normally has its minimum at the bottom. The first call turns the drawing
    // over and the second makes keys and wheel follow.
    bar->setInvertedAppearance(true);
    bar->setInvertedControls(true);
  }
  // Comes after the ranges, because a slider clips its position to the range in force at the time.
  SetCentre(frameWidth / 2, frameHeight / 2);

  UpdateZoomText();
  ShowLevel(kContrastGroup, ::SetContrast(settings, settings.contrast));
  ShowLevel(kIntensityGroup, ::SetIntensity(settings, settings.intensity));
  FillStackModeCombo();
  FillCrosshairCombo();
  RebuildCatalogStarOverlay(false);
  UpdateEphemerisPanel();
  EnableHandledCommands();
  UpdateMenuChecks();

  LoadArrowBitmaps();
  SetAnchors();
  const platform::ui::Rect r = GetWindowRect();
  // A window of no height gets an aspect of 1 and avoids the division by zero.
  windowAspect = r.Height() > 0 ? static_cast<double>(r.Width()) / r.Height() : 1.0;
  ShowCursorStatus();
  AutoLoadStarCatalog();
  // The first redraw is left to a timer, so it happens after this method has returned and messages
  // are being handled. OnTimer stops the timer when it fires.
  SetTimer(kTimerFirstRedraw, 1);
  if (mainDlg && shell::ReadModeNumber(mainDlg->GetCommandLine()) == kModeKnownObjectsOfFolder)
    LoadKnownObjects();
  return true;
}

void CImgViewerDlg::LoadArrowBitmaps() {
  // In the order of arrows_: up, down, left, right.
  constexpr std::array<std::array<const char*, 2>, 4> kNames = {
      {{"BUPU", "BUPD"}, {"BDOWNU", "BDOWND"}, {"BLEFTU", "BLEFTD"}, {"BRIGHTU", "BRIGHTD"}}};
  for (int i = 0; i < 4; ++i) arrows_[i].LoadBitmaps(kNames[i][0], kNames[i][1]);
  CFixedButton& left = arrows_[2];
  const platform::ui::Rect r = left.GetWindowRect();
  left.MoveWindow(r.left + 1, r.top, r.Width(), r.Height());
}

void CImgViewerDlg::ShowCursorStatus() {
  cursorStatus_.ShowWindow(settings.cursorInfo ? platform::ui::SW_SHOW : platform::ui::SW_HIDE);
}

// The two modes are given for the horizontal and then the vertical direction. The horizontal
// slider thus widens with the window and follows its bottom edge, and the vertical one does the
// reverse. The controls in the long list follow the right edge and keep their height from the top.
void CImgViewerDlg::SetAnchors() {
  AddControl(kImgViewCtrlId, kStretch, kStretch, true);
  AddControl(kHorizontalSlider, kStretch, kMove, false);
  AddControl(kVerticalSlider, kMove, kStretch, false);
  AddControl(kCrosshairCombo, kKeep, kMove, false);
  AddControl(kCursorStatus, kStretch, kMove, false);
  for (int id : {1624,
                 kStackModeCombo,
                 1880,
                 1881,
                 kIterEdit,
                 kKappaEdit,
                 1474,
                 1084,
                 kZoomGroup,
                 kZoomSlider,
                 kContrastGroup,
                 kContrastSlider,
                 kIntensityGroup,
                 kIntensitySlider,
                 kArrowUp,
                 kArrowDown,
                 kArrowLeft,
                 kArrowRight,
                 1625,
                 kCrosshairInfo})
    AddControl(id, kMove, kKeep, false);
  for (int id : {1009, 1049, 1143}) AddControl(id, kMove, kMove, false);
}

void CImgViewerDlg::FillCrosshairCombo() {
  crosshair_.ResetContent();
  for (const char* row : kCrosshairRows) crosshair_.AddString(row);
  crosshair_.SetCurSel(settings.crosshair);
}

// Picks from the layers without handing over the levels, which lets it be const, unlike
// GetDisplayedPixels. It is empty when there is no frame at firstIndex, even if a stack is loaded.
std::span<const std::uint16_t> CImgViewerDlg::ShownPixelsNow() const {
  const ImgFrame* frame = FrameAt(firstIndex);
  if (!frame) return {};
  return ChooseShownPixels(layers, settings.viewLayer, frame->pixels()).pixels;
}

// The frame stays owned by the run, so the pointer must not be kept past a change of runFrames. A
// missing main dialog and an index outside the run both give null.
ImgFrame* CImgViewerDlg::FrameAt(std::int32_t index) const {
  if (!mainDlg || index < 0 || index >= static_cast<std::int32_t>(mainDlg->runFrames.size()))
    return nullptr;
  return mainDlg->runFrames[static_cast<std::size_t>(index)].get();
}

ShownPixels CImgViewerDlg::GetDisplayedPixels() {
  return ::GetDisplayedPixels(layers, levels, settings, PixelFrameOf(FrameAt(firstIndex)),
                              PixelFrameOf(FrameAt(0)));
}

void CImgViewerDlg::ResetContrast() {
  // Redraws only when the call reports true.
  if (::ResetContrast(layers, levels, settings, PixelFrameOf(FrameAt(firstIndex)))) Redraw();
}

RenderInputs CImgViewerDlg::MakeRenderInputs(std::span<const std::uint16_t> pixels) const {
  RenderInputs in;
  in.pixels = pixels;
  // The width and height come from frame 0 as it is now, while frameWidth and frameHeight below
  // are the viewer's own copies taken when the window opened.
  if (const ImgFrame* first = FrameAt(0)) {
    in.width = first->width();
    in.height = first->height();
  }
  in.frameWidth = frameWidth;
  in.frameHeight = frameHeight;
  in.centreX = centreX;
  in.centreY = centreY;
  in.levelMid = levels.levelMid;
  in.levelSigma = levels.levelSigma;
  in.settings = settings;
  const TransformParams t = Transform().params;
  in.transform = RenderTransform{t.flipH, t.flipV, t.rotate, t.theta};
  if (ImgFrame* first = FrameAt(0)) {
    in.medianStack = first->GetMedianStack();
    // Looked up only with the star mask on, since an unset threshold has to be worked out from the
    // median stack.
    if (settings.starMask) in.starMaskThreshold = StarMaskThreshold(*first);
  }
  AddDisplayToolInputs(in);
  return in;
}

void CImgViewerDlg::RenderView(const ViewRenderJob& job) {
  // Held until the mapping has finished, so the survey overlay cannot change under the lock while
  // its pixels are being read.
  const std::unique_lock<std::mutex> survey = LockSurveyOverlay();
  RenderInputs in = MakeRenderInputs(job.pixels);
  AddSurveyOverlay(in);
  MapPixelsThreaded(in, job.viewWidth, job.viewHeight, job.buffer);
}

bool CImgViewerDlg::RenderMagnifier(std::span<std::uint32_t> buffer, const ViewPlacement& view) {
  const std::int32_t magnifier = overlays.overlaySettings.magnifier;
  // False means there is nothing to magnify. A blank view still returns true but leaves the buffer
  // as it came.
  if (magnifier == kNoMagnifier || !FrameAt(0)) return false;
  if (!IsBlankView(layers, settings.viewLayer))
    ::RenderMagnifier(MakeRenderInputs(GetDisplayedPixels().pixels), magnifier, view.viewWidth,
                      view.viewHeight, buffer);
  return true;
}

void CImgViewerDlg::SelectOverlayFont(QPainter& painter) const {
  const OverlayFont f = GetOverlayFont(overlays.overlaySettings,
                                       painter.device() ? painter.device()->logicalDpiY() : 96);
  QFont font(QString::fromStdString(f.face));
  // The font height is negative by the Windows convention for character height, so -13 becomes 13
  // pixels. Qt does not accept a pixel size of 0 or less, hence the floor of 1.
  font.setPixelSize(std::max(1, -f.height));
  painter.setFont(font);
}

void CImgViewerDlg::DrawOverlays(QPainter& painter, const ViewPlacement& view) {
  if (!FrameAt(0)) return;
  SelectOverlayFont(painter);
  ViewOverlayInputs in;
  in.viewer = settings;
  in.blank = IsBlankView(layers, settings.viewLayer);
  in.view = ViewMapping{view.zoom, view.centre.x, view.centre.y, view.viewWidth, view.viewHeight};
  in.frameWidth = frameWidth;
  in.frameHeight = frameHeight;
  // The transform is captured by value, so the marks of one draw share a single mapping and none
  // is rebuilt per point.
  in.transform = [transform = Transform()](ViewPoint p) {
    const PixelPosition d = transform.ImageToDisplay(PixelPosition{p.x, p.y});
    return ViewPoint{d.x, d.y};
  };
  in.stars = catalogStarMarks_;
  in.extractedSources = ExtractedSourcePoints();
  const std::vector<StandardStarMark> standardStars =
      standardStars_ ? standardStars_() : std::vector<StandardStarMark>{};
  in.standardStars = standardStars;
  // Kept in a named local, like the other mark lists here, so that the points last until
  // DrawViewOverlays has run whether or not the inputs copy them.
  const std::vector<ViewPoint> variableStars = VariableStarPoints();
  in.variableStars = variableStars;
  in.markerSettings = overlays.markerSettings;
  in.markers = {marker1.Overlay(), marker2.Overlay()};
  in.firstIndex = firstIndex;
  in.lastIndex = lastIndex;
  FillPrediction(in);
  CentroidCrossState cross;
  cross.centroidCrosshairs = centroidCrosshairs != 0;
  // Blinking counts only once there are pixels to blink, so a blink that has just been switched on
  // does not yet affect the cross.
  cross.blinking = layers.blinking && !layers.blinkPixels.empty();
  if (const CModifyObservationDlg* modify = ModifyObservationWindow())
    if (const auto p = modify->ActivePosition())
      cross.modifyObservationPoint = {p->first, p->second};
  in.centroidCross = CentroidCrossPoint(cross);
  if (const CApertureSettingsDlg* aperture = ApertureSettingsWindow())
    in.aperture = aperture->EditedShape();
  std::vector<KnownObjectMark> knownMarks;
  FillKnownObjectOverlay(in, knownMarks);
  std::vector<UncertaintyPoint> uncertaintyPoints;
  FillUncertaintyOverlay(in, uncertaintyPoints);
  DrawViewOverlays(painter, in);
}

void CImgViewerDlg::DrawPanels(QPainter& painter, const ViewPlacement& view) {
  // The people and the site may have changed since the last draw.
  if (mainDlg)
    panels.SetObserverTexts(FieldText(mainDlg->reportPersons.observers),
                            FieldText(mainDlg->reportPersons.measurers),
                            shell::ActiveObservatory(*mainDlg));
  const platform::ui::Rect client = view_.GetClientRect();
  PanelContext context;
  context.firstFrame = FrameAt(0);
  context.viewer = PanelViewerSize{client.Width(), client.Height(), settings.zoom};
  SelectOverlayFont(painter);
  const BlinkFrame blink = PanelBlinkFrame();
  DrawViewerInfoPanels(painter, panels, view.viewWidth, view.viewHeight, blink.count, blink.index,
                       overlays.overlaySettings, context);
}

// Gives an empty BlinkFrame when not blinking, when no source is set and when the source has no
// frame to report, so DrawPanels needs no checks.
BlinkFrame CImgViewerDlg::PanelBlinkFrame() const {
  if (!layers.blinking || !blinkSource_) return {};
  return blinkSource_().value_or(BlinkFrame{});
}

// Built afresh on each call from the current settings and frame 0, so there is no cached transform
// to refresh after a change.
DisplayTransform CImgViewerDlg::Transform() const {
  return MakeDisplayTransform(transformSettings, FirstFrameOrientation(FrameAt(0)), frameWidth,
                              frameHeight);
}

void CImgViewerDlg::UpdateDisplayOrientation() {
  const DisplayOrientation o =
      GetDisplayOrientation(transformSettings, FirstFrameOrientation(FrameAt(0)));
  panels.compassFlipX = o.flipH;
  panels.compassFlipY = o.flipV;
  panels.compassMirrored = o.parity;
  panels.wcsAvailable = o.hasWcs;
  panels.northAngle = o.north;
  panels.fieldRotation = o.rotation;
  FillSetupPlateTexts(panels, FrameAt(0), o);
}

void CImgViewerDlg::ApplyTransformSettings(const TransformDisplaySettings& changed) {
  // Must be taken before the new settings are stored, because Transform reads them. The old and
  // new mappings together let the same image point stay at the centre.
  const DisplayTransform before = Transform();
  transformSettings = changed;
  UpdateDisplayOrientation();
  const FramePixel centre = CentreKeptAcross(before, Transform(), {centreX, centreY});
  SetCentre(centre.x, centre.y);
}

bool CImgViewerDlg::RotationInForce() const {
  return Transform().params.rotate;
}

void CImgViewerDlg::ShowFrame(std::int32_t index) {
  firstIndex = index;
  // Comes after firstIndex is set, because it copies that index to lastIndex to make a range of
  // one frame.
  LeaveStackDisplay();
  UpdateCenterReadout();
  Redraw();
}

void CImgViewerDlg::LeaveStackDisplay() {
  previewShown_ = false;
  layers.hasStacks = false;
  layers.blinking = false;
  lastIndex = firstIndex;
  stackSource = 0;
}

// Shows one frame as it is and several as a zero-motion stack over the range from the first to the
// last. An empty selection leaves the picture alone but still ends the preview.
void CImgViewerDlg::ShowSelection(std::span<const int> frames) {
  previewShown_ = false;
  if (frames.empty()) return;
  ImgFrame* first = FrameAt(0);
  // The main dialog is used here without a check of its own: a non-null first frame proves that it
  // exists.
  const std::span<const std::uint16_t> stack =
      frames.size() > 1 && first
          ? StackFrames(*first, frames, mainDlg->runFrames.size(), settings.stackMode)
          : std::span<const std::uint16_t>{};
  // Without a device the first row is shown on its own.
  if (stack.empty()) {
    ShowFrame(frames.front());
    return;
  }
  SetZeroMotionStack(layers, stack);
  firstIndex = frames.front();
  lastIndex = frames.back();
  levels.forceLevels = true;
  stackSource = 0;
  UpdateCenterReadout();
  Redraw();
}

void CImgViewerDlg::SetContrast(std::int32_t value) {
  // The slider position and caption come from the returned level and not from the argument, so
  // both show what the settings took.
  const LevelSlider level = ::SetContrast(settings, value);
  contrast_.SetPos(level.position);
  ShowLevel(kContrastGroup, level);
}

void CImgViewerDlg::SetIntensity(std::int32_t value) {
  const LevelSlider level = ::SetIntensity(settings, value);
  intensity_.SetPos(level.position);
  ShowLevel(kIntensityGroup, level);
}

void CImgViewerDlg::ShowZeroMotionImage(std::span<const std::uint16_t> pixels, std::int32_t width,
                                        std::int32_t height) {
  previewShown_ = false;
  ::ShowZeroMotionImage(layers, levels, settings, PixelFrame{pixels, width, height});
  Redraw();
}

// Stores the layer without redrawing or refreshing the readout, as SetSecondaryStack does too, so
// the caller has to do that when it is ready.
void CImgViewerDlg::SetMotionStack(std::span<const std::uint16_t> pixels,
                                   const StackMotion& motion) {
  previewShown_ = false;
  ::SetMotionStack(layers, pixels, motion);
}

void CImgViewerDlg::SetSecondaryStack(std::span<const std::uint16_t> pixels,
                                      const StackMotion& motion) {
  ::SetSecondaryStack(layers, pixels, motion);
}

void CImgViewerDlg::StepImageManagerRow(int delta) {
  CImageManagerDlg* manager = ImageManager();
  if (!manager) return;
  auto& list = manager->list();
  // With no row selected the search returns -1, which is raised to 0 so that the step starts from
  // the first row.
  const int first = std::max(0, list.GetNextItem(-1, platform::ui::LVNI_SELECTED));
  manager->SelectRange(WheelRow(first, list.GetItemCount(), delta), 1, true);
}

// Stores the centre as given, without clamping it. Callers that need it inside the frame must
// limit it first, as OnArrow does.
void CImgViewerDlg::SetCentre(std::int32_t x, std::int32_t y) {
  centreX = x;
  centreY = y;
  horizontal_.SetPos(x);
  vertical_.SetPos(y);
  UpdateCenterReadout();
  Redraw();
}

void CImgViewerDlg::SetZoomPosition(std::int32_t position) {
  zoom_.SetPos(position);
  // Position 3 gives a zoom of 8. The position is not clamped here and must lie between 0 and 10,
  // since shifting by a negative amount is undefined.
  settings.zoom = 1 << position;
  UpdateCenterReadout();
  Redraw();
  UpdateZoomText();
  RestartSaveTimer();
}

void CImgViewerDlg::RestartSaveTimer() {
  // Restarting the delay on each change means that a drag leads to one save, half a second after
  // the last movement.
  KillTimer(kTimerSaveSettings);
  SetTimer(kTimerSaveSettings, kSaveDelayMs);
}

void CImgViewerDlg::UpdateZoomText() {
  SetDlgItemText(kZoomGroup, ZoomCaption(settings.zoom));
}

void CImgViewerDlg::ShowLevel(int group, const LevelSlider& level) {
  SetDlgItemText(group, level.caption);
}

void CImgViewerDlg::UpdateCenterReadout() {
  // The readout needs its control, so calls made before the window exists do nothing.
  if (!IsWindow()) return;
  const ReadoutSource source{Transform(), GetDisplayedPixels().pixels, FirstFramePlate(FrameAt(0))};
  const CenterReadout readout = MakeCenterReadout(source, {centreX, centreY});
  crosshairInfo_.SetWindowText(readout.text);
  // Uses the pixels and the image position already found for the text, so the value grid and the
  // readout agree.
  RefillFrameValues(source.pixels, readout.pixel);
}

void CImgViewerDlg::UpdateCursorReadout(std::int32_t x, std::int32_t y) {
  if (!settings.cursorInfo || !FrameAt(0)) return;
  const ReadoutSource source{Transform(), GetDisplayedPixels().pixels, FirstFramePlate(FrameAt(0))};
  const platform::ui::Rect client = view_.GetClientRect();
  // The cursor position is in view pixels, so the client size, zoom and centre are needed to turn
  // it into a place in the image.
  const ViewPlacement view{client.Width(), client.Height(), settings.zoom, {centreX, centreY}};
  cursorStatus_.SetWindowText(MakeCursorReadout(source, view, x, y));
}

void CImgViewerDlg::OnHScroll(int code, int position, CWnd* bar) {
  // The vertical slider changes only the centre, which is not part of the settings, so this branch
  // starts no save.
  if (bar == &vertical_) {
    centreY = position;
    UpdateCenterReadout();
    Redraw();
    return;
  }
  auto positionOf = [&](CMySliderCtrl& slider) {
    // The slider that moved uses the position delivered with the message, and the others are read
    // from their controls.
    return bar == &slider ? position : slider.GetPos();
  };
  settings.zoom = 1 << std::clamp(positionOf(zoom_), 0, kZoomSteps);
  // The offset is removed to get the signed value back: position 1300 is a contrast of 300.
  const LevelSlider contrast = ::SetContrast(settings, positionOf(contrast_) - kLevelOffset);
  const LevelSlider intensity = ::SetIntensity(settings, positionOf(intensity_) - kLevelOffset);
  if (bar == &horizontal_) centreX = position;
  UpdateCenterReadout();
  Redraw();
  if (bar == &zoom_) UpdateZoomText();
  if (bar == &contrast_) ShowLevel(kContrastGroup, contrast);
  if (bar == &intensity_) ShowLevel(kIntensityGroup, intensity);
  RestartSaveTimer();
  CResizingDialog::OnHScroll(code, position, bar);
}

void CImgViewerDlg::OnSliderDoubleClick(int id) {
  switch (id) {
    case kZoomSlider:
      zoom_.SetPos(kDefaultZoomPosition);
      // Must match the default slider position set above: 1 shifted left by 5 is 32.
      settings.zoom = 32;
      UpdateZoomText();
      break;
    case kContrastSlider:
      contrast_.SetPos(kLevelOffset);
      ShowLevel(kContrastGroup, ::SetContrast(settings, 0));
      break;
    case kIntensitySlider:
      intensity_.SetPos(kLevelOffset);
      ShowLevel(kIntensityGroup, ::SetIntensity(settings, 0));
      break;
    case kHorizontalSlider:
      horizontal_.SetPos(frameWidth / 2);
      centreX = frameWidth / 2;
      UpdateCenterReadout();
      Redraw();
      // The two centre sliders return early because the centre is not saved. The other three go on
      // to the redraw and an immediate save.
      return;
    case kVerticalSlider:
      vertical_.SetPos(frameHeight / 2);
      centreY = frameHeight / 2;
      UpdateCenterReadout();
      Redraw();
      return;
  }
  Redraw();
  SaveSettings();
}

void CImgViewerDlg::OnTimer(int id) {
  if (id == kTimerSaveSettings) {
    // The timer repeats until it is killed, so each of these two is stopped on its first tick.
    KillTimer(kTimerSaveSettings);
    SaveSettings();
  } else if (id == kTimerFirstRedraw) {
    KillTimer(kTimerFirstRedraw);
    Redraw();
    // Runs the selection handling once at start, so the viewer takes up the rows already selected
    // in the image manager.
    if (CImageManagerDlg* manager = ImageManager()) manager->OnSelectionChanged();
    UpdateCenterReadout();
  } else {
    CResizingDialog::OnTimer(id);
  }
}

void CImgViewerDlg::OnSize(int type, int cx, int cy) {
  CResizingDialog::OnSize(type, cx, cy);
  // A resize can arrive while the window is still being built, before the view exists.
  if (view_.IsWindow()) Redraw();
}

void CImgViewerDlg::OnCrosshairChanged() {
  // No selection reads as -1 and is stored as 0, the row without crosshairs.
  settings.crosshair = std::max(0, crosshair_.GetCurSel());
  Hand3DViewerCrosshair();
  SaveSettings();
  Redraw();
}

void CImgViewerDlg::OnLevelMode(int command) {
  SelectLevelMode(settings, command);
  SaveSettings();
  Redraw();
  UpdateMenuChecks();
}

void CImgViewerDlg::OnArrow(int id) {
  // An observation being modified gets the arrow first, and if it takes it the view stays where it
  // is.
  if (NudgeModifyObservation(id)) return;
  const bool page = platform::ui::IsShiftKeyDown();
  const platform::ui::Rect view = view_.GetClientRect();
  // With Shift held, a step is the size of the view in pixels: a view 500 wide moves the centre by
  // 500, whatever the zoom.
  const int stepY = page ? view.Height() : 1;
  const int stepX = page ? view.Width() : 1;
  int x = centreX, y = centreY;
  if (id == kArrowUp) y -= stepY;
  if (id == kArrowDown) y += stepY;
  if (id == kArrowLeft) x -= stepX;
  if (id == kArrowRight) x += stepX;
  // Without rotation the centre is held inside the frame, 0 to 47 for 48 pixels. A rotated picture
  // can reach outside those bounds on the display, so no limit is applied then.
  if (!RotationInForce()) {
    x = std::clamp(x, 0, std::max(0, frameWidth - 1));
    y = std::clamp(y, 0, std::max(0, frameHeight - 1));
  }
  SetCentre(x, y);
}

bool CImgViewerDlg::PreTranslateMessage(Message& message) {
  const bool key = message.id == platform::ui::WM_KEYDOWN || message.id == platform::ui::WM_KEYUP;
  const int vk = static_cast<int>(message.wParam);
  const bool arrow = vk == platform::ui::VK_LEFT || vk == platform::ui::VK_RIGHT ||
                     vk == platform::ui::VK_UP || vk == platform::ui::VK_DOWN;
  CWnd* focus = CWnd::FromWidget(QApplication::focusWidget());
  const bool slider = focus == &zoom_ || focus == &contrast_ || focus == &intensity_;
  // The three level and zoom sliders keep the arrow keys for themselves while they have the focus.
  // Elsewhere the arrows pan the view.
  if (!key || !arrow || slider) return CResizingDialog::PreTranslateMessage(message);
  if (message.id == platform::ui::WM_KEYDOWN) {
    // Left and Up give +1, the opposite sign to the centre steps in OnArrow.
    const int dx = vk == platform::ui::VK_LEFT ? 1 : vk == platform::ui::VK_RIGHT ? -1 : 0;
    const int dy = vk == platform::ui::VK_UP ? 1 : vk == platform::ui::VK_DOWN ? -1 : 0;
    view_.PanBy(dx, dy);
  }
  // Key releases are swallowed along with presses, so the focused control does not see half of a
  // keystroke.
  return true;
}

LRESULT CImgViewerDlg::WindowProc(Message& message) {
  const auto box = [this](const char* text, const char* caption) {
    platform::MessageBox(GetSafeHwnd(), text, caption, platform::MB_OK);
  };
  switch (message.id) {
    case MSG_VIEWER_KNOWN_OBJECTS:
      if (message.lParam == 0)
        box("MPCORB file cannot be read\r\nVerify correct path in Settings->MPCORB", "Error");
      else if (message.lParam == 1)
        box("Load process aborted by user", "Info");
      else if (message.lParam == 2)
        OpenKnownObjectsWindow();
      // Results 0 and 1 end the job here, after their message box. Result 2 opens the window and
      // leaves the job's state alone.
      if (message.lParam == 0 || message.lParam == 1) EndKnownObjectsJob(1);
      break;
    case MSG_VIEWER_VIDEO_RESULT:
      if (message.wParam == 700) {
        if (message.lParam == -1)
          box("Video encoding successful", "Info");
        else
          box("Video encoding failed", "Error");
      }
      break;
    case MSG_VIEWER_ORBIT_RESULT:
      if (!ReadOnlineOrbitResult()) box("Unable to open ephemeris file for reading", "Error");
      break;
    case MSG_VIEWER_SHOW_BUFFER:
      if (message.lParam == 1) {
        OnResetView();
      } else {
        // wParam carries the address of a span, so the sender must keep that span and its pixels
        // alive while the message is handled. With 0 there is no new image and just the contrast
        // is reset.
        if (message.wParam != 0)
          ShowExternalImage(
              *reinterpret_cast<const std::span<const std::uint16_t>*>(message.wParam));
        ResetContrast();
      }
      break;
    default:
      break;
  }
  // The base class also gets the messages handled above, after their own work is done.
  return CResizingDialog::WindowProc(message);
}

void CImgViewerDlg::OnResetView() {
  // Resetting means selecting the first row in the image manager. Without a manager nothing
  // happens.
  if (CImageManagerDlg* manager = ImageManager()) manager->SelectRange(0, 1, true);
}

void CImgViewerDlg::SetLargeView(bool on) {
  settings.largeView = on ? 1 : 0;
  // The small size is 777 by 652, and the large one adds 256 each way to make 1033 by 908.
  const int cx = kSmallWidth + kLargeStep * (on ? 1 : 0);
  const int cy = kSmallHeight + kLargeStep * (on ? 1 : 0);
  using namespace platform::ui;
  // An interactive window keeps its place. Otherwise the window is put far off the screen and is
  // not activated, but still gets its full size so that the view has the right dimensions.
  if (IsInteractive())
    SetWindowPos(ZOrder::Keep, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
  else
    SetWindowPos(ZOrder::Keep, -32000, -32000, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  SaveSettings();
  Redraw();
  UpdateMenuChecks();
  // The recorder shows sizes that depend on this window, so an open one is told after the resize.
  if (CRecordImgViewerDlg* recorder = RecorderWindow()) recorder->UpdateSizeLabels();
}

void CImgViewerDlg::UpdateMenuChecks() {
  platform::ui::CMenu* menu = GetMenu();
  if (!menu) return;
  // Most rows are checked when their value is set. Commands 34082 and 33713 are the reverse,
  // checked when the layout bit or the raw magnitudes setting is clear.
  const struct {
    int id;
    bool checked;
  } checks[] = {
      {32882, settings.catalogStars != 0},
      {32886, settings.inverted != 0},
      {kCmdLargeView, settings.largeView != 0},
      {34082, (settings.layoutFlags & 1) == 0},
      {33024, centroidCrosshairs != 0},
      {33323, settings.falseColor != 0},
      {33356, settings.starMask != 0},
      {33434, settings.cursorInfo != 0},
      {33344, settings.photometryStars != 0},
      {33713, settings.rawMagnitudes == 0},
      {33459, settings.activeCompStars != 0},
      {kAutomaticLevelsCommand, settings.levelMode == kAutomaticLevels},
      {kManualLevelsCommand, settings.levelMode == kManualLevels},
      {33365, showExtractedSources != 0},
  };
  for (const auto& c : checks) menu->CheckMenuItem(c.id, c.checked);
}
