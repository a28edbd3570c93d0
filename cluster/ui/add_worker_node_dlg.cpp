#include "cluster/ui/add_worker_node_dlg.h"

#include <cstdlib>

#include "foundation/printf_text.h"
#include "platform/message_box.h"

namespace {

constexpr int kTemplate = 230;
constexpr int kAddNodePlacement = 0x20000;
constexpr int kNameEdit = 1247;
constexpr int kHostnameEdit = 1180;
constexpr int kPortEdit = 1248;
constexpr int kCoefficientEdit = 1249;

}  // namespace

std::string CheckWorkerNodeEntry(const WorkerNode& n) {
  if (n.name.empty()) return "Please specify a node name";
  if (n.hostname.empty()) return "Please specify a node hostname";
  if (n.port < 1 || n.port > 65535) return "Port number must be between 1 and 65535";
  if (!(n.coefficient >= 0.01 && n.coefficient <= 99999.0))
    return "Please specify a node coefficient";
  return {};
}

CAddWorkerNodeDlg::CAddWorkerNodeDlg(platform::ui::CWnd* parent)
    : CMyDialog(kAddNodePlacement, kTemplate, parent) {}

bool CAddWorkerNodeDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  if (auto last = LoadAddWorkerNodeConf()) node_ = *last;
  SetDlgItemText(kNameEdit, node_.name);
  SetDlgItemText(kHostnameEdit, node_.hostname);
  SetDlgItemText(kPortEdit, PrintfText("%i", node_.port));
  SetDlgItemText(kCoefficientEdit, PrintfText("%.3f", node_.coefficient));
  return true;
}

void CAddWorkerNodeDlg::OnOK() {
  WorkerNode n;
  n.name = GetDlgItemText(kNameEdit);
  n.hostname = GetDlgItemText(kHostnameEdit);
  n.port = std::atoi(GetDlgItemText(kPortEdit).c_str());
  n.coefficient = std::atof(GetDlgItemText(kCoefficientEdit).c_str());
  if (const std::string refusal = CheckWorkerNodeEntry(n); !refusal.empty()) {
    platform::MessageBox(GetSafeHwnd(), refusal, "Error", platform::MB_OK | platform::MB_ICONERROR);
    return;
  }
  node_ = n;
  SaveAddWorkerNodeConf(node_);
  CMyDialog::OnOK();
}
