#pragma once
// CImgViewerDlg: the modeless "Image Viewer" window (template 156, menu 266). It shows the
// frame at firstIndex of the main dialog's loaded frames in its view control and carries the
// zoom, contrast, intensity and position sliders, the crosshair choice, the arrow buttons and
// the information boxes around it. It owns the viewer's view settings.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "astrometry/aperture_measurement.h"
#include "foundation/ui/my_edit.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "foundation/ui/my_slider_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "platform/ui/controls.h"
#include "viewer/display_levels.h"
#include "viewer/display_transform.h"
#include "viewer/image_render.h"
#include "viewer/img_viewer_settings.h"
#include "viewer/marker_motion.h"
#include "viewer/ui/fixed_button.h"
#include "viewer/ui/img_view_ctrl.h"
#include "viewer/view_overlays.h"
#include "viewer/viewer_info_panels.h"
#include "viewer/viewer_marker.h"

class CAnimatedGifDlg;
class CApertureSettingsDlg;
class CZeroApertureDlg;
class CImageManagerDlg;
struct FitsExtraCards;
struct SaveFitsOptions;
struct CatalogStar;
struct ObsRecord;
struct TrackRecord;
struct ObservationMeasurement;
struct Observation;
struct CreateObservationInputs;
class StarCatalog;
class CMarkerSettingsDlg;
class CMarkerDlg;
class CRecordImgViewerDlg;
class CModifyObservationDlg;
class CStarExtractionDlg;
class COverlaySettingsDlg;
class CSkyloomDlg;
class CStackDlg;
class CTrackNavigatorDlg;
class CTransformDisplayDlg;
class CUncertaintyPlotDlg;
class GifRecording;
class ImgFrame;
class ViewerLineFixPreview;
class ViewerEditTools;
class ViewerStarExtraction;

constexpr int kImgViewerTemplate = 156;
constexpr int kImgViewerMenu = 266;
constexpr int kImgViewerPlacementVersion = 0x20002;

// Messages the viewer takes. 32799: lParam 1 resets the view; otherwise wParam, when not 0,
// is the address of a std::span<const std::uint16_t> of frame-sized pixels kept alive by the
// sender until the send returns, shown with ShowExternalImage, and the levels are reset.
constexpr unsigned MSG_VIEWER_SHOW_BUFFER = 32799;
constexpr unsigned MSG_VIEWER_ORBIT_RESULT = 32838;
constexpr unsigned MSG_VIEWER_KNOWN_OBJECTS = 32774;
constexpr unsigned MSG_VIEWER_VIDEO_RESULT = 32771;
// To the main window: wParam 1 switches Large View off around another window, 2 restores it.
constexpr unsigned MSG_VIEWER_HOLD_LARGE_VIEW = 32809;

// Controls.
constexpr int kZoomSlider = 1050;
constexpr int kZoomGroup = 1052;
constexpr int kHorizontalSlider = 1053;
constexpr int kVerticalSlider = 1105;
constexpr int kCrosshairCombo = 1216;
constexpr int kContrastSlider = 1222;
constexpr int kIntensitySlider = 1223;
constexpr int kContrastGroup = 1390;
constexpr int kIntensityGroup = 1391;
constexpr int kArrowUp = 1130, kArrowDown = 1131, kArrowLeft = 1132, kArrowRight = 1133;
constexpr int kCrosshairInfo = 1376;
constexpr int kCursorStatus = 1377;
constexpr int kStackModeCombo = 1831;
constexpr int kIterEdit = 1324, kKappaEdit = 1325;
constexpr int kViewPsfButton = 1009;
constexpr int kIterLabel = 1880, kKappaLabel = 1881;
constexpr int kZeroMotionRadio = 1474, kTrackedRadio = 1084;

// Menu commands of this window's own.
constexpr int kCmdLargeView = 33228;
constexpr int kCmdResetView = 33259;
constexpr int kCmdResetContrast = 33242;
constexpr int kCmdMarkerSettings = 33239;
constexpr int kCmdOverlaySettings = 33237;
constexpr int kCmdTransformDisplay = 33238;
constexpr int kCmdLineFix = 33868;
constexpr int kCmdCalibrationKernel = 33245;
constexpr int kCmdConvolveTest = 33246;
constexpr int kCmdSubtractSignal = 33534;
constexpr int kCmdApplyBackground = 33535;
constexpr int kCmdColorCalibration = 33863;
constexpr int kCmdModifyAperture = 33346;
constexpr int kCmdFindCompStars = 33345;
constexpr int kCmdOpenActiveCompStars = 33438;
constexpr int kCmdModifySkyComputation = 33589;
constexpr int kCmdCalibratedMagnitudes = 33713;
constexpr int kCmdTrackSatelliteId = 33909;
constexpr int kCmdSquareView = 34082;

// Timers.
constexpr int kTimerSaveSettings = 6;
constexpr int kTimerFirstRedraw = 3;

struct StackTimeSpanOfFrames {
  double totalExposure = 0.0;
  StackTimeSpan times;
};

// The motion-stack kernel of a stack mode of the viewer; 0 for none.
std::int32_t MotionStackKernel(std::int32_t stackMode);

class CImgViewerDlg : public CResizingDialog {
 public:
  CImgViewerDlg(CSkyloomDlg* main, platform::ui::CWnd* parent);
  ~CImgViewerDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange() override;
  bool PreTranslateMessage(platform::Message& message) override;
  platform::LRESULT WindowProc(platform::Message& message) override;
  void OnHScroll(int code, int position, platform::ui::CWnd* bar) override;
  void OnTimer(int id) override;
  void OnSize(int type, int cx, int cy) override;
  // With "Square View" on, a drag keeps windowAspect.
  void OnSizing(int edge, platform::ui::Rect& rect) override;

  ImgViewerSettings& Settings() { return settings; }
  void SaveSettings() const { WriteImgViewerSettings(settings); }
  CSkyloomDlg* MainDlg() const { return mainDlg; }
  CImgViewCtrl& View() { return view_; }
  // Runs once, at the view's next left-button release (the comet window's tail measurement).
  std::function<void()> onNextMouseRelease;
  CMySliderCtrl& ZoomSlider() { return zoom_; }

  // The main dialog's loaded frame at an index; null when there is none.
  ImgFrame* FrameAt(std::int32_t index) const;
  // The 16-bit pixels now shown, with the levels brought up to date; empty without a frame at
  // firstIndex.
  ShownPixels GetDisplayedPixels();
  // The same pixels as they are, the levels left alone.
  std::span<const std::uint16_t> ShownPixelsNow() const;
  // The levels computed again from the shown pixels.
  void ResetContrast();
  // Shows the frame at index on its own.
  void ShowFrame(std::int32_t index);
  // Back to the first shown frame on its own, out of any stack or blink; no redraw.
  void LeaveStackDisplay();
  // The display transform over the frame size now.
  DisplayTransform Transform() const;
  // True while the display transform rotates the view, which lifts the clamps of the centre.
  bool RotationInForce() const;
  // "View POSS image (online)": a new sky-survey window downloading the cut-out about the view
  // centre, unless the first frame is not plate solved or a download is still running
  // (img_viewer_survey.cpp).
  void OpenSurveyImage();
  // Shows the frames of the image manager's selected rows (frame indices); several rows show
  // their zero-motion stack by the stack mode.
  void ShowSelection(std::span<const int> frames);
  // Clamped to -1000..1000 and stored; the slider and the caption follow. Neither saves nor
  // redraws.
  void SetContrast(std::int32_t value);
  void SetIntensity(std::int32_t value);
  // An outside result (width x height) in layer 0 with its own levels; the view redraws.
  void ShowZeroMotionImage(std::span<const std::uint16_t> pixels, std::int32_t width,
                           std::int32_t height);
  void SetMotionStack(std::span<const std::uint16_t> pixels, const StackMotion& motion);
  // Frames (indices) stacked along a motion with the kernel in layer 1, above background in
  // layer 2 and the set's median stack in layer 0; false without a device or frames. Neither
  // centres nor redraws.
  bool ShowMotionSelection(std::span<const int> frames, const StackMotion& motion,
                           std::int32_t kernel);
  void SetSecondaryStack(std::span<const std::uint16_t> pixels, const StackMotion& motion);
  // The image manager's selected frames (all with allFrames, or with fewer than two selected)
  // stacked along the rates into the three layers by the stack mode; the view redraws. False
  // without an image manager or frames.
  bool MakeMotionStack(const StackMotion& rates, bool allFrames, bool clearStackLabels);
  // The straight-line motion of the two markers; nothing after an "Error" box.
  std::optional<MarkerMotion> MotionFromMarkers();
  // Stacked along the markers' motion and centred on their midpoint.
  void StackFromMarkers();
  // Frames selected in the image manager between firstIndex and lastIndex.
  std::int32_t CountSelectedFramesInStack() const;
  // Exposure sum and times of the frames stacked now; nothing without frames.
  std::optional<StackTimeSpanOfFrames> GetStackTimeSpan() const;
  // The image manager's selected frames stacked along its ephemeris' motion between the first
  // and the last of them, centred on the object; false (with the manager's message unless
  // quiet) when it has no motion.
  bool StackOnEphemeris(bool quiet);

  // "Load Known Objects...": the settings and a plate-solved first frame are checked, then the
  // database loads (32774 reports the end) or the Known Objects window opens at once.
  void LoadKnownObjects();
  void OpenKnownObjectsWindow();
  // The catalog stars inside the frame, projected through the first frame's plate solution.
  void RebuildCatalogStarOverlay(bool redraw);
  std::span<const OverlayStar> CatalogStarMarks() const { return catalogStarMarks_; }
  // The star catalog loads when its settings ask for it and the first frame is plate-solved,
  // never during an unattended job.
  void AutoLoadStarCatalog();
  // "Generate Coordinate File...".
  void WriteCoordinateFile();
  // The image manager's ephemeris at the set's mean time in the panel.
  void UpdateEphemerisPanel();
  // The online orbit result's first ephemeris point in the panel; false when the file cannot be
  // read.
  bool ReadOnlineOrbitResult();
  // The image manager's selection moves to the next row (delta > 0) or the previous one.
  void StepImageManagerRow(int delta);
  // Where the image manager of the moment is found; the main window may replace it.
  void SetImageManagerSource(std::function<CImageManagerDlg*()> source) {
    imageManager_ = std::move(source);
  }
  // What "Apply Object..." of the overlay settings runs; unset: nothing.
  void SetApplyObjectHandler(std::function<void()> handler) { applyObject_ = std::move(handler); }
  // A menu command whose window the main window opens (the tool windows of other subsystems).
  void SetToolCommand(int id, std::function<void()> handler) {
    AddCommandHandler(id, std::move(handler));
    EnableHandledCommands();
  }
  // One object's ephemeris values into the panel, then a redraw (the overlay font is chosen at
  // every paint).
  void ShowObjectEphemeris(const EphemerisValues& values);
  // The blink window's stacks and shown index; absent while there is no blink window.
  void SetBlinkSource(std::function<std::optional<BlinkFrame>()> source) {
    blinkSource_ = std::move(source);
  }
  // The Standard Fields window's stars at their pixel positions; unset or empty while it is not
  // open.
  void SetStandardStarSource(std::function<std::vector<StandardStarMark>()> source) {
    standardStars_ = std::move(source);
  }
  // What the observation box labels: the blink window's frame while the view blinks.
  BlinkFrame PanelBlinkFrame() const;

  void SetLargeView(bool on);
  // "Square View" on: the window takes windowAspect at once; off: free sizing.
  void SetSquareView(bool on);
  // The "Dynamic Stacking" controls from the settings: the mode row, the K-sigma values
  // (enabled for the two K-sigma modes only) and the radio button of the view layer.
  void FillStackModeCombo();
  // A caller's frame-sized image as the tracked layer with no motion; a running blink stops.
  // False, with nothing changed, for pixels of another size.
  bool ShowExternalImage(std::span<const std::uint16_t> pixels);
  // The sky position (degrees) at the view centre through the first frame's plate solution;
  // false with both 0 without a frame or a plate solution.
  bool GetCenterSky(double& ra, double& dec) const;
  void UpdateMenuChecks();
  // A handler of this window takes command id.
  bool HandlesCommand(int id) const { return handledCommands_.count(id) > 0; }
  // Every item of the menu without a handler is greyed.
  void EnableHandledCommands();
  // Moves the centre (display coordinates) and its sliders.
  void SetCentre(std::int32_t x, std::int32_t y);
  // Centres the view on an image pixel (truncated), or on a sky position (RA, Dec in degrees)
  // through the first frame's plate solution.
  void CenterOnPixel(double x, double y);
  void CenterOnSky(double ra, double dec);
  void SetZoomPosition(std::int32_t position);
  void UpdateCenterReadout();
  void UpdateZoomText();
  void UpdateCursorReadout(std::int32_t x, std::int32_t y);
  void RestartSaveTimer();
  // The reset of a slider's double click.
  void OnSliderDoubleClick(int id);
  void Redraw() { view_.Redraw(); }
  // The main window's 3D viewer, when open, samples the pixels the view shows now
  // (img_viewer_3d.cpp).
  void Refresh3DViewer(std::span<const std::uint16_t> pixels, int width, int height,
                       bool statistics);
  // A changed record of the Transform Display window: copied, the compass and the centre
  // read-out follow, the view redraws.
  void ApplyTransformSettings(const TransformDisplaySettings& changed);
  // A change in the Overlay Settings window; the overlay font follows the record at every redraw.
  void ApplyOverlaySettings() { Redraw(); }
  // The parts of a redraw over the mapped view: the overlays, the 128 x 128 magnifier of the
  // pixels around the centre (false when none is shown) and the text panels.
  void DrawOverlays(QPainter& painter, const ViewPlacement& view);
  bool RenderMagnifier(std::span<std::uint32_t> buffer, const ViewPlacement& view);
  void DrawPanels(QPainter& painter, const ViewPlacement& view);

  // Marker 0 or 1 at the view centre (atCentre) or under the cursor, on the star's centroid
  // when asked; the view redraws.
  void SetMarker(int index, bool centroid, bool atCentre);
  // The marker placed on the frames now shown where it is; a placement by mouse follows.
  void SelectMarker(int index);
  // Moves a marker to an image position; the view redraws.
  void MoveMarker(int index, double x, double y);
  ViewerMarker& Marker(int index) { return index == 0 ? marker1 : marker2; }
  // "Track - Current Position": a track at the view centre with the shown stack's motion (none
  // on a single frame), moved to the first frame along it.
  void CreateTrackAtCenter();
  // "Track - From Markers": a track along the two markers' motion from where it puts the object
  // on the first frame.
  void CreateTrackFromMarkers();
  // "Track - Satellite ID": a fast track from the two markers in the results window, which is
  // opened when there is none.
  void CreateSatelliteIdTrack();
  // The Track Navigator refreshed or opened, with the Track - Combine and Track - Positions
  // windows opened when missing; the navigator is placed and, in interactive use, raised.
  CTrackNavigatorDlg* OpenTrackDialogs();
  // "&Marker Info": a new Markers window beside the viewer in place of an open one.
  void OpenMarkerInfo();
  // The open Markers window, null when there is none; its read-outs after a marker change.
  CMarkerDlg* MarkerWindow() const;
  void UpdateMarkerWindow();
  // "&Uncertainty Plot": a new Uncertainty Plot window in place of an open one; the open one,
  // null when there is none.
  void OpenUncertaintyPlot();
  CUncertaintyPlotDlg* UncertaintyPlotWindow() const;
  // The object at the view centre measured for the Object Profile window, which is opened
  // first when open is set; nothing without that window.
  void ShowPsfAtCenter(bool open);

  // The settings windows, each in place of an open one; the marker window opens beside the
  // viewer.
  void OpenMarkerSettings();
  void OpenOverlaySettings();
  void OpenTransformDisplay();
  // The main window's Line Fix window, previewing on this view.
  void OpenLineFix();
  // A preview in the zero-motion layer, and its removal: the frame shows again with its own
  // levels (a stack shown since stays).
  void ShowPreview(std::span<const std::uint16_t> pixels, std::int32_t width, std::int32_t height);
  void ClearPreview();
  // The last drawn view as a PNG file.
  bool SaveViewPng(const std::string& path) const;
  // The whole frame rendered at a zoom (1/32 units) into a square picture, at most 12000 on a
  // side, the frame centred in it when the view is centred on the frame.
  bool SaveFieldPng(const std::string& path, std::int32_t zoom);
  // The shown pixels as a 16-bit FITS file with the first frame's header, the stack's times and
  // frame count, filter, air mass, view centre, zero point and plate scale.
  // False, after a box that names the file and the reason, when nothing was saved.
  bool SaveAsFits(const SaveFitsOptions& options, const std::string& path);
  // The files of the loaded set, which a save never writes over.
  std::vector<std::string> LoadedFiles() const;
  CStarExtractionDlg* StarExtractionWindow() const { return starExtraction_.get(); }
  CMarkerSettingsDlg* MarkerSettingsWindow() const { return markerSettingsDlg_.get(); }
  COverlaySettingsDlg* OverlaySettingsWindow() const { return overlaySettingsDlg_.get(); }
  CTransformDisplayDlg* TransformDisplayWindow() const { return transformDisplayDlg_.get(); }
  // The animated-GIF recording of the view, and its window while one is open.
  GifRecording& GifRecorder() { return *gifRecording_; }
  CAnimatedGifDlg* AnimatedGifWindow() const;
  // At the end of every redraw: the composed view as a frame while the recording runs.
  void CaptureGifFrame();
  // The editing and colour windows, made on first use.
  ViewerEditTools& EditTools();
  CImageManagerDlg* ImageManagerWindow() const { return ImageManager(); }

  // The Recorder window, made on first use and kept, beside the viewer; null before.
  void OpenRecorderWindow();
  CRecordImgViewerDlg* RecorderWindow() const;
  // Ctrl plus the letter (0 "A" to 25 "Z") opens the Recorder window and starts or stops a
  // recording; in place of the key set before.
  void RegisterRecordHotKey(std::int32_t letter);
  // "Save FITS Sequence...": every loaded frame as a 16-bit FITS file in a chosen folder.
  void SaveFitsSequence();
  // While a recording runs, a red dashed frame beside the view.
  bool OnPaint(QPainter& painter) override;

  // The Modify Observation window, in place of an open one, for the observation at an image
  // position; the view shows the position.
  void OpenModifyObservation(double x, double y);
  // The observation chosen in the observation list measured again, mode 0 at (x, y), mode 1
  // centroided at the view centre; x and y receive the new position. False when nothing was
  // measured.
  bool RemeasureObservation(int mode, double& x, double& y);
  // The open Modify Observation window; null when there is none.
  CModifyObservationDlg* ModifyObservationWindow() const;
  // The aperture editor while it is open.
  CApertureSettingsDlg* ApertureSettingsWindow() const;
  void OpenApertureSettings();
  // A measurement on the frames shown, with the stack's motion, goes to the main window's
  // Observations window, built when missing and shown unless the record is wanted in out.
  // False when nothing was made.
  bool AddObservationToWindow(ObservationMeasurement measurement,
                              std::span<const CatalogStar* const> compStars,
                              ObsRecord* out = nullptr);
  // "Create Observation": the object at the view centre measured on the pixels shown, at the
  // markers' midpoint when both mark it, else at position when given; the result goes to the
  // Observations window (to out when given). False after an "Error" box when nothing was made.
  bool CreateObservationAtCenter(ObsRecord* out = nullptr, std::int32_t kind = 0,
                                 std::optional<PixelPosition> position = std::nullopt);
  // The same with its own aperture and centroid half-box in place of the shared ones, which
  // stay as they are for every other measurement.
  bool CreateObservationAtCenterWith(const ApertureSettings& aperture,
                                     std::int32_t measurementRadius);
  // "Zero Aperture...": replaces an open tool.
  void OpenZeroAperture();
  CZeroApertureDlg* ZeroApertureWindow() const;
  // The object at the star centroid near an image position, measured on the pixels shown
  // without comparison stars, with its FWHM; nothing after an "Error" box.
  std::optional<Observation> MeasureAtPosition(const StarCatalog& catalog, double x, double y);
  // The Stack window of "Stack - Custom", null before it was chosen.
  CStackDlg* StackWindow() const { return stackDlg_.get(); }

  // The view state that other windows read and change.
  ImgViewerSettings settings;
  CSkyloomDlg* mainDlg = nullptr;
  std::int32_t frameWidth = 0, frameHeight = 0;
  std::int32_t centreX = 0, centreY = 0;
  std::int32_t firstIndex = 0, lastIndex = 0;
  DisplayLayers layers;
  DisplayLevels levels;
  std::int32_t stackSource = 0;
  std::uint8_t centroidCrosshairs = 1;
  std::uint8_t showExtractedSources = 0;
  std::int32_t ksIterations = 5;
  float ksKappa = 2.0f;
  double windowAspect = 1.0;
  TransformDisplaySettings transformSettings;
  ViewOverlayState overlays;
  ViewerInfoPanels panels;
  ViewerMarker marker1, marker2;

 private:
  // Every command handler goes through here, so that the menu greys what nothing handles.
  void AddCommandHandler(int id, Handler handler);
  void RegisterHandlers();
  void RegisterToolCommands();
  void RegisterDisplayCommands();
  // Flips a switch of the settings (clearing another one when it comes on), saves and redraws.
  void ToggleSaved(std::uint8_t ImgViewerSettings::*field,
                   std::uint8_t ImgViewerSettings::*clearedWhenOn = nullptr);
  void ToggleExtractedSources();
  std::span<const ViewPoint> ExtractedSourcePoints() const;
  // The Known Variable Stars window's stars while it shows them in the viewer.
  std::vector<ViewPoint> VariableStarPoints() const;
  void ShowCursorStatus();
  void SaveViewPngAsked();
  void ShowZeroPoint();
  void RegisterLocateCommands();
  void RegisterKnownObjectCommands();
  void RegisterCatalogCommands();
  void RegisterExportCommands();
  void AddStackCards(FitsExtraCards& cards) const;
  void RegisterObservationCommands();
  void RegisterAccuracyTestCommand();
  void RegisterMarkerInfoCommands();
  void RegisterTrackCommands();
  // The refusal with fewer than four loaded frames, as an "Error" box; false after it.
  bool HasTrackFrames();
  // Appended to the first frame's tracks, which the navigator lists and selects; nothing while
  // the navigator's workers read the list.
  void AddTrack(const TrackRecord& track);
  // The Markers window's prediction for the ruler.
  void FillPrediction(ViewOverlayInputs& in) const;
  void RegisterUncertaintyPlotCommand();
  // The Uncertainty Plot window's points, coloured; points holds what the inputs point to.
  void FillUncertaintyOverlay(ViewOverlayInputs& in, std::vector<UncertaintyPoint>& points) const;
  // "Create Stack - Custom": a new Stack window in place of an open one.
  void RegisterCustomStackCommand();
  // "Create Animated GIF...": the recording window in place of an open one.
  void RegisterGifCommand();
  void RegisterMotionStackCommands();
  // A frame's time moved to its exposure's middle by the observatory's time settings.
  double ReferenceTime(double t, double exposure) const;
  // The "Dynamic Stacking" controls and the second group of menu commands.
  void RegisterStackControls();
  void RegisterViewerCommands();
  void OnStackModeChanged();
  void OnLayerRadio(int radio);
  // The controls refilled, the settings saved and the levels forgotten.
  void StoreStackChoice();
  // After a change of mode or layer made while the view blinked, the verify window shows its
  // track again with the new choice.
  void RestartVerifyBlink(bool blinking);
  // The stack of the moment built again by the window it came from.
  void RebuildStackFromSource();
  // The refusals before a measurement, as "Error" boxes; false after one.
  bool CanMeasure();
  // CreateObservation on the pixels shown, where position puts it; nothing after the error box.
  std::optional<Observation> Measure(const StarCatalog& catalog,
                                     const std::function<void(CreateObservationInputs&)>& position);
  // A command-line known-object job that cannot go on ends the program with code.
  void EndKnownObjectsJob(int code);
  // The open Known Objects window's objects and labels; marks holds what the pass points to.
  void FillKnownObjectOverlay(ViewOverlayInputs& in, std::vector<KnownObjectMark>& marks) const;
  void ReleaseLineFixPreview();
  void SetAnchors();
  void LoadArrowBitmaps();
  void FillCrosshairCombo();
  void OnCrosshairChanged();
  void OnArrow(int id);
  // An arrow button moves the Modify Observation window's position by a tenth of a display
  // pixel while that window asks for it; false otherwise.
  bool NudgeModifyObservation(int arrow);
  void OnLevelMode(int command);
  // The compass fields and the plate lines of the panels from the transform and the first
  // frame's plate solution.
  void UpdateDisplayOrientation();
  void OnResetView();
  void ShowLevel(int group, const LevelSlider& level);
  // The pixel mapping of the view, on render workers.
  void RenderView(const ViewRenderJob& job);
  RenderInputs MakeRenderInputs(std::span<const std::uint16_t> pixels) const;
  // Frame Values, Display Stretch and Channel Selector, kept by the main window
  // (img_viewer_display_tools.cpp): their commands, what the view reads of them, and the grid
  // of values about an image pixel.
  void RegisterDisplayToolCommands();
  void RegisterRecorderCommands();
  void Register3DViewerCommand();
  void Hand3DViewerCrosshair();
  void AddDisplayToolInputs(RenderInputs& in) const;
  // The sky-survey window's overlay lock (not locked while there is no window) and its slot 0
  // and adjustments, read under that lock (img_viewer_survey.cpp).
  std::unique_lock<std::mutex> LockSurveyOverlay() const;
  void AddSurveyOverlay(RenderInputs& in) const;
  void RefillFrameValues(std::span<const std::uint16_t> pixels, FramePixel image);
  void SelectOverlayFont(QPainter& painter) const;
  void OnKSigmaEdited();
  void PublishKSigma() const;

  CImageManagerDlg* ImageManager() const { return imageManager_ ? imageManager_() : nullptr; }

  std::function<CImageManagerDlg*()> imageManager_;
  std::function<std::optional<BlinkFrame>()> blinkSource_;
  std::function<std::vector<StandardStarMark>()> standardStars_;
  std::function<void()> applyObject_;
  CImgViewCtrl view_;
  CMySliderCtrl zoom_, horizontal_, vertical_, contrast_, intensity_;
  platform::ui::CComboBox crosshair_, stackMode_;
  CFixedButton arrows_[4];
  CMyRichEditCtrl crosshairInfo_, cursorStatus_;
  CMyEdit iter_, kappa_;
  bool previewShown_ = false;
  std::unique_ptr<ViewerLineFixPreview> lineFixPreview_;
  std::unique_ptr<ViewerStarExtraction> starExtractionView_;
  std::unique_ptr<CStarExtractionDlg> starExtraction_;
  std::unique_ptr<CMarkerSettingsDlg> markerSettingsDlg_;
  std::unique_ptr<CApertureSettingsDlg> apertureDlg_;
  std::unique_ptr<CZeroApertureDlg> zeroApertureDlg_;
  std::optional<std::pair<ApertureSettings, std::int32_t>> apertureOverride_;
  std::unique_ptr<CMarkerDlg> markerDlg_;
  std::unique_ptr<COverlaySettingsDlg> overlaySettingsDlg_;
  std::unique_ptr<CTransformDisplayDlg> transformDisplayDlg_;
  std::unique_ptr<CModifyObservationDlg> modifyObservationDlg_;
  std::unique_ptr<ViewerEditTools> editTools_;
  std::unique_ptr<CStackDlg> stackDlg_;
  std::unique_ptr<CRecordImgViewerDlg> recorderDlg_;
  std::unique_ptr<CUncertaintyPlotDlg> uncertaintyPlotDlg_;
  std::vector<OverlayStar> catalogStarMarks_;
  std::set<int> handledCommands_;
  std::unique_ptr<GifRecording> gifRecording_;
  std::unique_ptr<CAnimatedGifDlg> animatedGifDlg_;
};
