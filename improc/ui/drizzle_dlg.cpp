#include "improc/ui/drizzle_dlg.h"

#include <initializer_list>

#include "imagemodel/image_set_port.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 770;
constexpr int kPlacementVersionDrizzle = 0x20004;
constexpr int kCancelButton = 1041;
constexpr int kOkButton = 1002;
constexpr int kScaleCombo = 1833;
constexpr int kDrizzleRunMode = 21;

struct Combo {
  int id;
  std::int32_t DrizzleSettings::*field;
  std::initializer_list<const char*> texts;
};
// The scale combo shows scale - 1.
const Combo kCombos[] = {
    {1831, &DrizzleSettings::reference, {"Auto", "First Image", "Middle Image", "Last Image"}},
    {1834, &DrizzleSettings::method, {"Average", "Median"}},
    {1361, &DrizzleSettings::mode, {"Group by Filter", "Combine All"}},
    {kScaleCombo, &DrizzleSettings::scale, {"1x", "2x"}},
};

std::int32_t Offset(int id) {
  return id == kScaleCombo ? 1 : 0;
}

}  // namespace

CDrizzleDlg::CDrizzleDlg(CSkyloomDlg* main, bool settingsOnly)
    : CMyDialog(kPlacementVersionDrizzle, kTemplate, MainWindowOf(main)),
      main_(main),
      settingsOnly_(settingsOnly) {
  for (const Combo& c : kCombos) {
    AddNotifyHandler(c.id, CBN_SELCHANGE, [this, c] {
      settings_.*c.field = Item<CComboBox>(c.id)->GetCurSel() + Offset(c.id);
    });
  }
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
}

bool CDrizzleDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  for (const Combo& c : kCombos)
    for (const char* text : c.texts) Item<CComboBox>(c.id)->AddString(text);
  LoadDrizzleSettings(settings_);
  ShowSettings();
  return true;
}

void CDrizzleDlg::ShowSettings() {
  for (const Combo& c : kCombos)
    Item<CComboBox>(c.id)->SetCurSel(settings_.*c.field - Offset(c.id));
}

void CDrizzleDlg::OnOK() {
  SaveDrizzleSettings(settings_);
  CSkyloomDlg* main = main_ ? main_ : GetMainDialog();
  const bool images =
      !settingsOnly_ && main && main->imageSet && !main->imageSet->RunEntries().empty();
  if (!settingsOnly_ && !images) {
    platform::MessageBox(GetSafeHwnd(),
                         "Settings saved OK\r\nIf you were intending to perform drizzle, please "
                         "add at least one image to the image list.",
                         "Info", platform::MB_OK);
  }
  CMyDialog::OnOK();
  // Last: starting the run may close this window for good.
  if (!images || main->IsBusy()) return;
  main->runMode = kDrizzleRunMode;
  main->StartProcessing();
}
