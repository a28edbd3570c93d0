#include "reports/ui/existing_observations_dlg.h"

#include "foundation/paths.h"
#include "reports/existing_observations.h"

namespace {

constexpr int kTemplate = 271;
constexpr int kAutoTruncate = 1867, kComputeOrbit = 1312;

std::string FileText(std::string_view path) {
  std::string text;
  if (!ReadUtf8TextFile(path, text)) return {};
  return text;
}

}  // namespace

CExistingObservationsDlg::CExistingObservationsDlg(platform::ui::CWnd* parent)
    : CResizingDialog(kPlacementVersionExistingObs, kTemplate, parent) {}

bool CExistingObservationsDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  CheckDlgButton(kAutoTruncate, 1);
  AddControl(kTextControl, kStretch, kStretch, true);
  AddControl(kAutoTruncate, kKeep, kMove, false);
  AddControl(kComputeOrbit, kMove, kMove, false);
  return true;
}

void CExistingObservationsDlg::ShowQueryResponse(long long) {
  SetDlgItemText(kTextControl, "");
  SetDlgItemText(kTextControl,
                 FileText(DataFolderFile("/" + std::string(kExistingObsResponseFile))));
}

void CExistingObservationsDlg::ClearText() {
  SetDlgItemText(kTextControl, "");
}

void CExistingObservationsDlg::InsertFileText(std::string_view path) {
  SetDlgItemText(kTextControl, Text() + FileText(path));
}

std::string CExistingObservationsDlg::Text() const {
  return GetDlgItemText(kTextControl);
}
