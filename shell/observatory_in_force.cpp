#include "shell/observatory_in_force.h"

#include "foundation/obs_data_path.h"
#include "platform/messages.h"
#include "reports/active_observatory.h"
#include "shell/skyloom_dlg.h"

namespace {

DatasetObservatoryChoice DatasetOfMainDialog() {
  const CSkyloomDlg* main = GetMainDialog();
  return main ? main->datasetObservatory : DatasetObservatoryChoice{};
}

}  // namespace

int MainDialogObservatoryId() {
  return SettingsObservatoryId(DatasetOfMainDialog());
}

namespace shell {

int GetDatasetObservatoryId() {
  return DatasetObservatoryId(DatasetOfMainDialog());
}

bool GetActiveObservatory(Observatory& out) {
  return ::GetActiveObservatory(DatasetOfMainDialog(), out);
}

bool GetActiveObservatoryCode(std::string& out) {
  return ::GetActiveObservatoryCode(DatasetOfMainDialog(), out);
}

bool GetActiveObservatoryLabel(std::u16string& out) {
  return ::GetActiveObservatoryLabel(DatasetOfMainDialog(), out);
}

bool SelectActiveObservatory(int uniqueId, std::optional<std::string_view> code,
                             std::optional<std::u16string_view> label) {
  if (!::SelectActiveObservatory(uniqueId, code, label)) return false;
  if (const CSkyloomDlg* main = GetMainDialog()) {
    platform::SendMessage(main->GetSafeHwnd(), platform::MakeMessage(MSG_OBSERVATORY_CHANGED));
  }
  return true;
}

}  // namespace shell
