#include "foundation/ui/progress_main_dlg.h"

#include <cstdint>
#include <ctime>
#include <string>

#include "compute/compute_options.h"
#include "compute/opencl_devices.h"
#include "foundation/utf16_text.h"
#include "platform/messages.h"
#include "reports/active_observatory.h"
#include "shell/observatory_in_force.h"
#include "shell/skyloom_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kPlacementVersionStatus = 0x20000;
constexpr int kTemplate = 390;
constexpr int kProgress = 1395;
constexpr int kStatusText = 1011;
constexpr int kDeviceText = 1685;
constexpr int kObservatoryText = 1567;
constexpr int kPauseButton = 1345;
constexpr int kCancelButton = 1041;
constexpr int kHiddenPosition = -32000;

int SelectedDeviceIndex(const CSkyloomDlg* main) {
  if (!main) return -1;
  return main->computeNode ? main->nodeDevice : main->mainSettings.openClDeviceIndex;
}

}  // namespace

void SetProgressStatus(CDialog* window, int index, int total, std::string_view text) {
  if (!window) return;
  std::string status =
      std::string(text) + " (" + std::to_string(index + 1) + "/" + std::to_string(total) + ")";
  platform::RunOnMainThread([&] { window->SetDlgItemText(kStatusText, status); });
}

CProgressMainDlg::CProgressMainDlg(CWnd* parent)
    : CBaseDialog(kPlacementVersionStatus, kTemplate, parent) {
  AddCommandHandler(kPauseButton, [this] { OnPause(); });
  AddCommandHandler(kCancelButton, [this] { OnCancelButton(); });
}

void CProgressMainDlg::DoDataExchange() {
  BindControl(kProgress, progress_);
}

bool CProgressMainDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  ResetStatus();
  ShowActiveObservatory();
  ShowComputeDevice();
  RaiseOrHide();
  return true;
}

void CProgressMainDlg::RaiseOrHide() {
  if (IsInteractive()) {
    SetWindowPos(ZOrder::Top, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  } else {
    SetWindowPos(ZOrder::Keep, kHiddenPosition, kHiddenPosition, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CProgressMainDlg::ResetStatus() {
  platform::RunOnMainThread([this] {
    GetDlgItem(kCancelButton)->EnableWindow(false);
    GetDlgItem(kPauseButton)->EnableWindow(false);
    progress_.SetRange32(0, 100);
    progress_.SetPos(0);
    SetDlgItemText(kStatusText, "Ready");
    // A run that ends while paused must not leave the next run paused.
    if (GetDlgItem(kPauseButton)->GetWindowText() != "Pause") EndPause();
  });
}

void CProgressMainDlg::EnableRunButtons(bool withPause) {
  platform::RunOnMainThread([&] {
    GetDlgItem(kCancelButton)->EnableWindow(true);
    if (withPause) GetDlgItem(kPauseButton)->EnableWindow(true);
  });
}

void CProgressMainDlg::SetProgressRange(int low, int high) {
  platform::RunOnMainThread([&] { progress_.SetRange32(low, high); });
}

void CProgressMainDlg::SetProgressPos(int position) {
  platform::RunOnMainThread([&] { progress_.SetPos(position); });
}

void CProgressMainDlg::ShowActiveObservatory() {
  std::u16string label;
  shell::GetActiveObservatoryLabel(label);
  SetDlgItemText(kObservatoryText, "[" + Utf16ToUtf8(label) + "]");
}

void CProgressMainDlg::ShowComputeDevice() {
  std::uint8_t cpuOnly = 1;
  ReadCpuOnlySetting(cpuOnly);
  const int index = SelectedDeviceIndex(GetMainDialog());
  deviceShown_ = !cpuOnly && index >= 0;
  OpenCLDeviceInfo info;
  if (deviceShown_) GetOpenCLDeviceInfo(index, info);
  SetDlgItemText(kDeviceText, deviceShown_ ? "[" + info.name + "]" : "[none]");
}

void CProgressMainDlg::OnPause() {
  CSkyloomDlg* main = GetMainDialog();
  CWnd* button = GetDlgItem(kPauseButton);
  std::time_t now = std::time(nullptr);
  if (button->GetWindowText() == "Pause") {
    if (main) {
      main->pauseRequested = true;
      main->pauseStart = now;
    }
    button->SetWindowText("Resume");
    return;
  }
  EndPause();
}

void CProgressMainDlg::EndPause() {
  if (CSkyloomDlg* main = GetMainDialog()) {
    main->pauseRequested = false;
    if (main->pauseStart != 0) main->pausedSeconds += std::time(nullptr) - main->pauseStart;
    main->pauseStart = 0;
  }
  GetDlgItem(kPauseButton)->SetWindowText("Pause");
}

void CProgressMainDlg::OnCancelButton() {
  if (CSkyloomDlg* main = GetMainDialog()) main->RequestAbortFromWindow();
}
