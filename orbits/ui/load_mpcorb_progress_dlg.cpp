/*
 * Connects a progress window to a relay for as long as the window lives. OnInitDialog attaches the
 * handle, WindowProc turns posted updates into caption, bar and status text, and both OnDestroy
 * and the destructor detach it.
 */
#include "orbits/ui/load_mpcorb_progress_dlg.h"

#include <algorithm>

using namespace platform::ui;

namespace {

constexpr int kTemplate = 163;
constexpr int kBar = 1134;
constexpr int kStatus = 1135;
constexpr int kCancel = 1041;

}  // namespace

CLoadMPCORBProgressDlg::CLoadMPCORBProgressDlg(CWnd* parent, ElementProgressRelay& relay)
    : CMyDialog(kPlacementVersion, kTemplate, parent), relay_(relay) {
  AddCommandHandler(kCancel, [this] { relay_.RequestCancel(); });
}

CLoadMPCORBProgressDlg::~CLoadMPCORBProgressDlg() {
  // Detached here as well, since a base destructor that destroys the window no longer reaches this
  // class's OnDestroy.
  relay_.Detach(GetSafeHwnd());
}

void CLoadMPCORBProgressDlg::OnDestroy() {
  relay_.Detach(GetSafeHwnd());
  CMyDialog::OnDestroy();
}

bool CLoadMPCORBProgressDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  CProgressCtrl* bar = Item<CProgressCtrl>(kBar);
  bar->SetRange32(0, 100);
  bar->SetPos(0);
  // Attached last, so no update can find the bar without its range.
  relay_.Attach(GetSafeHwnd());
  return true;
}

platform::LRESULT CLoadMPCORBProgressDlg::WindowProc(platform::Message& message) {
  if (message.id != kMsgElementProgressUpdate) return CMyDialog::WindowProc(message);
  const std::string text = message.text.value_or(std::string());
  if (message.wParam == kProgressCaption) {
    SetWindowText(text);
    return 0;
  }
  // Clamped before the cast, so 140 shows as 100 and -5 as 0.
  Item<CProgressCtrl>(kBar)->SetPos(
      static_cast<int>(std::clamp<platform::LPARAM>(message.lParam, 0, 100)));
  SetDlgItemText(kStatus, text);
  return 0;
}
