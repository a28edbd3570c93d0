/*
 * Moves the evaluation's grid between the edits, a settings record and the slot files, and starts
 * the run. Opening and Load fill the record from a slot and then the edits from the record; Save
 * and Start go the other way, through Validate and then SaveSlot. The unit, the magnitude check
 * and the slot choice change their records at once, while typed numbers reach the record only in
 * Validate. kFields drives both directions for the numeric fields.
 */
#include "tracker/ui/eval_thresholds_dlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/message_box.h"
#include "shell/main_dialog.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 558;
constexpr int kPlacementVersionWord = 0x1ffff;
constexpr int kArcsecondsRadio = 1645;
constexpr int kPixelsRadio = 1646;
constexpr int kMagnitudeCheck = 1204;
constexpr int kTargetsPerLoop = 1182;
// The slot buttons need consecutive ids, because a slot's index is its id less this one: 1468 is
// slot index 2.
constexpr int kFirstSlotRadio = 1466;
constexpr int kLastSlotRadio = 1470;
constexpr int kLabelEdit = 1180;
constexpr int kSaveButton = 1042;
constexpr int kLoadButton = 1479;
constexpr int kStartButton = 1412;
constexpr int kEvalThresholdsRunMode = 15;
constexpr std::size_t kMaxLabelBytes = 99;
constexpr std::size_t kMaxFieldText = 255;
constexpr double kDefaultAngle = 50.0;

// Exactly one of real and whole is set for a field, and whole being null is what marks a real
// number. Both limits are themselves allowed values.
struct Field {
  int id;
  const char* name;
  double EvalThresholdsSettings::*real;
  std::int32_t EvalThresholdsSettings::*whole;
  double minimum, maximum;
};

using S = EvalThresholdsSettings;
// Validate follows this order, so it decides which bad field is named and which fields are already
// stored by then. The steps have minimums above zero, unlike the starts and stops.
constexpr Field kFields[] = {
    {1324, "FWHM_Start", &S::fwhmStart, nullptr, 0, 10},
    {1325, "FWHM_Stop", &S::fwhmStop, nullptr, 0, 10},
    {1326, "FWHM_Step", &S::fwhmStep, nullptr, 0.05, 10},
    {1327, "SNR_Start", &S::snrStart, nullptr, 0, 10},
    {1328, "SNR_Stop", &S::snrStop, nullptr, 0, 10},
    {1329, "SNR_Step", &S::snrStep, nullptr, 0.05, 10},
    {1330, "Sensitivity_Start", nullptr, &S::sensitivityStart, 0, 100},
    {1331, "Sensitivity_Stop", nullptr, &S::sensitivityStop, 0, 100},
    {1332, "Sensitivity_Step", nullptr, &S::sensitivityStep, 1, 100},
    {1333, "Granularity_Start", nullptr, &S::granularityStart, 0, 100},
    {1334, "Granularity_Stop", nullptr, &S::granularityStop, 0, 100},
    {1335, "Granularity_Step", nullptr, &S::granularityStep, 1, 100},
    {1648, "Injected Speed", &S::injectedSpeed, nullptr, 0, 9999},
    {1181, "Injected PA", &S::injectedPA, nullptr, 0, 360},
};

std::string Format(const char* format, double value) {
  char text[400];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Validate reads this text back, so the digits shown are the digits kept: a speed of 3.256 is
// shown, and later saved, as 3.26.
std::string FieldText(const Field& f, const EvalThresholdsSettings& s) {
  if (f.whole) return std::to_string(s.*f.whole);
  const bool speedOrAngle = f.id == 1648 || f.id == 1181;
  return Format(speedOrAngle ? "%.2f" : "%f", s.*f.real);
}

// At most max bytes, not ending inside a UTF-8 character.
std::string CutUtf8(std::string text, std::size_t max) {
  if (text.size() <= max) return text;
  // text[end] is the first byte to be dropped. If it continues a character, the cut moves back to
  // that character's first byte: with a two-byte character at 98 and 99, a limit of 99 keeps 98
  // bytes.
  std::size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

// The leading number of an edit's text, 0 without one; whole numbers stop at the first
// character that is not a digit.
double ReadNumber(std::string text, bool whole) {
  text = text.substr(0, kMaxFieldText);
  if (!whole) {
    const double value = std::strtod(text.c_str(), nullptr);
    return std::isnan(value) ? 0.0 : value;  // "nan" would pass every range check
  }
  // "12.7" reads as 12. A number too long for the type is clamped by strtoll, so it still fails
  // the range check.
  return static_cast<double>(std::strtoll(text.c_str(), nullptr, 10));
}

std::string RangeMessage(const Field& f, bool below) {
  char text[200];
  const char* kind = below ? "must be at least" : "must not exceed";
  const double limit = below ? f.minimum : f.maximum;
  if (f.whole)
    std::snprintf(text, sizeof text, "Error: Field '%s' %s %i", f.name, kind,
                  static_cast<int>(limit));
  else
    std::snprintf(text, sizeof text, "Error: Field '%s' %s %f", f.name, kind, limit);
  return text;
}

}  // namespace

CEvalThresholdsDlg::CEvalThresholdsDlg(CSkyloomDlg* main, DefaultSpeedSource defaultSpeed)
    : CMyDialog(kPlacementVersionWord, kTemplate, MainWindowOf(main)),
      main_(main),
      defaultSpeed_(std::move(defaultSpeed)) {
  // The handlers change the record first and redraw the buttons from it, so the record decides
  // what is shown.
  AddCommandHandler(kArcsecondsRadio, [this] {
    settings_.fwhmUnit = 0;
    ShowUnitAndMagnitude();
  });
  AddCommandHandler(kPixelsRadio, [this] {
    settings_.fwhmUnit = 1;
    ShowUnitAndMagnitude();
  });
  AddCommandHandler(kMagnitudeCheck, [this] {
    settings_.computeMagnitude = settings_.computeMagnitude ? 0 : 1;
    ShowUnitAndMagnitude();
  });
  // id is captured by value, as the loop variable is gone when a handler runs.
  for (int id = kFirstSlotRadio; id <= kLastSlotRadio; ++id)
    AddCommandHandler(id, [this, id] { OnSlot(id - kFirstSlotRadio); });
  AddCommandHandler(kSaveButton, [this] { OnSave(); });
  AddCommandHandler(kLoadButton, [this] { OnLoad(); });
  AddCommandHandler(kStartButton, [this] { OnStart(); });
}

bool CEvalThresholdsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  speed_ = defaultSpeed_ ? defaultSpeed_() : 0.0;
  angle_ = kDefaultAngle;
  slots_ = EvalSlotInfo{};
  // The slot info comes first because it names the slot to read. Neither result is checked:
  // without files, as on a first run, the defaults set before each load are shown and no box
  // appears.
  LoadEvalSlotInfo(slots_);
  settings_ = EvalThresholdsSettings{};
  settings_.injectedSpeed = speed_;
  settings_.injectedPA = angle_;
  LoadEvalThresholdsSlot(slots_.currentSlot, settings_);
  // A slot's own speed and angle are shown only after Load.
  settings_.injectedSpeed = speed_;
  settings_.injectedPA = angle_;
  Fill();
  return true;
}

void CEvalThresholdsDlg::Fill() {
  for (const Field& f : kFields) SetDlgItemText(f.id, FieldText(f, settings_));
  SetDlgItemText(kTargetsPerLoop, "100");
  ShowUnitAndMagnitude();
  ShowSlots();
}

void CEvalThresholdsDlg::ShowUnitAndMagnitude() {
  CheckRadioButton(kArcsecondsRadio, kPixelsRadio,
                   settings_.fwhmUnit ? kPixelsRadio : kArcsecondsRadio);
  CheckDlgButton(kMagnitudeCheck, settings_.computeMagnitude ? BST_CHECKED : BST_UNCHECKED);
}

void CEvalThresholdsDlg::ShowSlots() {
  CheckRadioButton(kFirstSlotRadio, kLastSlotRadio, kFirstSlotRadio + slots_.currentSlot);
  for (int slot = 0; slot < 5; ++slot)
    SetDlgItemText(kFirstSlotRadio + slot, "Slot " + std::to_string(slot + 1) + " [" +
                                               slots_.labels[static_cast<std::size_t>(slot)] + "]");
  // Replaces whatever was typed as a label but not saved.
  SetDlgItemText(kLabelEdit, slots_.labels[static_cast<std::size_t>(slots_.currentSlot)]);
}

// The grid's edits stay as they are, so a Save after this writes the values on screen into the
// newly chosen slot.
void CEvalThresholdsDlg::OnSlot(int slot) {
  slots_.currentSlot = slot;
  ShowSlots();
}

bool CEvalThresholdsDlg::Validate() {
  for (const Field& f : kFields) {
    const double value = ReadNumber(GetDlgItemText(f.id), f.whole != nullptr);
    const bool below = value < f.minimum;
    if (below || value > f.maximum) {
      platform::MessageBox(GetSafeHwnd(), RangeMessage(f, below), "Info",
                           platform::MB_OK | platform::MB_ICONINFORMATION);
      return false;
    }
    // The cast is well defined because the range check has already limited the value to 100 at
    // most.
    if (f.whole)
      settings_.*f.whole = static_cast<std::int32_t>(value);
    else
      settings_.*f.real = value;
  }
  return true;
}

bool CEvalThresholdsDlg::SaveSlot() {
  // The labels and the current slot are written only after the slot's own file was.
  if (SaveEvalThresholdsSlot(slots_.currentSlot, settings_) && SaveEvalSlotInfo(slots_))
    return true;
  platform::MessageBox(GetSafeHwnd(), "Unable to save slot", "Error",
                       platform::MB_OK | platform::MB_ICONERROR);
  return false;
}

void CEvalThresholdsDlg::OnSave() {
  if (!Validate()) return;
  // The label has to be in slots_ before SaveSlot writes it. Start does not read the label edit,
  // so a label typed there is stored by Save alone.
  slots_.labels[static_cast<std::size_t>(slots_.currentSlot)] =
      CutUtf8(GetDlgItemText(kLabelEdit), kMaxLabelBytes);
  SaveSlot();
  ShowSlots();
}

void CEvalThresholdsDlg::OnLoad() {
  if (!LoadEvalThresholdsSlot(slots_.currentSlot, settings_)) {
    platform::MessageBox(
        GetSafeHwnd(),
        "Unable to load slot; it is either missing or is an unsupported file version", "Error",
        platform::MB_OK | platform::MB_ICONERROR);
    return;
  }
  // Reached only after a successful load, so a failed one leaves the typed values on screen.
  Fill();
}

void CEvalThresholdsDlg::OnStart() {
  // Both calls show their own box on failure. The slot is saved before the busy check, so it is
  // stored even when no run can start.
  if (!Validate() || !SaveSlot()) return;
  CSkyloomDlg* main = main_ ? main_ : GetMainDialog();
  if (!main || main->IsBusy()) return;
  // Set after the busy check, so that a run in progress keeps its mode, and before
  // StartProcessing, so that they are in place for the new run.
  main->trackerManual = 0;
  main->runMode = kEvalThresholdsRunMode;
  main->StartProcessing();
}
