// The main window's "Calculators" menu: each command replaces its calculator with a new one.
#include <functional>

#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "tools/ui/calculator_dlgs.h"

namespace {

constexpr int kPlateScale = 33568;

}  // namespace

void CSkyloomWnd::RegisterCalculatorCommands() {
  const std::pair<int, std::function<std::unique_ptr<CCalcDlg>()>> kinds[] = {
      {33569, [this] { return std::make_unique<CCalcAirmassDlg>(this); }},
      {33564, [this] { return std::make_unique<CCalcAltAzDlg>(this); }},
      {33570, [this] { return std::make_unique<CCalcDateDlg>(this); }},
      {33571, [this] { return std::make_unique<CCalcDesignationDlg>(this); }},
      {33572, [this] { return std::make_unique<CCalcSexagesimalDlg>(this); }},
      {33565, [this] { return std::make_unique<CCalcSpeedDlg>(this); }},
      {33567, [this] { return std::make_unique<CCalcSubTimeDlg>(this); }},
      {kPlateScale, [this] { return std::make_unique<CCalcArcsec>(this); }},
      {32817,
       [this] {
         return std::make_unique<CCalcExpTime2Dlg>(this, [this] { SendCommand(kPlateScale); });
       }},
      {33573, [this] { return std::make_unique<CCalcVelocityDlg>(this); }},
      {33829,
       [this] { return std::make_unique<CCalcCometDlg>(this, [this] { RedrawImageViewer(); }); }},
  };
  for (const auto& [command, build] : kinds) {
    AddCommandHandler(command, [this, command, build] {
      OpenToolWindow(calculators_[command], ToolWindowKind::kReplace, build);
    });
  }
}

CCalcDlg* CSkyloomWnd::Calculator(int command) const {
  const auto it = calculators_.find(command);
  if (it == calculators_.end() || !it->second || !it->second->IsWindow()) return nullptr;
  return it->second.get();
}
