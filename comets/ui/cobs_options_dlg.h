#pragma once
// CCOBSOptionsDlg: "COBS Submission Options" (template 879), the submission endpoint and which
// access token a submission sends; the custom token is typed masked.

#include "comets/cobs_submission.h"
#include "foundation/ui/my_dialog.h"

class CCOBSOptionsDlg : public CMyDialog {
 public:
  static constexpr int kPlacementVersion = 0x1FFFF;
  static constexpr int kTemplate = 879;
  static constexpr int kUrl = 1324, kDefault = 1646, kCustom = 1424, kToken = 1325, kRestore = 1490,
                       kCancel = 1041, kOk = 1002;

  explicit CCOBSOptionsDlg(platform::ui::CWnd* parent);
  bool OnInitDialog() override;
  const CobsOptions& Options() const { return options_; }

 private:
  void Show();
  void OnOk();

  CobsOptions options_ = DefaultCobsOptions();
};
