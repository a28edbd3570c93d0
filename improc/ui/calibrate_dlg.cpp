/*
 * Runs the calibration settings window on a working copy, settings_. Clicks on modes and flags
 * change that copy at once and UpdateControls redraws the buttons from it, while typed paths and
 * numbers stay in their edit boxes until ReadControls collects them. Save and OK both go through
 * ValidateAndSave, and OK then starts the calibration if the run has images. Tables of member
 * pointers tie control ids to settings, so handlers and redrawing work from the same lists.
 */
#include "improc/ui/calibrate_dlg.h"

#include <cstdio>

#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/ui/file_choosers.h"
#include "imagemodel/image_set_port.h"
#include "improc/ui/settings_pseudo_flat_dlg.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 329;
constexpr int kBiasSkip = 1466, kBiasApply = 1621;
constexpr int kDarkSkip = 1465, kDarkApply = 1616, kDarkAuto = 1618;
constexpr int kFlatSkip = 1464, kFlatApply = 1455, kFlatAuto = 1620;
constexpr int kBiasEdit = 1326, kDarkEdit = 1325, kFlatEdit = 1134;
constexpr int kBiasBrowse = 1458, kDarkBrowse = 1457, kFlatBrowse = 1010;
constexpr int kSubtractBiasCheck = 1384, kScaleDarkCheck = 1356, kCalibrateFlatCheck = 1392;
constexpr int kPseudoFlatCheck = 1867, kPseudoFlatSettings = 1617;
constexpr int kNormaliseCheck = 1396, kHotPixelsCheck = 1358;
constexpr int kScalingCheck = 1383, kScalingEdit = 1180;
constexpr int kPedestalCheck = 1385, kPedestalEdit = 1181;
constexpr int kRowsColumnsCheck = 1911, kLineFixSettings = 1912;
constexpr int kInvertCheck = 1868;
constexpr int kObservatoryCheck = 1205;
constexpr int kLoadDefaultsButton = 1130, kSaveButton = 1619;
constexpr int kOkButton = 1002, kCancelButton = 1041;
constexpr const char* kFitsFilter =
    "FITS Files (*.fit;*.fits;*.fts)|*.fit;*.fits;*.fts|All Files (*.*)|*.*||";

struct FlagControl {
  int id;
  bool CalibrationSettings::*flag;
};
// Each entry gives the control both its click handler and its check mark. A flag that also enables
// other controls needs a line in UpdateControls as well.
constexpr FlagControl kFlagControls[] = {
    {kSubtractBiasCheck, &CalibrationSettings::subtractBiasFromDark},
    {kScaleDarkCheck, &CalibrationSettings::scaleDark},
    {kCalibrateFlatCheck, &CalibrationSettings::calibrateFlat},
    {kPseudoFlatCheck, &CalibrationSettings::pseudoFlat},
    {kNormaliseCheck, &CalibrationSettings::normalise},
    {kHotPixelsCheck, &CalibrationSettings::fixHotPixels},
    {kScalingCheck, &CalibrationSettings::applyScaling},
    {kPedestalCheck, &CalibrationSettings::addPedestal},
    {kRowsColumnsCheck, &CalibrationSettings::fixRowsColumns},
    {kInvertCheck, &CalibrationSettings::invertPixels},
};

struct ModeControl {
  int id;
  std::int32_t CalibrationSettings::*mode;
  int value;
};
// Entries with the same member form one radio group. Bias has no automatic choice, so its values
// stop at 1.
constexpr ModeControl kModeControls[] = {
    {kBiasSkip, &CalibrationSettings::biasMode, 0},
    {kBiasApply, &CalibrationSettings::biasMode, 1},
    {kDarkSkip, &CalibrationSettings::darkMode, 0},
    {kDarkApply, &CalibrationSettings::darkMode, 1},
    {kDarkAuto, &CalibrationSettings::darkMode, 2},
    {kFlatSkip, &CalibrationSettings::flatMode, 0},
    {kFlatApply, &CalibrationSettings::flatMode, 1},
    {kFlatAuto, &CalibrationSettings::flatMode, 2},
};

// A master's path check: the message for an empty path in mode 1 and in mode 2.
struct MasterCheck {
  std::int32_t CalibrationSettings::*mode;
  std::string CalibrationSettings::*path;
  // A null message means that mode is not checked, as for bias in mode 2.
  const char* fileMessage;
  const char* folderMessage;
};
constexpr MasterCheck kMasterChecks[] = {
    {&CalibrationSettings::biasMode, &CalibrationSettings::biasPath,
     "Please specify path to bias frame", nullptr},
    {&CalibrationSettings::darkMode, &CalibrationSettings::darkPath,
     "Please specify path to dark frame", "Please specify path to a directory of dark frames"},
    {&CalibrationSettings::flatMode, &CalibrationSettings::flatPath,
     "Please specify path to flat frame", "Please specify path to a directory of flat frames"},
};

std::string TwoDecimals(double value) {
  char text[64];
  // A value too long for the buffer is cut off, not written past its end.
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

CCalibrateDlg::CCalibrateDlg(CSkyloomDlg* main, CWnd* parent)
    : CMyDialog(kPlacementVersionCalibrate, kTemplate, parent), main_(main) {
  // The entry is captured by value, so the handler does not depend on the loop variable.
  for (const ModeControl& c : kModeControls)
    AddCommandHandler(c.id, [this, c] { SetMode(c.mode, c.value); });
  for (const FlagControl& c : kFlagControls) AddCommandHandler(c.id, [this, c] { Toggle(c.flag); });
  AddCommandHandler(kBiasBrowse,
                    [this] { BrowseForFileIntoEdit(GetDlgItem(kBiasEdit), kFitsFilter); });
  // The mode is read when the button is clicked, so the chooser follows the radio button set at
  // that moment.
  AddCommandHandler(kDarkBrowse, [this] { BrowseMaster(settings_.darkMode, kDarkEdit); });
  AddCommandHandler(kFlatBrowse, [this] { BrowseMaster(settings_.flatMode, kFlatEdit); });
  AddCommandHandler(kPseudoFlatSettings, [this] { OnPseudoFlatSettings(); });
  AddCommandHandler(kLineFixSettings, [this] { OnLineFix(); });
  AddCommandHandler(kObservatoryCheck, [this] { OnUniqueToObservatory(); });
  AddCommandHandler(kLoadDefaultsButton, [this] { OnLoadDefaults(); });
  // Calls the base class's OnOK directly, so the window closes without starting a calibration as
  // this class's OnOK would.
  AddCommandHandler(kSaveButton, [this] {
    if (ValidateAndSave()) CMyDialog::OnOK();
  });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

// Defined here, where the pseudo-flat dialog's header is included and the type that pseudoFlat_
// holds is complete.
CCalibrateDlg::~CCalibrateDlg() = default;

bool CCalibrateDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  // This flag is kept apart from settings_, so loading defaults does not change it.
  perObservatory_ = ReadObsFlag(kCalibrationSettingsFile) != 0;
  LoadCalibrationSettings(settings_);
  FillControls();
  return true;
}

void CCalibrateDlg::OnDestroy() {
  // The child dialog was created with this window as its argument, so it is released before the
  // base class finishes tearing down.
  pseudoFlat_.reset();
  CMyDialog::OnDestroy();
}

// Overwrites the edit boxes from settings_, so it is for opening and for defaults; calling it
// after a click would lose typed text.
void CCalibrateDlg::FillControls() {
  SetDlgItemText(kBiasEdit, settings_.biasPath);
  SetDlgItemText(kDarkEdit, settings_.darkPath);
  SetDlgItemText(kFlatEdit, settings_.flatPath);
  SetDlgItemText(kScalingEdit, TwoDecimals(settings_.scalingFactor));
  SetDlgItemText(kPedestalEdit, TwoDecimals(settings_.pedestal));
  UpdateControls();
}

void CCalibrateDlg::UpdateControls() {
  // Exactly the button whose value equals the mode is checked; a mode outside the table leaves its
  // group blank.
  for (const ModeControl& c : kModeControls)
    CheckDlgButton(c.id, settings_.*c.mode == c.value ? BST_CHECKED : BST_UNCHECKED);
  for (const FlagControl& c : kFlagControls)
    CheckDlgButton(c.id, settings_.*c.flag ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kObservatoryCheck, perObservatory_ ? BST_CHECKED : BST_UNCHECKED);
  // Controls follow the mode or flag they depend on: with darkMode 0 the dark path, its browse
  // button and both dark options are greyed out. Greyed options keep their stored value.
  const bool bias = settings_.biasMode == 1;
  const bool dark = settings_.darkMode == 1 || settings_.darkMode == 2;
  const bool flat = settings_.flatMode == 1 || settings_.flatMode == 2;
  const struct {
    int id;
    bool enabled;
  } states[] = {
      {kBiasEdit, bias},
      {kBiasBrowse, bias},
      {kDarkEdit, dark},
      {kDarkBrowse, dark},
      {kSubtractBiasCheck, dark},
      {kScaleDarkCheck, dark},
      {kFlatEdit, flat},
      {kFlatBrowse, flat},
      {kCalibrateFlatCheck, flat},
      {kPseudoFlatSettings, settings_.pseudoFlat},
      {kScalingEdit, settings_.applyScaling},
      {kPedestalEdit, settings_.addPedestal},
  };
  // A control absent from the template is skipped.
  for (const auto& s : states)
    if (CWnd* c = GetDlgItem(s.id)) c->EnableWindow(s.enabled);
}

void CCalibrateDlg::SetMode(std::int32_t CalibrationSettings::*mode, int value) {
  settings_.*mode = value;
  UpdateControls();
}

void CCalibrateDlg::Toggle(bool CalibrationSettings::*flag) {
  // The stored flag, not the button, is what gets flipped; UpdateControls then makes the check
  // mark agree.
  settings_.*flag = !(settings_.*flag);
  UpdateControls();
}

void CCalibrateDlg::BrowseMaster(std::int32_t mode, int edit) {
  // Mode 1 wants a single file and mode 2 a folder; with mode 0 the click does nothing.
  if (mode == 1) {
    BrowseForFileIntoEdit(GetDlgItem(edit), kFitsFilter);
  } else if (mode == 2) {
    BrowseForFolder(GetDlgItem(edit), nullptr, "Choose Directory");
  }
}

void CCalibrateDlg::OnPseudoFlatSettings() {
  OpenToolWindow(pseudoFlat_, ToolWindowKind::kReplace,
                 [this] { return std::make_unique<CSettingsPseudoFlatDlg>(this); });
}

void CCalibrateDlg::OnLineFix() {
  // Does nothing when no main window can be found for main_.
  if (CSkyloomWnd* window = SkyloomWndOf(main_)) window->OpenLineFixer();
}

void CCalibrateDlg::OnUniqueToObservatory() {
  perObservatory_ = !perObservatory_;
  // Written at once, unlike the rest of the window, so Cancel does not take it back.
  WriteObsFlag(kCalibrationSettingsFile, perObservatory_ ? 1 : 0);
  UpdateControls();
}

void CCalibrateDlg::OnLoadDefaults() {
  // Changes the working copy and the controls; nothing is stored until Save or OK.
  settings_ = {};
  FillControls();
}

bool CCalibrateDlg::ReadControls() {
  const auto path = [this](int id) {
    // One more than the path limit, which leaves room for a terminator.
    return GetWindowTextNarrow(GetDlgItem(id), kCalibrationPathMaxChars + 1);
  };
  // The typed paths go into settings_ before the checks, so they stay there even when a check
  // below refuses them.
  settings_.biasPath = path(kBiasEdit);
  settings_.darkPath = path(kDarkEdit);
  settings_.flatPath = path(kFlatEdit);
  for (const MasterCheck& c : kMasterChecks) {
    if (!(settings_.*c.path).empty()) continue;
    const std::int32_t mode = settings_.*c.mode;
    // An empty path matters just for a master in use: darkMode 2 asks for a directory, while
    // flatMode 0 gives no message and the loop moves on. The first failure ends the reading, so
    // one message is shown at a time.
    const char* message = mode == 1 ? c.fileMessage : mode == 2 ? c.folderMessage : nullptr;
    if (!message) continue;
    platform::MessageBox(GetSafeHwnd(), message, "Error", platform::MB_OK);
    return false;
  }
  // Reached when all path checks have passed; after a refusal both numbers keep their earlier
  // values.
  settings_.scalingFactor = ReadLeadingDouble(GetDlgItemText(kScalingEdit));
  // Taken as a whole number although the box shows two decimals, so 100.00 reads as 100.
  settings_.pedestal = ReadLeadingInt(GetDlgItemText(kPedestalEdit));
  return true;
}

bool CCalibrateDlg::ValidateAndSave() {
  if (!ReadControls()) return false;
  // The second save runs only if the first succeeded, and both are made whatever perObservatory_
  // says.
  if (SaveCalibrationSettings(false, settings_)) SaveCalibrationSettings(true, settings_);
  return true;
}

void CCalibrateDlg::OnOK() {
  if (!ValidateAndSave()) return;
  // Copied to a local because it is needed after the window has closed, when members should no
  // longer be read.
  CSkyloomDlg* main = main_;
  // A missing main dialog or image set counts as having no images: the settings are still saved
  // and the window closes, but no run starts.
  const bool haveImages = main && main->imageSet && !main->imageSet->RunEntries().empty();
  if (!haveImages)
    platform::MessageBox(GetSafeHwnd(),
                         "Settings saved OK\r\nIf you were intending to perform calibration, "
                         "please add at least one image to the image list.",
                         "Info", platform::MB_OK);
  CMyDialog::OnOK();
  // Starting the run closes this window too; it is closed first so nothing here runs after.
  if (haveImages) main->StartCalibration(1);
}
