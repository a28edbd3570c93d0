#pragma once
// CFitTLEEvaluateDlg: the "Evaluate Observations" window (template 831). The residuals of the
// IOD report window's observations against the input TLE, and the common time offset of the
// observations that fits them best.

#include <functional>
#include <string_view>

#include "foundation/ui/my_rich_edit_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "satellites/iod_report_source.h"

// Message 32793: wParam 0 a timestamped line, otherwise a plain one; the text rides along.
inline constexpr unsigned kMsgFitTleLogLine = 32793;

class CFitTLEEvaluateDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 831;
  static constexpr int kPlacementVersion = 0x1ffff;
  static constexpr int kInput = 1376, kOutput = 1377, kFindTimeOffset = 1050, kReset = 1865,
                       kCancel = 1041, kStart = 1412;

  // reportWindow gives the IOD report window, null while it is closed.
  CFitTLEEvaluateDlg(platform::ui::CWnd* parent, std::function<IodReportSource*()> reportWindow);

  void DoDataExchange() override;
  bool OnInitDialog() override;

  void Evaluate(bool findTimeOffset);

 private:
  void Log(std::string_view text, bool timestamped);

  std::function<IodReportSource*()> reportWindow_;
  CMyRichEditCtrl input_, output_;
};
