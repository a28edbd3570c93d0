#pragma once
// CLCDataSettingsDlg: the lightcurve's "Data Settings" window (template 500). Every typed value
// and check is applied to the lightcurve at once; "OK" checks and keeps them in
// lc_data_settings.dat, "Cancel" gives the lightcurve back the settings it had at opening.

#include <functional>

#include "foundation/ui/my_dialog.h"
#include "lightcurves/lc_data_settings.h"

class CLCDataSettingsDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 500;
  static constexpr int kExclude = 1393, kCombine = 1392, kFactor = 1181, kSamples = 1180,
                       kMaxDelta = 1325;
  using Apply = std::function<void(const LcDataSettings&)>;

  // current: the lightcurve's settings now; apply: the lightcurve takes a record and redraws.
  CLCDataSettingsDlg(platform::ui::CWnd* parent, const LcDataSettings& current, Apply apply);
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const LcDataSettings& Working() const { return working_; }

 private:
  void ReadEdit(int id);
  void UpdateChecks();
  LcDataSettings working_;
  LcDataSettings backup_;
  Apply apply_;
  bool filled_ = false;
};
