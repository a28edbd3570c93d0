/*
 * Keeps a window's controls and its working copy of the plate-solve settings in step, and starts
 * the long jobs on the image files. ShowSettings writes the copy to the controls, and ReadControls
 * takes it back just before a save or a start, so typed text counts only from then on. A run and a
 * WCS removal work on threads of their own: the busy flag in PlateSolveState marks the first,
 * removingWcs_ the second, and OnStartAbort starts no run while a removal is under way. Each job's
 * end comes back through a handler that enables controls again.
 */
#include "astrometry/ui/plate_solve_dlg.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "astrometry/plate_solve_service.h"
#include "astrometry/plate_solve_state.h"
#include "foundation/paths.h"
#include "imagemodel/image_set_port.h"
#include "improc/progress_log.h"
#include "platform/message_box.h"
#include "shell/runs/plate_solve_run.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 187;
constexpr int kLowerEdit = 1165;
constexpr int kUpperEdit = 1166;
constexpr int kModeLabel = 1791;
constexpr int kModeCombo = 1831;
constexpr int kDownsampleCombo = 1361;
constexpr int kReferenceCombo = 1532;
// Shows the inverse of settings_.solveAll: the box is checked when solveAll is false.
constexpr int kOnlyReferenceCheck = 1877;
constexpr int kNarrowCheck = 1356;
constexpr int kFromHeaderRadio = 1646;
constexpr int kFromInputRadio = 1376;
constexpr int kPositionEdit = 1327;
constexpr int kRadiusEdit = 1326;
constexpr int kPositionLabel = 1883;
constexpr int kRadiusLabel = 1884;
constexpr int kRadiusNote = 1885;
constexpr int kUniqueCheck = 1206;
constexpr int kRemoveWcsButton = 1496;
constexpr int kClearLogButton = 1661;
constexpr int kDefaultsButton = 1478;
constexpr int kSaveButton = 1619;
constexpr int kStartButton = 1002;
// Posted by the removal thread, so that OnRemovalDone touches the controls on the window's own
// thread.
constexpr unsigned kMsgRemovalDone = platform::WM_APP + 0x187;
// Labels and buttons that follow a run's start and end.
constexpr int kRunControls[] = {1654,
                                kLowerEdit,
                                kUpperEdit,
                                kDownsampleCombo,
                                kReferenceCombo,
                                1878,
                                kOnlyReferenceCheck,
                                kNarrowCheck,
                                1655,
                                1656,
                                1657,
                                1658,
                                1659,
                                1660,
                                kRemoveWcsButton,
                                kSaveButton};
// The position in the list is the stored value, so the order must stay: extractMode 2 selects
// "Extended".
constexpr const char* kModes[] = {"Auto", "Standard", "Extended"};
// Indexed by refImageChoice, 0 for "Auto" to 3 for "Last"; reordering would change the meaning of
// saved settings.
constexpr const char* kReferences[] = {"Auto", "First", "Middle", "Last"};
constexpr int kMaxDownsample = 10;

// Rounds for display: 0.456 becomes "0.46".
std::string TwoDecimals(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

// Both limits are accepted. Text that is no number reaches this as 0 from strtod and fails the
// lower limit; a NaN fails both comparisons.
bool RealisticScale(double scale) {
  return scale >= 0.01 && scale <= 90000.0;
}

}  // namespace

CPlateSolveDlg::CPlateSolveDlg(CSkyloomDlg* main, PlateSolveWindowLinks links)
    : CMyDialog(kPlacementVersionPlateSolve, kTemplate, MainWindowOf(main)),
      main_(main),
      links_(std::move(links)) {
  // The two check boxes flip the setting itself, and the box is then redrawn from the setting,
  // which keeps the inverted one right.
  AddCommandHandler(kOnlyReferenceCheck, [this] { ToggleFlag(settings_.solveAll); });
  AddCommandHandler(kNarrowCheck, [this] { ToggleFlag(settings_.narrowSearch); });
  AddCommandHandler(kFromHeaderRadio, [this] {
    settings_.expectedSource = 0;
    ShowSettings();
  });
  AddCommandHandler(kFromInputRadio, [this] {
    settings_.expectedSource = 1;
    ShowSettings();
  });
  AddCommandHandler(kUniqueCheck, [this] { OnUniqueToObservatory(); });
  AddCommandHandler(kRemoveWcsButton, [this] { OnRemoveWcs(); });
  AddCommandHandler(kClearLogButton, [this] {
    if (links_.clearLog) links_.clearLog();
  });
  AddCommandHandler(kDefaultsButton, [this] { OnDefaults(); });
  AddCommandHandler(kSaveButton, [this] {
    // A refused save leaves the window open so the value can be corrected; only a successful one
    // goes on to the base class's OnOK.
    if (ValidateAndSave()) CMyDialog::OnOK();
  });
  AddCommandHandler(kStartButton, [this] { OnStartAbort(); });
  AddMessageHandler(kMsgRemovalDone, [this](platform::Message&) -> platform::LRESULT {
    OnRemovalDone();
    return 0;
  });
}

CPlateSolveDlg::~CPlateSolveDlg() {
  // The removal reports through the main thread, which this wait keeps serving.
  platform::WaitUntil([this] { return !removingWcs_; });
  // By now the thread has cleared removingWcs_ as its last step, so the join has no work to wait
  // for. Destroying a std::thread that is still joinable would end the program.
  if (removalThread_.joinable()) removalThread_.join();
}

void CPlateSolveDlg::DoDataExchange() {
  // Resets the list before filling it, so a repeated exchange does not double the entries.
  auto fill = [this](int id, auto texts) {
    auto* combo = Item<CComboBox>(id);
    combo->ResetContent();
    for (const std::string& t : texts) combo->AddString(t);
  };
  fill(kModeCombo, std::vector<std::string>(std::begin(kModes), std::end(kModes)));
  // With "Auto" at index 0 and the factors from 1 on, the list index equals the stored factor:
  // index 4 is factor 4, and index 10 is the last.
  std::vector<std::string> factors = {"Auto"};
  for (int n = 1; n <= kMaxDownsample; ++n) factors.push_back(std::to_string(n));
  fill(kDownsampleCombo, factors);
  fill(kReferenceCombo, std::vector<std::string>(std::begin(kReferences), std::end(kReferences)));
}

bool CPlateSolveDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  // Read apart from the settings record, because the flag has a store of its own and is written as
  // soon as the box is clicked.
  perObservatory_ = ReadObsFlag(kPlateSolveSettingsFile) != 0;
  CheckDlgButton(kUniqueCheck, perObservatory_ ? BST_CHECKED : BST_UNCHECKED);
  LoadPlateSolveSettings(settings_, main_ && main_->autoRunActive,
                         main_ ? main_->AutoRunOverrides() : nullptr);
  // Comes last: it needs the loaded settings, and combo boxes that already hold their entries.
  ShowSettings();
  return true;
}

void CPlateSolveDlg::ShowSettings() {
  // Taken from the shared run state and not from this window, so a window opened in the middle of
  // a run shows "Abort" and disabled controls.
  const bool busy = main_ && main_->EnsurePlateSolveState().busy;
  SetDlgItemText(kLowerEdit, TwoDecimals(settings_.scaleLower));
  SetDlgItemText(kUpperEdit, TwoDecimals(settings_.scaleUpper));
  SetDlgItemText(kRadiusEdit, TwoDecimals(settings_.searchRadius));
  SetDlgItemText(kPositionEdit, settings_.expectedText);
  Item<CComboBox>(kModeCombo)->SetCurSel(settings_.extractMode);
  Item<CComboBox>(kDownsampleCombo)->SetCurSel(settings_.downsample);
  Item<CComboBox>(kReferenceCombo)->SetCurSel(settings_.refImageChoice);
  CheckDlgButton(kOnlyReferenceCheck, settings_.solveAll ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kNarrowCheck, settings_.narrowSearch ? BST_CHECKED : BST_UNCHECKED);
  const bool fromInput = settings_.expectedSource == 1;
  CheckDlgButton(kFromHeaderRadio, fromInput ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kFromInputRadio, fromInput ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(kStartButton, busy ? "Abort" : "Start");
  EnableAll(!busy);
}

// The position edit has one condition more than the rest of the group: the search must be narrow
// and the position must come from the input. With narrowSearch off, the whole group is disabled
// whatever the source.
void CPlateSolveDlg::UpdateSearchControls(bool enabled) {
  const bool narrow = enabled && settings_.narrowSearch;
  for (int id :
       {kRadiusLabel, kRadiusEdit, kRadiusNote, kPositionLabel, kFromHeaderRadio, kFromInputRadio})
    GetDlgItem(id)->EnableWindow(narrow);
  GetDlgItem(kPositionEdit)->EnableWindow(narrow && settings_.expectedSource == 1);
}

// Enabling is not unconditional: the mode controls also need modeSelectable, and the search
// controls go through UpdateSearchControls. Start, Clear log, Defaults and the per-observatory box
// are left out, so they stay usable during a run.
void CPlateSolveDlg::EnableAll(bool enabled) {
  for (int id : kRunControls) GetDlgItem(id)->EnableWindow(enabled);
  for (int id : {kModeLabel, kModeCombo})
    GetDlgItem(id)->EnableWindow(enabled && settings_.modeSelectable);
  UpdateSearchControls(enabled);
}

// The flag must be a member of settings_, since the boxes are redrawn from there. Calls no
// ShowSettings, which would replace text typed into the edits but not yet read.
void CPlateSolveDlg::ToggleFlag(bool& flag) {
  flag = !flag;
  CheckDlgButton(kOnlyReferenceCheck, settings_.solveAll ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kNarrowCheck, settings_.narrowSearch ? BST_CHECKED : BST_UNCHECKED);
  UpdateSearchControls(!(main_ && main_->EnsurePlateSolveState().busy));
}

// Leaves expectedSource alone, because the radio handlers have already stored it. A combo box
// without a selection gives -1, which ValidateAndSave refuses for the downsample factor.
void CPlateSolveDlg::ReadControls() {
  settings_.scaleLower = std::strtod(GetDlgItemText(kLowerEdit).c_str(), nullptr);
  settings_.scaleUpper = std::strtod(GetDlgItemText(kUpperEdit).c_str(), nullptr);
  settings_.searchRadius = std::strtod(GetDlgItemText(kRadiusEdit).c_str(), nullptr);
  // Cuts the text to one character less than kExpectedTextChars.
  settings_.expectedText = GetDlgItemText(kPositionEdit).substr(0, kExpectedTextChars - 1);
  settings_.extractMode = Item<CComboBox>(kModeCombo)->GetCurSel();
  settings_.downsample = Item<CComboBox>(kDownsampleCombo)->GetCurSel();
  settings_.refImageChoice = Item<CComboBox>(kReferenceCombo)->GetCurSel();
  settings_.narrowSearch = IsDlgButtonChecked(kNarrowCheck) == BST_CHECKED;
  settings_.solveAll = IsDlgButtonChecked(kOnlyReferenceCheck) != BST_CHECKED;
}

// Reports the first failing check and stops, so one attempt shows one box at most. No file is
// written until the checks have passed, but settings_ already holds the refused values.
bool CPlateSolveDlg::ValidateAndSave() {
  ReadControls();
  auto refuse = [this](const char* text) {
    platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
    return false;
  };
  if (!RealisticScale(settings_.scaleLower))
    return refuse("Please specify a realistic value for the lower-bound pixel scale");
  if (!RealisticScale(settings_.scaleUpper))
    return refuse("Please specify a realistic value for the upper-bound pixel scale");
  if (settings_.downsample < 0 || settings_.downsample > kMaxDownsample)
    return refuse("Please choose a valid downsample factor");
  // The common copy goes first; if it fails, the observatory copy is not attempted.
  if (!WriteSettingsFile(false)) return refuse("Failed to save settings");
  WriteSettingsFile(true);
  return true;
}

bool CPlateSolveDlg::WriteSettingsFile(bool perObservatory) {
  return WritePlateSolveSettings(perObservatory, settings_);
}

void CPlateSolveDlg::OnDefaults() {
  // Carried across the reset, as it is the one field that Defaults must not change. Nothing is
  // saved here.
  const std::int32_t reserved = settings_.reserved16;
  settings_ = PlateSolveSettings{};
  settings_.reserved16 = reserved;
  ShowSettings();
}

void CPlateSolveDlg::OnUniqueToObservatory() {
  // Only the flag is written; the settings on show are neither saved nor loaded again.
  perObservatory_ = !perObservatory_;
  WriteObsFlag(kPlateSolveSettingsFile, perObservatory_ ? 1 : 0);
  CheckDlgButton(kUniqueCheck, perObservatory_ ? BST_CHECKED : BST_UNCHECKED);
}

// Also false without a main window, which is why OnRemoveWcs can use main_ in its thread without a
// check of its own.
bool CPlateSolveDlg::HasImages() const {
  return main_ && main_->imageSet && !main_->imageSet->RunEntries().empty();
}

void CPlateSolveDlg::Log(const char* text) const {
  if (main_) SendPlateSolveLog(*main_, text);
}

void CPlateSolveDlg::OnStartAbort() {
  if (!main_) return;
  PlateSolveState& state = main_->EnsurePlateSolveState();
  // The button's text decides what a click means, so it has to be changed together with the run's
  // state. Aborting only sets a flag: the text and the controls change when the run reports its
  // end.
  if (GetDlgItemText(kStartButton) == "Abort") {
    state.abortRequested = true;
    return;
  }
  // Both rewrite the image files: one would undo the other's change.
  if (removingWcs_) return;
  // Saving comes before the check for images, so a start without images still stores the settings.
  if (!ValidateAndSave()) return;
  if (!HasImages()) {
    Log("No images loaded");
    return;
  }
  // Asked first: a run could start elsewhere while the question is open.
  if (!EnsureServicePassword(state) || !state.Start(nullptr)) return;
  if (state.solutionFolder.empty())
    Log("The solution is written into the header of each image; the pixels stay as they are");
  SetDlgItemText(kStartButton, "Abort");
  EnableAll(false);
  StartPlateSolveThread(state);
}

// False when the user cancelled the question for the password the run needs. Unattended runs
// are never asked: they send the placeholder unless the session holds the password. A busy
// run is left to Start to refuse, and the answer is kept only while no run is busy.
bool CPlateSolveDlg::EnsureServicePassword(PlateSolveState& state) {
  if (!main_->interactive || main_->autoRunActive || state.busy) return true;
  const std::optional<PlateSolveService> service = LoadPlateSolveService(state.servicePassword);
  if (!service || !service->NeedsPassword()) return true;
  // An empty prompt function counts as a cancelled question, and the run does not start.
  std::optional<std::string> typed =
      askPassword_ ? askPassword_(this, service->userName) : std::nullopt;
  if (!typed) return false;
  if (!state.busy) state.servicePassword = SessionPassword{service->userName, std::move(*typed)};
  return true;
}

void CPlateSolveDlg::OnRunFinished() {
  SetDlgItemText(kStartButton, "Start");
  EnableAll(true);
}

void CPlateSolveDlg::OnRemoveWcs() {
  if (!HasImages()) {
    Log("No images loaded");
    return;
  }
  if (removingWcs_) {
    platform::MessageBox(GetSafeHwnd(), "WCS removal already in progress -- please wait", "Error",
                         platform::MB_OK);
    return;
  }
  // The last removal's thread has finished but is still joinable, and assigning a new thread over
  // a joinable one would end the program.
  if (removalThread_.joinable()) removalThread_.join();
  // Set before the thread exists, so a second click or a start cannot slip in between.
  removingWcs_ = true;
  GetDlgItem(kRemoveWcsButton)->EnableWindow(false);
  // Fetched here so that the thread needs no call to the window for its handle.
  const platform::WindowHandle self = GetSafeHwnd();
  removalThread_ = std::thread([this, self] {
    Log("Removing WCS information...");
    const bool removed = main_->StripWCSFromImageFiles();
    Log(removed ? "WCS information has been removed from the images"
                : "Failed to remove WCS information");
    // Posted, not sent, so the thread does not wait for the handler. It comes before the flag is
    // cleared, because the destructor may go on once the flag is false.
    platform::PostMessage(self, platform::MakeMessage(kMsgRemovalDone, removed ? 1 : 0, 0));
    removingWcs_ = false;
  });
}

void CPlateSolveDlg::OnRemovalDone() {
  if (links_.refreshImageList) links_.refreshImageList();
  // Stays disabled when a run is busy; OnRunFinished then enables it with the other controls.
  GetDlgItem(kRemoveWcsButton)->EnableWindow(!(main_ && main_->EnsurePlateSolveState().busy));
}
