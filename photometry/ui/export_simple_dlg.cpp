/*
 * Edits one settings copy through two groups of three choices and two switches. Each handler
 * changes the copy and then redraws all marks from it, so the state lives in the copy and not in
 * the controls. OK stores it and runs the export through the owner.
 */
#include "photometry/ui/export_simple_dlg.h"

#include "photometry/ui/photometry_dlg.h"

CExportSimpleDlg::CExportSimpleDlg(CPhotometryDlg& owner)
    : CMyDialog(kPlacementVersion, kTemplate, &owner), owner_(owner) {
  // The position in each array is the value stored: 1467 sets dateForm to 1.
  const int delimiters[] = {1646, 1647, 1648}, dates[] = {1465, 1467, 1651};
  for (int i = 0; i < 3; ++i) {
    AddCommandHandler(delimiters[i], [this, i] {
      settings_.delimiter = i;
      UpdateControls();
    });
    AddCommandHandler(dates[i], [this, i] {
      settings_.dateForm = i;
      UpdateControls();
    });
  }
  AddCommandHandler(1002, [this] { OnOK(); });
  AddCommandHandler(1041, [this] { OnCancel(); });
  AddCommandHandler(1356, [this] {
    settings_.applyOffsets = !settings_.applyOffsets;
    UpdateControls();
  });
  AddCommandHandler(1911, [this] {
    settings_.normalizedMag = !settings_.normalizedMag;
    UpdateControls();
  });
}

bool CExportSimpleDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  settings_ = LoadSimpleExportSettings();
  UpdateControls();
  return true;
}

void CExportSimpleDlg::UpdateControls() {
  CheckRadioButton(1646, 1648, 1646 + settings_.delimiter);
  constexpr int kDates[] = {1465, 1467, 1651};
  // These ids are not consecutive, so each button is set on its own instead of by a range.
  for (int i = 0; i < 3; ++i) CheckDlgButton(kDates[i], settings_.dateForm == i);
  CheckDlgButton(1356, settings_.applyOffsets);
  CheckDlgButton(1911, settings_.normalizedMag);
}

void CExportSimpleDlg::OnOK() {
  SaveSimpleExportSettings(settings_);
  owner_.ExportSimple(settings_);
  // The placement is saved while the window is still open; the owner closes it next.
  SaveWindowPlacement();
  owner_.CloseExportSimple();
}

void CExportSimpleDlg::OnCancel() {
  SaveWindowPlacement();
  owner_.CloseExportSimple();
}
