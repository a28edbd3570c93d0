#pragma once
// CFitTLERefineDlg: the "Refine TLE" window (template 829). The existing TLE improved by
// differential correction against the IOD report window's observations, and handed to the TLE
// propagator.

#include <functional>
#include <string>
#include <string_view>

#include "foundation/ui/my_rich_edit_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "satellites/iod_report_source.h"
#include "satellites/tle_propagator_port.h"

struct FitTleRefineLinks {
  // The IOD report window, null while it is closed.
  std::function<IodReportSource*()> reportWindow;
  // The TLE propagator, opened when it is closed; null when there is none.
  std::function<TlePropagatorPort*()> openPropagator;
};

class CFitTLERefineDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 829;
  static constexpr int kPlacementVersion = 0x20004;
  static constexpr int kInput = 1376, kOutput = 1377, kCopy = 1865, kReset = 1049, kCancel = 1041,
                       kStart = 1412;

  CFitTLERefineDlg(platform::ui::CWnd* parent, FitTleRefineLinks links);

  void DoDataExchange() override;
  bool OnInitDialog() override;

  void Refine();
  void CopyToPropagator();

  const std::string& RefinedLine1() const { return line1_; }
  const std::string& RefinedLine2() const { return line2_; }

 private:
  void Log(std::string_view text, bool timestamped);
  void EnableCopy(bool enable);

  FitTleRefineLinks links_;
  std::string line1_, line2_;
  CMyRichEditCtrl input_, output_;
};
