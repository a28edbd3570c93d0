#pragma once
// CExportSimpleDlg: the "Export Photometry Data" window (template 680) of the Photometry Sets
// window: the delimiter, date form and magnitude of the three-column export.

#include "foundation/ui/my_dialog.h"
#include "photometry/simple_export.h"

class CPhotometryDlg;

class CExportSimpleDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 680;
  explicit CExportSimpleDlg(CPhotometryDlg& owner);
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const SimpleExportSettings& Settings() const { return settings_; }

 private:
  void UpdateControls();
  CPhotometryDlg& owner_;
  SimpleExportSettings settings_;
};
