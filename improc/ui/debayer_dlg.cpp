/*
 * Shows the debayer settings in three combo boxes and stores or applies them. Opening the window
 * fills the lists, loads the stored record and selects its values; each later choice goes straight
 * into the window's own copy. Save writes that copy, while OK saves, closes and then starts a run
 * if there are images and nothing else is busy. The observatory flag goes its own way and is
 * written on the click.
 */
#include "improc/ui/debayer_dlg.h"

#include <span>
#include <string>
#include <string_view>

#include "foundation/obs_data_path.h"
#include "foundation/paths.h"
#include "imagemodel/image_set_port.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 761;
constexpr int kPlacementVersionDebayer = 0x20000;
constexpr int kPatternCombo = 1831;
constexpr int kOutputCombo = 1833;
constexpr int kMethodCombo = 1361;
constexpr int kHelpText = 1809;
constexpr int kUniqueCheck = 1205;
constexpr int kDefaultsButton = 1130;
constexpr int kSaveButton = 1619;
constexpr int kCancelButton = 1041;
constexpr int kOkButton = 1002;
constexpr int kDebayerRunMode = 17;

// The stored value is the list index itself, so reordering the texts would change the meaning of
// saved settings.
struct ComboField {
  int id;
  std::int32_t DebayerSettings::*field;
  std::span<const std::string_view> texts;
};
const ComboField kCombos[] = {
    {kPatternCombo, &DebayerSettings::pattern, kBayerPatternTexts},
    {kOutputCombo, &DebayerSettings::output, kDebayerOutputTexts},
    {kMethodCombo, &DebayerSettings::method, kDebayerMethodTexts},
};

}  // namespace

CDebayerDlg::CDebayerDlg(CSkyloomDlg* main, bool settingsOnly)
    : CMyDialog(kPlacementVersionDebayer, kTemplate, MainWindowOf(main)),
      main_(main),
      settingsOnly_(settingsOnly) {
  // Each handler takes its own copy of the table row, as the loop variable is gone when the
  // handler runs.
  for (const ComboField& c : kCombos)
    AddNotifyHandler(c.id, CBN_SELCHANGE,
                     [this, c] { settings_.*c.field = Item<CComboBox>(c.id)->GetCurSel(); });
  AddCommandHandler(kUniqueCheck, [this] { OnUniqueToObservatory(); });
  AddCommandHandler(kDefaultsButton, [this] { OnLoadDefaults(); });
  AddCommandHandler(kSaveButton, [this] { Save(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
}

bool CDebayerDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  // The lists must be filled before ShowRecord() can select an entry in them.
  for (const ComboField& c : kCombos)
    for (std::string_view text : c.texts) Item<CComboBox>(c.id)->AddString(text);
  perObservatory_ = ReadObsFlag(kDebayerSettingsFile) != 0;
  std::string help;
  // The help text is optional; if the file cannot be read, the control keeps its text.
  if (ReadUtf8TextFile(GetExeFolder() + "/000_misc/info_debayer.txt", help))
    SetDlgItemText(kHelpText, help);
  LoadDebayerSettings(settings_);
  ShowRecord();
  return true;
}

void CDebayerDlg::ShowRecord() {
  for (const ComboField& c : kCombos) Item<CComboBox>(c.id)->SetCurSel(settings_.*c.field);
  CheckDlgButton(kUniqueCheck, perObservatory_ ? BST_CHECKED : BST_UNCHECKED);
}

void CDebayerDlg::OnUniqueToObservatory() {
  perObservatory_ = !perObservatory_;
  WriteObsFlag(kDebayerSettingsFile, perObservatory_ ? 1 : 0);
  CheckDlgButton(kUniqueCheck, perObservatory_ ? BST_CHECKED : BST_UNCHECKED);
}

void CDebayerDlg::OnLoadDefaults() {
  // Resets only the window's copy; the stored file changes at the next save.
  settings_ = DebayerSettings{};
  ShowRecord();
}

bool CDebayerDlg::Save() {
  return SaveDebayerSettings(true, settings_);
}

void CDebayerDlg::OnOK() {
  Save();
  // A window made without a main dialog falls back to the global one.
  CSkyloomDlg* main = main_ ? main_ : GetMainDialog();
  // Settings-only mode makes this false even with images loaded, so no run starts; the test below
  // also keeps the box away.
  const bool images =
      !settingsOnly_ && main && main->imageSet && !main->imageSet->RunEntries().empty();
  if (!settingsOnly_ && !images) {
    platform::MessageBox(GetSafeHwnd(),
                         "Settings saved OK\r\nIf you were intending to perform debayer, please "
                         "add at least one image to the image list.",
                         "Info", platform::MB_OK);
  }
  CMyDialog::OnOK();
  // Last: starting the run may close this window for good.
  if (images && !main->IsBusy()) {
    // images being true implies that main is not null. If a run is already active, OK has still
    // saved and closed, but the run mode stays untouched.
    main->runMode = kDebayerRunMode;
    main->StartProcessing();
  }
}
