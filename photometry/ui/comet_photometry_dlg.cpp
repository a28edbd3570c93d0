/*
 * Runs the comet photometry window: it keeps rings, distances and options in step with the
 * controls, then measures the captured comet image and writes a report. Slider, edit and button
 * handlers change the shared settings, from which titles and edits are redrawn. A report needs a
 * star image, a comet image, an origin and an Earth distance; OnGenerateReport checks these, takes
 * copies of viewer data and starts RunReport on a worker thread. Star removal has a worker of its
 * own. Both workers hand their results back by window messages, whose handlers join the thread and
 * enable the inputs again. The viewer and other windows are reached through the callbacks in
 * seams_.
 */
#include "photometry/ui/comet_photometry_dlg.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "astrometry/catalog_bands.h"
#include "foundation/printf_text.h"
#include "imagemodel/horizons_rows.h"
#include "improc/background_samplers.h"
#include "photometry/comet_cobs_defaults.h"
#include "photometry/comet_measure.h"
#include "photometry/comet_report.h"
#include "photometry/ui/comet_results_dlgs.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "reports/given_comp_stars.h"

using namespace platform::ui;

namespace {

constexpr int kWindowVersion = 0x20002;
constexpr int kStarButton = 1865, kStarApply = 1942, kCometButton = 1866, kCometApply = 1050,
              kOriginButton = 1943, kOriginApply = 1051, kNumberApply = 1055, kNameApply = 1056,
              kEarthApply = 1052, kSunApply = 1053, kNumber = 1945, kName = 1946, kEarth = 1327,
              kSun = 1328, kExtinction = 1694, kCoefficient = 1532, kGroup = 1956, kPixels = 1646,
              kArcmin = 1647, kKm = 1648, kRadius = 1465, kDiameter = 1466, kInnerSlider = 1105,
              kMiddleSlider = 1106, kSkySlider = 1107, kInnerEdit = 1180, kMiddleEdit = 1181,
              kSkyEdit = 1184, kScaleFactor = 1831, kRings = 1867, kText = 1911, kLock = 1205,
              kIgnore = 1182, kRemovalCoefficient = 1183, kUpdateImage = 1944, kAnnulus = 1952,
              kDrawn = 1953, kSkyField = 1324, kUpdateSky = 1954, kCompAperture = 1951,
              kSelectComps = 1010, kTail = 1011, kIcqSettings = 1955, kGenerate = 1941;
// EnableInputs greys these while a worker runs. Among them are the buttons that replace star_,
// comet_ and the origin, which the report thread reads directly from the window.
constexpr int kInputs[] = {kStarApply,   kCometApply, kStarButton,   kCometButton, kOriginButton,
                           kOriginApply, kEarthApply, kSunApply,     kUpdateImage, kUpdateSky,
                           kNumberApply, kNameApply,  kCompAperture, kSelectComps, kTail,
                           kIcqSettings, kGenerate};
// RunReport turns each side into a circle of equal area. Its loop runs to 6 and fills one report
// entry per side, so the length of this table is tied to both.
constexpr double kSquareSides[] = {10, 20, 30, 40, 50, 60};

// The ring index is a template argument, so three edits can share one callback signature and still
// tell the window which ring was typed. The owner is the window pointer passed to
// SetKeyUpCallback, which makes the cast valid.
template <int Ring>
void RingKeyUp(CWnd* owner, int, int, unsigned) {
  static_cast<CCometPhotometryDlg*>(owner)->OnRingEditKeyUp(Ring);
}
void EarthKeyUp(CWnd* owner, int, int, unsigned) {
  static_cast<CCometPhotometryDlg*>(owner)->OnEarthDistanceKeyUp();
}

// Leading digits are enough and anything unreadable gives 0: "1.5 AU" reads as 1.5, a blank as 0.
// OnGenerateReport relies on this to refuse an empty Earth distance.
double Number(const std::string& text) {
  return std::atof(text.c_str());
}

// Returns a reference so that callers can assign through it. Index 0 is the inner ring, 1 the
// middle one, and any other value falls to the sky ring.
double& RingValue(ComaRings& r, int ring) {
  return ring == 0 ? r.inner : ring == 1 ? r.middle : r.sky;
}

}  // namespace

CCometPhotometryDlg::CCometPhotometryDlg(CWnd* parent, CometWindowSeams seams)
    : CMyDialog(kWindowVersion, kTemplate, parent), seams_(std::move(seams)) {
  RegisterCommands();
}

// Destroying a std::thread that is still joinable ends the program, and both thread bodies use
// this object. Once OnDestroy has joined them, joinable() is false and nothing happens here.
CCometPhotometryDlg::~CCometPhotometryDlg() {
  if (reportThread_.joinable()) reportThread_.join();
  if (removalThread_.joinable()) removalThread_.join();
}

void CCometPhotometryDlg::RegisterCommands() {
  AddCommandHandler(kStarApply, [this] { OnStarImage(); });
  AddCommandHandler(kCometApply, [this] { OnCometImage(); });
  AddCommandHandler(kOriginApply, [this] { OnOrigin(); });
  AddCommandHandler(kEarthApply, [this] { OnDistance(true); });
  AddCommandHandler(kSunApply, [this] { OnDistance(false); });
  AddCommandHandler(kStarButton, [this] {
    if (star_ && seams_.showImage) seams_.showImage(star_->pixels, star_->width, star_->height);
  });
  AddCommandHandler(kCometButton, [this] {
    if (comet_ && seams_.showImage) seams_.showImage(comet_->pixels, comet_->width, comet_->height);
  });
  // The unit codes are 100 for pixels, 101 for arcminutes and 102 for kilometres. Only the way
  // rings are displayed changes; the stored ring values stay as they are.
  const auto unit = [this](int units) {
    settings.rings.ringUnits = units;
    OptionChanged();
  };
  AddCommandHandler(kPixels, [unit] { unit(100); });
  AddCommandHandler(kArcmin, [unit] { unit(101); });
  AddCommandHandler(kKm, [unit] { unit(102); });
  // Format 1 shows radii and 0 shows diameters. RunReport uses the same flag to double the x value
  // of the graph points.
  AddCommandHandler(kRadius, [this] {
    settings.rings.radiusFormat = 1;
    OptionChanged();
  });
  AddCommandHandler(kDiameter, [this] {
    settings.rings.radiusFormat = 0;
    OptionChanged();
  });
  // The setting is flipped, not the button. OptionChanged then checks the button from the setting,
  // so the two cannot drift apart.
  AddCommandHandler(kRings, [this] {
    settings.displayRings = !settings.displayRings;
    OptionChanged();
  });
  AddCommandHandler(kText, [this] {
    settings.displayText = !settings.displayText;
    OptionChanged();
  });
  AddCommandHandler(kLock, [this] {
    settings.lockAspect = !settings.lockAspect;
    OptionChanged();
  });
  // The factor is part of the rings handed to FormatComaSize, so the group title is rebuilt as
  // well as the settings saved.
  AddNotifyHandler(kScaleFactor, CBN_SELCHANGE, [this] {
    settings.rings.scaleFactorIndex = Item<CComboBox>(kScaleFactor)->GetCurSel();
    SaveCometSettings(settings);
    UpdateComaTitle(true);
  });
  AddNotifyHandler(kExtinction, CBN_SELCHANGE, [this] {
    settings.extinctionMode = Item<CComboBox>(kExtinction)->GetCurSel();
    SaveCometSettings(settings);
  });
  AddNotifyHandler(kCoefficient, CBN_SELCHANGE, [this] {
    settings.coefficientChoice = Item<CComboBox>(kCoefficient)->GetCurSel();
    SaveCometSettings(settings);
  });
  AddCommandHandler(kAnnulus, [this] {
    settings.skyMode = 0;
    RefreshOptionButtons();
  });
  AddCommandHandler(kDrawn, [this] {
    settings.skyMode = 1;
    RefreshOptionButtons();
  });
  AddCommandHandler(kUpdateSky, [this] { OnUpdateDrawnSky(); });
  AddCommandHandler(kGenerate, [this] { OnGenerateReport(); });
  AddCommandHandler(kUpdateImage, [this] { OnUpdateCometImage(); });
  AddCommandHandler(kOriginButton, [this] {
    if (originSet_ && seams_.centerOnSky) seams_.centerOnSky(originRa_, originDec_);
  });
  AddCommandHandler(kNumberApply, [this] { LoadStoredName(true, false); });
  AddCommandHandler(kNameApply, [this] { LoadStoredName(false, true); });
  AddCommandHandler(kCompAperture, [this] {
    if (ViewerOpen() && seams_.openApertureSettings) seams_.openApertureSettings();
  });
  AddCommandHandler(kSelectComps, [this] {
    if (ViewerOpen() && seams_.findCompStars) seams_.findCompStars();
  });
  AddCommandHandler(kTail, [this] { OnMeasureTail(); });
  AddCommandHandler(kIcqSettings, [this] {
    if (seams_.openIcqSettings) seams_.openIcqSettings();
  });
  AddMessageHandler(kMsgReportStage, [this](platform::Message& m) -> platform::LRESULT {
    OnReportStage(static_cast<int>(m.wParam));
    return 0;
  });
  AddMessageHandler(kMsgRemovalDone, [this](platform::Message&) -> platform::LRESULT {
    OnRemovalDone();
    return 0;
  });
  // The pointer cast checks no type, so the sender must put a CobsObservation in the message data.
  // A message without data is ignored.
  AddMessageHandler(kMsgCobsSubmission, [this](platform::Message& m) -> platform::LRESULT {
    if (const auto observation = std::static_pointer_cast<CobsObservation>(m.data))
      RelayCobsSubmission(*observation);
    return 0;
  });
}

void CCometPhotometryDlg::DoDataExchange() {
  BindControl(kInnerEdit, innerEdit_);
  BindControl(kMiddleEdit, middleEdit_);
  BindControl(kSkyEdit, skyEdit_);
  BindControl(kEarth, earthEdit_);
  BindControl(kInnerSlider, innerSlider_);
  BindControl(kMiddleSlider, middleSlider_);
  BindControl(kSkySlider, skySlider_);
}

bool CCometPhotometryDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  innerEdit_.SetKeyUpCallback(this, RingKeyUp<0>);
  middleEdit_.SetKeyUpCallback(this, RingKeyUp<1>);
  skyEdit_.SetKeyUpCallback(this, RingKeyUp<2>);
  earthEdit_.SetKeyUpCallback(this, EarthKeyUp);
  for (CMySliderCtrl* s : {&innerSlider_, &middleSlider_, &skySlider_}) s->SetRange(0, 200);
  // The settings store the position in these lists, not the text, so reordering the items changes
  // the meaning of saved settings: extinctionMode 2 is "Always".
  for (const char* t : {"Never", "Below 10 deg", "Always"})
    Item<CComboBox>(kExtinction)->AddString(t);
  for (const char* t : {"Average", "Winter", "Summer"}) Item<CComboBox>(kCoefficient)->AddString(t);
  // Here too the index is what counts: choosing "5" stores 3, and RunReport passes that 3 to
  // ComaStepFactor.
  for (const char* t : {"1", "2", "3", "5", "10", "20", "40", "50"})
    Item<CComboBox>(kScaleFactor)->AddString(t);
  // Saved settings come first, the stored comet name and the current object distances then replace
  // their parts, and only after that are the controls filled. Loading later would undo the newer
  // values.
  settings = LoadCometSettings();
  if (ViewerOpen()) LoadStoredName(false, false);
  if (seams_.objectDistances)
    if (const auto d = seams_.objectDistances()) {
      settings.earthDistance = d->first;
      settings.sunDistance = d->second;
    }
  FillControls();
  UpdateComaTitle(true);
  return true;
}

// Both settings are replaced whatever the flags say, and become empty when no name is stored; the
// flags choose only which edit is rewritten. ReadInputFields later takes both values from the
// edits again, so an edit left alone keeps its text for the report.
void CCometPhotometryDlg::LoadStoredName(bool setNumber, bool setName) {
  const std::optional<HorizonsTarget> stored = LoadStoredCometName();
  settings.designation = stored ? stored->designation : std::string();
  settings.cometName = stored ? stored->name : std::string();
  if (setNumber) SetDlgItemText(kNumber, settings.designation);
  if (setName) SetDlgItemText(kName, settings.cometName);
}

// One button does two jobs. With a tail measured it forgets the measurement and resets the viewer;
// otherwise it arms the viewer and waits for the callback.
void CCometPhotometryDlg::OnMeasureTail() {
  if (!ViewerOpen()) return;
  if (tailMeasured_) {
    tailMeasured_ = false;
    SetDlgItemText(kTail, "Measure Comet Tail...");
    if (seams_.resetTail) seams_.resetTail();
    return;
  }
  if (!seams_.armTail) return;
  tailArmed_ = true;
  seams_.armTail([this] {
    // The flag lets one arming count once: a further call finds it cleared and changes nothing.
    if (!tailArmed_) return;
    tailArmed_ = false;
    tailMeasured_ = true;
    SetDlgItemText(kTail, "Reset Tail Measurement");
  });
}

// Gives nothing unless a tail was measured and the viewer still supplies its markers and a frame.
// The plate solution is passed on only when the frame is solved, otherwise as null.
std::optional<IcqTail> CCometPhotometryDlg::TailLengthAndPA() const {
  if (!tailMeasured_ || !ViewerOpen() || !seams_.tailMarkers || !seams_.context)
    return std::nullopt;
  const auto markers = seams_.tailMarkers();
  const ObservationContext c = seams_.context();
  if (!markers || !c.frame) return std::nullopt;
  return CometTailFromMarkers(markers->first, markers->second, Scale(),
                              c.frame->solved ? &c.frame->solution : nullptr);
}

// Nothing is sent until the user has seen the address and the full JSON and answered Yes. Each
// outcome, a refusal included, ends in one reply through cobsReply, if that is set.
void CCometPhotometryDlg::RelayCobsSubmission(const CobsObservation& observation) {
  CobsOptions options;
  ReadCobsOptions(options);
  std::string reply;
  const std::string ask = "Send this observation to COBS (" + options.url + ")?\r\n\r\n" +
                          CobsObservationToJson(observation);
  if (platform::MessageBox(GetSafeHwnd(), ask, "COBS Submission",
                           platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) {
    reply = "The submission was cancelled.";
  } else {
    const CobsSubmitResult sent = SubmitCobsObservation(observation, options, cobsLimits);
    reply = sent.sent ? sent.response : sent.error;
    if (!sent.sent)
      platform::MessageBox(GetSafeHwnd(), sent.error, "HTTP POST exception",
                           platform::MB_OK | platform::MB_ICONERROR);
  }
  // The reply may hold text from the server or an error message, so it is escaped; a stray "<"
  // would otherwise break the surrounding tags.
  if (cobsReply) cobsReply("<type>toast</type><msg>" + EscapeXmlText(reply) + "</msg>");
}

std::vector<std::pair<std::string, std::string>> CCometPhotometryDlg::CobsValues() const {
  // The number and the name as the report's title joins them.
  const std::string& number = settings.designation;
  const std::string& name = settings.cometName;
  // With both parts the result is like "29P (Schwassmann-Wachmann)". With one of them empty, plain
  // joining gives the other without brackets.
  const std::string title =
      number.empty() || name.empty() ? number + name : number + " (" + name + ")";
  // The report thread stores measured_ under the same mutex. Before any measurement exists, only
  // the comet name can be offered.
  std::lock_guard lock(measuredMutex_);
  if (!measured_) return {{"comet_name", CobsCometName(title)}};
  CometIcqSettings icq;
  LoadCometIcqSettings(icq);
  return CobsDefaultsFromMeasurement(*measured_, title, icq);
}

void CCometPhotometryDlg::OnDestroy() {
  if (reportThread_.joinable()) reportThread_.join();
  if (removalThread_.joinable()) removalThread_.join();
  CMyDialog::OnDestroy();
}

void CCometPhotometryDlg::FillControls() {
  SetDlgItemText(kNumber, settings.designation);
  SetDlgItemText(kName, settings.cometName);
  SetDlgItemText(kEarth, PrintfText("%.3f", settings.earthDistance));
  SetDlgItemText(kSun, PrintfText("%.3f", settings.sunDistance));
  SetDlgItemText(kIgnore, PrintfText("%.1f", settings.ignoreRadius));
  SetDlgItemText(kRemovalCoefficient, PrintfText("%.1f", settings.removalCoefficient));
  // Slider positions are whole numbers, so a ring of 12.7 puts the slider at 12. The setting keeps
  // its fraction, and the edits are written from the setting.
  innerSlider_.SetPos(static_cast<int>(settings.rings.inner));
  middleSlider_.SetPos(static_cast<int>(settings.rings.middle));
  skySlider_.SetPos(static_cast<int>(settings.rings.sky));
  Item<CComboBox>(kScaleFactor)->SetCurSel(settings.rings.scaleFactorIndex);
  RefreshRingEdits(-1);
  Item<CComboBox>(kCoefficient)->SetCurSel(settings.coefficientChoice);
  Item<CComboBox>(kExtinction)->SetCurSel(settings.extinctionMode);
  RefreshOptionButtons();
}

// Falls back to 1.0 without a frame or with a scale that is not positive, so the unit conversions
// never receive zero or a negative scale.
double CCometPhotometryDlg::Scale() const {
  if (!seams_.context) return 1.0;
  const ObservationContext c = seams_.context();
  return c.frame && c.frame->pixelScale > 0 ? c.frame->pixelScale : 1.0;
}

// The skip argument names the ring whose edit is being typed in, since rewriting it would replace
// the user's half-entered text; -1 rewrites all three. Pixels get one decimal, arcminutes three
// and kilometres none.
void CCometPhotometryDlg::RefreshRingEdits(int skip) {
  const int ids[] = {kInnerEdit, kMiddleEdit, kSkyEdit};
  const char* format = settings.rings.ringUnits == 100   ? "%.1f"
                       : settings.rings.ringUnits == 101 ? "%.3f"
                                                         : "%.0f";
  for (int k = 0; k < 3; ++k)
    if (k != skip)
      SetDlgItemText(
          ids[k], PrintfText(format, ComaRingToDisplay(settings.rings, RingValue(settings.rings, k),
                                                       Scale(), settings.earthDistance)));
}

// Draws the buttons purely from the settings. A unit other than 101 or 102 shows as pixels, and a
// radius format other than 1 shows as diameter.
void CCometPhotometryDlg::RefreshOptionButtons() {
  const int unit = settings.rings.ringUnits;
  CheckRadioButton(kPixels, kKm, unit == 101 ? kArcmin : unit == 102 ? kKm : kPixels);
  CheckDlgButton(kRings, settings.displayRings);
  CheckDlgButton(kText, settings.displayText);
  CheckDlgButton(kLock, settings.lockAspect);
  CheckRadioButton(kRadius, kDiameter, settings.rings.radiusFormat == 1 ? kRadius : kDiameter);
  CheckRadioButton(kAnnulus, kDrawn, settings.skyMode == 1 ? kDrawn : kAnnulus);
  GetDlgItem(kUpdateSky)->EnableWindow(settings.skyMode == 1);
}

void CCometPhotometryDlg::UpdateComaTitle(bool refreshEdits) {
  std::string size = FormatComaSize(settings.rings, Scale(), settings.earthDistance);
  // The group title already says "Coma Aperture", so the five characters of a leading "Coma " are
  // cut. Comparing rfind at position 0 with 0 tests for that prefix only.
  if (size.rfind("Coma ", 0) == 0) size.erase(0, 5);
  SetDlgItemText(kGroup, "Coma Aperture (" + size + ")");
  if (refreshEdits) RefreshRingEdits(-1);
}

// All three edits are rewritten because a new unit or radius format changes the displayed numbers
// although the rings are the same.
void CCometPhotometryDlg::OptionChanged() {
  RefreshOptionButtons();
  SaveCometSettings(settings);
  UpdateComaTitle(true);
}

void CCometPhotometryDlg::OnHScroll(int, int, CWnd* bar) {
  CMySliderCtrl* sliders[] = {&innerSlider_, &middleSlider_, &skySlider_};
  for (int k = 0; k < 3; ++k)
    if (bar == sliders[k]) {
      // The slider position goes straight into the ring, without the unit conversion the edits
      // need. With the aspect locked, ApplyLockAspect adjusts the rings from the moved one, and
      // the other two sliders follow; the one being dragged is left alone.
      RingValue(settings.rings, k) = sliders[k]->GetPos();
      if (settings.lockAspect) {
        ApplyLockAspect(settings.rings, k);
        for (int j = 0; j < 3; ++j)
          if (j != k) sliders[j]->SetPos(static_cast<int>(RingValue(settings.rings, j)));
      }
      UpdateComaTitle(true);
    }
}

void CCometPhotometryDlg::OnRingEditKeyUp(int ring) {
  const int ids[] = {kInnerEdit, kMiddleEdit, kSkyEdit};
  CMySliderCtrl* sliders[] = {&innerSlider_, &middleSlider_, &skySlider_};
  // The typed number is in the display unit, so it goes back through DisplayToComaRing, the
  // reverse of the conversion in RefreshRingEdits.
  RingValue(settings.rings, ring) = DisplayToComaRing(
      settings.rings, Number(GetDlgItemText(ids[ring])), Scale(), settings.earthDistance);
  sliders[ring]->SetPos(static_cast<int>(RingValue(settings.rings, ring)));
  if (settings.lockAspect) {
    ApplyLockAspect(settings.rings, ring);
    for (int j = 0; j < 3; ++j)
      if (j != ring) sliders[j]->SetPos(static_cast<int>(RingValue(settings.rings, j)));
    RefreshRingEdits(ring);
  }
  // False keeps the edits as they are: a full refresh would reformat the field under the user's
  // cursor. With the aspect locked, the other two were refreshed above.
  UpdateComaTitle(false);
}

// The distance enters the size text, so the title follows each key. A blank or unfinished number
// counts as far as Number can read it.
void CCometPhotometryDlg::OnEarthDistanceKeyUp() {
  settings.earthDistance = Number(GetDlgItemText(kEarth));
  UpdateComaTitle(false);
}

void CCometPhotometryDlg::Error(const std::string& text) {
  platform::MessageBox(GetSafeHwnd(), text, "Error");
}

void CCometPhotometryDlg::OnStarImage() {
  star_ = seams_.grabImage ? seams_.grabImage() : std::nullopt;
  SetDlgItemText(kStarButton, star_ ? "View" : "[ None ]");
}

void CCometPhotometryDlg::OnCometImage() {
  if (!seams_.grabImage) return;
  // A new comet image is refused while the catalog settings are not valid, and the image held
  // before stays in place.
  if (seams_.context && !seams_.context().catalogSettings.valid)
    return Error(kCatalogSettingsOutdated);
  comet_ = seams_.grabImage();
  // The saved pixels belong to the previous image. Without this, the next press of the update
  // button would put them back over the new one.
  revertAvailable_ = false;
  SetDlgItemText(kCometButton, comet_ ? "View" : "[ None ]");
  SetDlgItemText(kUpdateImage, "Update Comet Image");
}

void CCometPhotometryDlg::OnOrigin() {
  const auto sky = seams_.centreSky ? seams_.centreSky() : std::nullopt;
  // A failed lookup leaves an earlier origin untouched and still set.
  if (!sky) return Error("Image has not been plate solved.");
  originRa_ = sky->first;
  originDec_ = sky->second;
  originSet_ = true;
  SetDlgItemText(kOriginButton, "Go To");
}

// The pair from objectDistances holds the Earth distance first and the Sun distance second. Only
// the requested one is replaced.
void CCometPhotometryDlg::OnDistance(bool earth) {
  const auto d = seams_.objectDistances ? seams_.objectDistances() : std::nullopt;
  if (!d)
    return Error(
        "Object data has not been applied.\r\nGo to Settings->Overlay and click \"Apply "
        "Object...\"");
  (earth ? settings.earthDistance : settings.sunDistance) = earth ? d->first : d->second;
  SetDlgItemText(earth ? kEarth : kSun, PrintfText("%.3f", earth ? d->first : d->second));
}

// The edits have the last word over the settings. Number and name are cut to 255 characters, and
// unreadable numbers become 0.
void CCometPhotometryDlg::ReadInputFields() {
  settings.designation = GetDlgItemText(kNumber).substr(0, 255);
  settings.cometName = GetDlgItemText(kName).substr(0, 255);
  settings.earthDistance = Number(GetDlgItemText(kEarth));
  settings.sunDistance = Number(GetDlgItemText(kSun));
  settings.ignoreRadius = Number(GetDlgItemText(kIgnore));
  settings.removalCoefficient = Number(GetDlgItemText(kRemovalCoefficient));
}

void CCometPhotometryDlg::EnableInputs(bool on) {
  // The pointer is used without a test, so each id in kInputs must exist in the dialog template.
  for (int id : kInputs) GetDlgItem(id)->EnableWindow(on);
}

void CCometPhotometryDlg::OnGenerateReport() {
  if (reportBusy_) return Error("Processing in progress -- please wait.");
  ReadInputFields();
  if (settings.earthDistance < 1e-7)
    return Error("Please specify a value for the Comet-Earth distance, in AU");
  if (!star_) return Error("Please set the star image.");
  if (!comet_) return Error("Please set the comet image.");
  if (!originSet_) return Error("Please set the origin.");
  // Only an empty field is refused, so a typed sky value of 0 is accepted. In annulus mode
  // drawnSky_ holds no value, which keeps it apart from a drawn sky of 0.
  if (settings.skyMode == 1 && GetDlgItemText(kSkyField).empty())
    return Error("Please specify sky value for drawn region.");
  drawnSky_ = settings.skyMode == 1 ? std::optional<double>(Number(GetDlgItemText(kSkyField)))
                                    : std::nullopt;
  SaveCometSettings(settings);
  LoadCometIcqSettings(icq_);
  tail_ = TailLengthAndPA();
  EnableInputs(false);
  SetDlgItemText(kGenerate, "Please wait...");
  // The old windows are destroyed first. Assigning a new one directly would build it while the old
  // one still existed.
  graph_.reset();
  report_.reset();
  report_ = std::make_unique<CCometResultsFocasDlg>(GetParentWindow());
  // Read when the lookup is made, not now, so later edits count. The number is preferred and the
  // name is used only when it is empty.
  report_->lookupName = [this]() -> std::optional<std::string> {
    const std::string number = GetDlgItemText(kNumber);
    return number.empty() ? GetDlgItemText(kName) : number;
  };
  report_->lookup = seams_.cobsLookup;
  report_->sendToCobs = seams_.sendToCobs;
  report_->cobsPluginInstalled = seams_.cobsPluginInstalled;
  if (report_->Create()) report_->ShowWindow(SW_SHOW);
  std::string title = FocasNameLine(settings.designation, settings.cometName);
  // Drops the last two characters of the line, which the window title has no use for. The
  // placeholder for a missing name becomes an empty title.
  title.resize(title.size() - 2);
  if (title == "Unspecified comet name.") title.clear();
  graph_ = std::make_unique<CCometResultsKOPRDlg>(GetParentWindow(), title);
  if (graph_->Create()) graph_->ShowWindow(SW_SHOW);
  // An earlier run may have finished without being joined yet, and assigning to a joinable
  // std::thread ends the program.
  if (reportThread_.joinable()) reportThread_.join();
  reportBusy_ = true;
  // Leftovers of the last run must go before the thread starts: RunReport stores a measuring error
  // only while runErrors_ is empty, and reportWritten_ decides whether the file is shown.
  runErrors_.clear();
  reportWritten_ = false;
  zeroPointWarning_.clear();
  // The viewer's frame is read here, on the window's thread.
  MagnitudeZeroPoint zero;
  reportZeroPoint_.reset();
  if (seams_.zeroPoint && seams_.zeroPoint(zero, zeroPointWarning_))
    reportZeroPoint_ = zero.zeroPoint;
  // Taken here: the list may change while the thread measures.
  auto chosen = seams_.activeCompStars ? seams_.activeCompStars() : std::nullopt;
  // The window handle is fetched here and captured by value. The lambda is mutable because the
  // star list is moved out of its capture.
  reportThread_ = std::thread([this, self = GetSafeHwnd(), chosen = std::move(chosen)]() mutable {
    RunReport(std::move(chosen));
    reportBusy_ = false;
    platform::SendMessage(self, platform::MakeMessage(kMsgReportStage, 0));
    // Stage 0 is sent, so this thread waits until the text has been shown. Stage 2 must be posted:
    // its handler joins this thread, and a sent message would leave each waiting for the other.
    platform::PostMessage(self, platform::MakeMessage(kMsgReportStage, 2));
  });
}

void CCometPhotometryDlg::RunReport(std::optional<std::vector<CatalogStar>> activeCompStars) {
  const std::string designation = settings.designation;
  const ObservationContext context = seams_.context ? seams_.context() : ObservationContext{};
  // Holds the chosen stars for the whole run, because the scene below works with what refs()
  // returns.
  const GivenCompStars chosen(std::move(activeCompStars));
  CometScene scene;
  scene.activeCompStars = chosen.refs();
  scene.context = &context;
  scene.catalog = seams_.catalog ? seams_.catalog() : nullptr;
  scene.starImage = {star_->pixels, star_->width, star_->height};
  scene.cometImage = {comet_->pixels, comet_->width, comet_->height};
  scene.originRa = originRa_;
  scene.originDec = originDec_;
  scene.imageIndex = comet_->firstIndex;
  CatalogStarRefs comps;
  // A first measurement with fixed radii, independent of the user's rings, shows whether the comet
  // can be measured at all. Its width and signal-to-noise ratio go into the report; a failure
  // stops the run with no report written.
  const CometMeasureResult first = MeasureComet(scene, 4, 2, 9, -1, 0, comps, true);
  if (!first.measurement) {
    runErrors_ = first.error;
    return;
  }
  // The factor multiplies all three rings: with a factor of 2, an inner ring of 10 is measured at
  // 20. This result serves only the check for light at the origin, and a reason found there ends
  // the run.
  const double step = ComaStepFactor(settings.rings.scaleFactorIndex);
  CatalogStarRefs comaComps;
  const CometMeasureResult coma =
      MeasureComet(scene, step * settings.rings.inner, step * settings.rings.middle,
                   step * settings.rings.sky, -1, 0, comaComps);
  runErrors_ = NoLightAtOriginReason(*first.measurement, coma.measurement);
  if (!runErrors_.empty()) return;
  const double scale = context.frame ? context.frame->pixelScale : 1.0;
  const int band = seams_.catalogBand ? seams_.catalogBand() : -1;
  GrowthCurveInputs in;
  in.rings = settings.rings;
  in.scale = scale;
  in.earthDistance = settings.earthDistance;
  in.sunDistance = settings.sunDistance;
  in.sunMagnitude = SunMagnitudeForBand(band);
  in.extinctionMode = settings.extinctionMode;
  in.coefficientChoice = settings.coefficientChoice;
  in.cometAltitude = cometAltitude_;
  in.drawnSky = drawnSky_;
  CatalogStarRefs runComps;
  // Used for every radius of the growth curve. Only the first error is kept, so later failures do
  // not hide the original cause, and runComps stays available for the reference magnitude
  // afterwards.
  const CometMeasure measure = [&](double r, double dead, double annulus, double fixed,
                                   double k) -> std::optional<CometMeasurement> {
    CometMeasureResult m = MeasureComet(scene, r, dead, annulus, fixed, k, runComps);
    if (!m.measurement && runErrors_.empty()) runErrors_ = m.error;
    return m.measurement;
  };
  CViewKOPR* view = graph_ ? &graph_->View() : nullptr;
  const ComaRings rings = settings.rings;
  const auto curve = ComputeComaGrowthCurve(in, measure, [&](const ComaGrowthPoint& p) {
    // The point is taken in the display unit and doubled when diameters are shown: a radius of
    // 12.5 pixels is plotted at 25.
    const double x = rings.ringUnits == 100   ? p.radiusPx
                     : rings.ringUnits == 101 ? p.radiusArcmin
                                              : p.radiusKm;
    if (view)
      view->AddPoint(rings.radiusFormat, rings.ringUnits, rings.radiusFormat == 0 ? 2 * x : x,
                     p.magnitude, p.afrho);
  });
  if (!curve) return;
  growth_ = *curve;
  std::vector<double> catalogMagnitudes;
  for (const CatalogStar* star : runComps)
    catalogMagnitudes.push_back(StarMagnitudeInBand(*star, band));
  const double reference = NearestReferenceMagnitude(catalogMagnitudes, growth_.cometMagnitude);

  FocasReportInputs report;
  report.number = settings.designation;
  report.name = settings.cometName;
  report.designation = designation;
  report.observationTime = comet_->midTime;
  report.frameCount = comet_->frameCount;
  report.fwhm = first.fwhm;
  const std::optional<IcqSite> site = seams_.site ? seams_.site() : std::nullopt;
  report.mpcCode = site ? site->mpcCode : "";
  report.catalogName = FocasCatalogName(context.catalogSettings.catalogIndex);
  report.bandLetter = GetBandLetter(band);
  report.sunMagnitude = in.sunMagnitude;
  report.growth = growth_.points;
  report.includeMagError = icq_.includeMagError;
  report.includeFlux = icq_.includeFlux;
  IcqLineInputs icq;
  icq.designation = designation;
  icq.observationTime = comet_->midTime;
  icq.extinctionCode = growth_.extinctionCode;
  icq.cometMagnitude = growth_.cometMagnitude;
  icq.cometMagnitudeError = growth_.cometMagnitudeError;
  icq.comaDiameter = growth_.comaDiameter;
  icq.referenceStarMagnitude = reference;
  icq.cometExposure = comet_->exposure;
  icq.starExposure = star_->exposure;
  icq.frameCount = comet_->frameCount;
  icq.cometAltitude = cometAltitude_;
  icq.catalog = IcqCatalogCodesFor(context.catalogSettings.catalogIndex, band);
  icq.imageCorrection =
      IcqImageCorrection(icq_.calibrationChoice, seams_.calstat ? seams_.calstat() : std::nullopt);
  icq.tail = tail_;
  icq.site = site;
  if (context.frame) icq.scale = scale;
  // The ICQ line is formatted only with a frame at hand; without one the rest of the report is
  // still written.
  if (context.frame) report.icqLine = FormatIcqLine(icq, icq_);
  {
    // CobsValues reads this under the same mutex. The braces hold the lock for the copy alone, not
    // for the measuring and file writing that follow.
    std::lock_guard lock(measuredMutex_);
    measured_ = icq;
  }
  for (std::size_t k = 0; k < 6; ++k) {
    // The circle has the area of the square: side 10 gives the root of 100/pi, about 5.64, and at
    // a scale of 2 per pixel the radius is 2.82 pixels. A failed measurement leaves its entry as
    // it was.
    const double r = std::sqrt(kSquareSides[k] * kSquareSides[k] / M_PI) / scale;
    CatalogStarRefs c;
    if (const auto m = MeasureComet(scene, r, 2, 9, -1, 0, c).measurement)
      report.squares[k] = {m->magnitude, m->magnitudeError};
  }
  report.rsr = first.measurement->snr;
  const double zeroPoint = reportZeroPoint_.value_or(20.0);
  // The median is held at 1 or more, since the logarithm of zero or less is no usable number. A
  // median of 100 with the default zero point of 20 gives 20 - 5 = 15.
  report.fc =
      zeroPoint - 2.5 * std::log10(std::max(1.0, EstimateBackgroundMedian(scene.cometImage)));
  report.earthDistance = settings.earthDistance;
  report.sunDistance = settings.sunDistance;
  // Unlike the lambda for the curve, this one has its own star list and drops errors, so a failure
  // here leaves runErrors_ alone and merely omits the values below.
  const CometMeasure annulusMeasure = [&](double r, double dead, double annulus, double fixed,
                                          double k) -> std::optional<CometMeasurement> {
    CatalogStarRefs c;
    return MeasureComet(scene, r, dead, annulus, fixed, k, c).measurement;
  };
  if (const auto cm = MeasureAfRhoAt10000Km(in, annulusMeasure)) {
    report.ap = cm->ap;
    report.mag = cm->magnitude;
    report.cm = cm->afrho;
    report.cmError = cm->afrhoError;
  }
  // reportWritten_ becomes true only after a successful write. Otherwise stage 0 would show the
  // file of an earlier run.
  if (const auto failure = WriteFocasReport(FocasResultsPath(), FormatFocasReport(report)))
    runErrors_ = *failure;
  else
    reportWritten_ = true;
}

// Stage 0 arrives while the worker is waiting in SendMessage, so the thread is not joined there.
// Any other stage closes the run, after a failure just as after a success.
void CCometPhotometryDlg::OnReportStage(int stage) {
  if (stage == 0) {
    if (!zeroPointWarning_.empty()) platform::MessageBox({}, zeroPointWarning_, "Warning -- MZERO");
    if (!runErrors_.empty()) Error(runErrors_);
    std::ifstream in(FocasResultsPath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (reportWritten_ && in && report_) report_->ShowText(text.str());
    return;
  }
  if (reportThread_.joinable()) reportThread_.join();
  if (graph_) graph_->Finish();
  EnableInputs(true);
  SetDlgItemText(kGenerate, "Generate Measurements");
}

void CCometPhotometryDlg::OnUpdateCometImage() {
  if (removalBusy_) return Error("Processing in progress; please wait.");
  if (!comet_) return Error("Please set the comet image first.");
  settings.ignoreRadius = Number(GetDlgItemText(kIgnore));
  settings.removalCoefficient = Number(GetDlgItemText(kRemovalCoefficient));
  removalBusy_ = true;
  EnableInputs(false);
  // The origin's pixel position goes to RemoveStars, cut to whole pixels. Without an origin or a
  // solved frame it stays at 0, 0.
  std::int32_t cx = 0, cy = 0;
  if (seams_.context && originSet_)
    if (const ObservationContext c = seams_.context(); c.frame && c.frame->solved) {
      const PixelPosition p = c.frame->solution.SkyToPixel(originRa_, originDec_);
      cx = static_cast<std::int32_t>(p.x);
      cy = static_cast<std::int32_t>(p.y);
    }
  if (removalThread_.joinable()) removalThread_.join();
  removalThread_ = std::thread([this, cx, cy, self = GetSafeHwnd()] {
    // The same button removes and restores. The first press saves a copy and works on the image in
    // place; the next puts the copy back and releases it.
    if (revertAvailable_) {
      comet_->pixels = savedComet_;
      savedComet_.clear();
      revertAvailable_ = false;
    } else {
      revertAvailable_ = true;
      // The copy must be taken before RemoveStars, which changes the pixels it is given. They are
      // changed only when starRemovalMode is 2.
      savedComet_ = comet_->pixels;
      if (settings.starRemovalMode == 2)
        RemoveStars(comet_->pixels, comet_->width, comet_->height, cx, cy, settings.ignoreRadius,
                    settings.removalCoefficient);
    }
    removalBusy_ = false;
    // Posted, not sent, because OnRemovalDone joins this thread.
    platform::PostMessage(self, platform::MakeMessage(kMsgRemovalDone));
  });
}

void CCometPhotometryDlg::OnRemovalDone() {
  // Joining first makes sure the worker is done with the pixels and revertAvailable_, both of
  // which are read just below.
  if (removalThread_.joinable()) removalThread_.join();
  SetDlgItemText(kUpdateImage, revertAvailable_ ? "Revert Changes" : "Update Comet Image");
  if (seams_.showImage && comet_) seams_.showImage(comet_->pixels, comet_->width, comet_->height);
  SaveCometSettings(settings);
  EnableInputs(true);
}

void CCometPhotometryDlg::OnUpdateDrawnSky() {
  if (!comet_) return Error("Please set the comet image.");
  const auto region = seams_.drawnRegion ? seams_.drawnRegion() : std::nullopt;
  if (!region) return;
  // The size is cut to whole pixels before the test, so a region 0.8 wide counts as empty and is
  // refused like one of 0.
  if (static_cast<int>(region->width) == 0 || static_cast<int>(region->height) == 0)
    return Error(
        "Please specify a region.\r\n(Hold down Shift key while dragging cursor inside Image "
        "Viewer)");
  const PixelFrame frame{comet_->pixels, comet_->width, comet_->height};
  // The sky is measured on the captured comet image, not on what the viewer shows now. It is
  // rounded to a whole number, and OnGenerateReport reads it back from this field.
  SetDlgItemText(kSkyField, PrintfText("%.0f", DrawnRegionSky(frame, *region)));
}
