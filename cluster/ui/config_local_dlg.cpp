/*
 * Edits the list of worker nodes for this machine and starts them as background processes. nodes_
 * is the source of truth: a change to it is followed by RefreshList, which redraws the rows, and
 * Save, which writes the file. options_ holds the device choice for the next node to add, and the
 * controls are set from it. The position of a node in nodes_ is also its row in the list and the
 * index it is launched with.
 */
#include "cluster/ui/config_local_dlg.h"

#include <cstdlib>
#include <filesystem>

#include "compute/opencl_devices.h"
#include "foundation/printf_text.h"
#include "platform/cpu_count.h"
#include "platform/message_box.h"
#include "platform/process.h"

namespace {

constexpr int kTemplate = 349;
constexpr int kConfigLocalPlacement = 0x20001;
constexpr int kSyntaxTemplate = 351;
constexpr int kSyntaxPlacement = 0x20000;
constexpr int kSyntaxPane = 1376;
constexpr int kPortEdit = 1164;
constexpr int kThreadCombo = 1361;
constexpr int kThreadLabel = 1495;
constexpr int kGpuCheck = 1204;
constexpr int kGpuCombo = 1417;
constexpr int kGpuLabel = 1688;
constexpr int kAddButton = 1419;
constexpr int kList = 1145;
constexpr int kDeleteAllButton = 1420;
constexpr int kDeleteSelectedButton = 1159;
constexpr int kSyntaxButton = 1180;
constexpr int kLaunchButton = 1421;
constexpr int kLaunchedText = 1725;

// Gives an empty path instead of throwing when the link cannot be read.
std::filesystem::path OwnExecutable() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

void Error(platform::WindowHandle owner, const std::string& text) {
  platform::MessageBox(owner, text, "Error", platform::MB_OK | platform::MB_ICONERROR);
}

}  // namespace

CCmdSyntaxDlg::CCmdSyntaxDlg(platform::ui::CWnd* parent, std::string text)
    : CBaseDialog(kSyntaxPlacement, kSyntaxTemplate, parent), text_(std::move(text)) {}

void CCmdSyntaxDlg::DoDataExchange() {
  BindControl(kSyntaxPane, pane_);
}

bool CCmdSyntaxDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  AddAnchor(kSyntaxPane, 0, 0, 100, 100);
  AddAnchor(1, 100, 100, 0, 0);
  AddAnchor(2, 100, 100, 0, 0);
  pane_.SetWindowText(text_);
  return true;
}

CConfigLocalDlg::CConfigLocalDlg(platform::ui::CWnd* parent)
    : CMyDialog(kConfigLocalPlacement, kTemplate, parent), program_(OwnExecutable().string()) {}

void CConfigLocalDlg::DoDataExchange() {
  BindControl(kList, list_);
  BindControl(kThreadCombo, threads_);
  BindControl(kGpuCombo, gpus_);
}

bool CConfigLocalDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  list_.InsertColumn(0, "Node Index", 100);
  list_.InsertColumn(1, "Port", 100);
  list_.InsertColumn(2, "Device Configuration", 130);
  AddCommandHandler(kAddButton, [this] { AddLocalNode(); });
  AddCommandHandler(kDeleteAllButton, [this] {
    nodes_.clear();
    RefreshList();
    Save();
  });
  AddCommandHandler(kDeleteSelectedButton, [this] { DeleteSelected(); });
  AddCommandHandler(kSyntaxButton, [this] { ShowCommandSyntax(); });
  AddCommandHandler(kLaunchButton, [this] { LaunchWorkerNodes(); });
  AddCommandHandler(kGpuCheck, [this] { OnGpuCheck(); });
  // Row 0 stands for one thread, hence the 1 added here and the 1 taken off in FillThreadCounts.
  AddCommandHandler(kThreadCombo, [this] { options_.threads = threads_.GetCurSel() + 1; });
  nodes_ = LoadLocalWorkerNodes(LocalWorkerListPath());
  RefreshList();
  options_ = LoadLocalWorkerOptions(LocalWorkerOptionsPath());
  FillThreadCounts(options_.threads);
  // The GPU devices are looked up only in GPU mode, so a window opened for the CPU neither queries
  // OpenCL nor shows its error. The saved index is used only if the combo still has such a row;
  // otherwise the first device stays selected.
  if (!options_.cpuMode) {
    FillGpuDevices();
    if (options_.gpuIndex >= 0 && options_.gpuIndex < gpus_.GetCount())
      gpus_.SetCurSel(options_.gpuIndex);
  }
  UpdateDeviceControls();
  return true;
}

// Rebuilds all rows, so the numbers close up after a deletion. The port field is overwritten as
// well: with a node on 4500 listed, it offers 4501.
void CConfigLocalDlg::RefreshList() {
  list_.DeleteAllItems();
  for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
    list_.InsertItem(i, PrintfText("%i", i));
    list_.SetItemText(i, 1, PrintfText("%i", nodes_[static_cast<std::size_t>(i)].port));
    list_.SetItemText(i, 2, DeviceConfigurationText(nodes_[static_cast<std::size_t>(i)].device));
  }
  SetDlgItemText(kPortEdit, PrintfText("%i", SuggestPort(nodes_)));
}

// Selects the wanted count within what this machine offers: on 4 CPUs, 6 gives row 3, which reads
// "4", and 0 or less gives row 0. At least one row is offered, whatever the CPU count says.
void CConfigLocalDlg::FillThreadCounts(int wanted) {
  threads_.ResetContent();
  const int n = std::max(1, platform::UsableCpuCount());
  for (int i = 1; i <= n; ++i) threads_.AddString(PrintfText("%i", i));
  threads_.SetCurSel(wanted <= 0 ? 0 : std::min(n, wanted) - 1);
}

void CConfigLocalDlg::FillGpuDevices() {
  gpus_.ResetContent();
  // Set before the count is tried, so a failure is reported once and not again each time the box
  // is ticked in this window.
  gpuListFilled_ = true;
  int count = 0;
  if (!CountOpenCLGpuDevices(count)) {
    Error(GetSafeHwnd(),
          "Unable to determine OpenCL device count\r\nEnsure that the video drivers are "
          "up-to-date and that an OpenCL driver (ICD) is installed");
    return;
  }
  for (int i = 0; i < count; ++i) {
    OpenCLDeviceInfo info;
    if (GetOpenCLDeviceInfo(i, info))
      gpus_.AddString(PrintfText("[%i] [%s] [%s] [%s] [%s]", i, info.name.c_str(),
                                 info.globalMemory.c_str(), info.vendor.c_str(),
                                 info.version.c_str()));
  }
  if (gpus_.GetCount() > 0) gpus_.SetCurSel(0);
}

// Brings the controls into line with options_. The thread combo is refilled here, so its choice
// survives only through options_.threads, which the combo's handler keeps up to date.
void CConfigLocalDlg::UpdateDeviceControls() {
  const bool gpu = !options_.cpuMode;
  for (int id : {kGpuLabel, kGpuCombo})
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(gpu);
  for (int id : {kThreadLabel, kThreadCombo})
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(!gpu);
  CheckDlgButton(kGpuCheck, gpu ? 1 : 0);
  FillThreadCounts(options_.threads);
}

// Flips the stored mode instead of reading the check box, which UpdateDeviceControls then sets to
// match. The devices are looked up on the first change to GPU mode, unless OnInitDialog has done
// so.
void CConfigLocalDlg::OnGpuCheck() {
  options_.cpuMode = !options_.cpuMode;
  UpdateDeviceControls();
  if (!options_.cpuMode && !gpuListFilled_) FillGpuDevices();
}

void CConfigLocalDlg::Save() {
  SaveLocalWorkerNodes(nodes_, LocalWorkerListPath());
}

void CConfigLocalDlg::AddLocalNode() {
  // Text without a leading number gives 0 and is refused by the range check.
  const int port = std::atoi(GetDlgItemText(kPortEdit).c_str());
  if (port < 1 || port > 65535) {
    Error(GetSafeHwnd(), "Port number must be at least 1 and less than 65536");
    return;
  }
  // Read from the combo again, so a row selected without a command from the combo counts too.
  options_.threads = threads_.GetCurSel() + 1;
  // A GPU node needs a device: none chosen would silently become a one-thread CPU node.
  if (!options_.cpuMode && gpus_.GetCurSel() < 0) {
    Error(GetSafeHwnd(), "Please choose a GPU device for this worker node");
    return;
  }
  // In CPU mode the earlier GPU choice is kept, so that it is still saved with the options.
  options_.gpuIndex = options_.cpuMode ? options_.gpuIndex : gpus_.GetCurSel();
  // One number holds both kinds of device: CPU threads are negative, a GPU index is 0 or more.
  // Four threads become -4 and the first GPU 0. The lower limit of 1 matters, as 0 threads would
  // read as GPU 0.
  const int device = options_.cpuMode ? -std::max(1, options_.threads) : options_.gpuIndex;
  nodes_.push_back({port, device});
  Save();
  RefreshList();
  list_.EnsureVisible(list_.GetItemCount() - 1);
  // The window saves its options only here: a change of mode or threads without a node added is
  // gone when the window closes.
  SaveLocalWorkerOptions(options_, LocalWorkerOptionsPath());
}

void CConfigLocalDlg::DeleteSelected() {
  std::vector<int> rows;
  for (int row = list_.GetNextItem(-1, platform::ui::LVNI_SELECTED); row >= 0;
       row = list_.GetNextItem(row, platform::ui::LVNI_SELECTED))
    rows.push_back(row);
  if (rows.empty()) return;
  // Erased from the highest row down, so the rows still to come keep their numbers: with 1 and 3
  // selected, erasing 1 first would make 3 mean the former node 4.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it < static_cast<int>(nodes_.size())) nodes_.erase(nodes_.begin() + *it);
  RefreshList();
  Save();
}

void CConfigLocalDlg::ShowCommandSyntax() {
  CCmdSyntaxDlg syntax(this, CommandSyntaxText(program_, nodes_));
  syntax.DoModal();
}

void CConfigLocalDlg::LaunchWorkerNodes() {
  // Asks only after a launch from this same window object; a newly opened window starts without
  // that memory.
  if (launched_ &&
      platform::MessageBox(GetSafeHwnd(), "Nodes have already been launched -- launch again?",
                           "Confirmation", platform::MB_YESNO) != platform::IDYES)
    return;
  launched_ = true;
  for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
    platform::Process node =
        platform::Process::Start(program_, LaunchArguments(i, nodes_[static_cast<std::size_t>(i)]));
    // Detached, because the nodes are meant to run on after this window has closed.
    if (node.started()) node.Detach();
  }
  SetDlgItemText(kLaunchedText, PrintfText("%i worker nodes launched (in background)",
                                           static_cast<int>(nodes_.size())));
  if (CWnd* text = GetDlgItem(kLaunchedText)) text->ShowWindow(platform::ui::SW_SHOW);
}

std::unique_ptr<CConfigLocalDlg> MakeConfigLocal(platform::ui::CWnd* parent) {
  return std::make_unique<CConfigLocalDlg>(parent);
}
