#pragma once
// CAAVSOExportDlg: the "Export to AAVSO" window (template 626). It edits the export settings,
// then writes the photometry sets as an AAVSO extended file, to a file the user names or to
// aavso_export.txt in the data folder for Apply Transform Coefficients.

#include <functional>
#include <string>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "lightcurves/aavso_export.h"

struct AavsoExportLinks {
  std::function<std::vector<const PhotoSet*>()> sets;  // the photometry window's, in list order
  // Opens Apply Transform Coefficients with the written file.
  std::function<void(const std::string& path)> toTransformations;
};

class CAAVSOExportDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 626;
  static constexpr int kPlacementVersion = 0x2000c;

  CAAVSOExportDlg(AavsoExportLinks links, platform::ui::CWnd* parent);

  void DoDataExchange() override;
  bool OnInitDialog() override;

  void InitFromSet(const PhotoSet& set);
  void LoadControls();
  void UpdateRadioButtons();
  void UpdateControlStates();
  bool Export(bool toFile);
  const AavsoExportSettings& Settings() const { return settings_; }

 private:
  void Toggle(bool& flag);

  AavsoExportLinks links_;
  AavsoExportSettings settings_;
  CMyRichEditCtrl notes_;
};
