#include "foundation/ui/check_updates_dlg.h"

#include <atomic>
#include <thread>

#include "foundation/paths.h"
#include "foundation/service_hosts.h"
#include "foundation/update_check.h"
#include "shell/ui/tool_window_opener.h"

namespace {

constexpr int kPlacementVersionCheckUpdates = 0x20002;
constexpr int kTemplate = 735;
constexpr int kLog = 1377;
constexpr int kLink = 1323;

std::string VersionFilePath() {
  return DataFolderFile("/" + std::string(kVersionFileName));
}

}  // namespace

// Shared with the worker, which only posts to the window's handle.
struct CCheckUpdatesDlg::Job {
  std::atomic<bool> busy{false};
  std::atomic<bool> cancel{false};
};

CCheckUpdatesDlg::CCheckUpdatesDlg(platform::ui::CWnd* parent, std::string serviceUrl,
                                   std::string path, std::string webSite)
    : CResizingDialog(kPlacementVersionCheckUpdates, kTemplate, parent),
      serviceUrl_(std::move(serviceUrl)),
      path_(std::move(path)),
      webSite_(std::move(webSite)),
      job_(std::make_shared<Job>()) {}

// The worker posts without waiting, so joining it cannot deadlock; the cancel flag ends a
// transfer in progress. A worker left running could outlast the process's own teardown.
CCheckUpdatesDlg::~CCheckUpdatesDlg() {
  job_->cancel = true;
  if (worker_.joinable()) worker_.join();
}

bool CCheckUpdatesDlg::IsBusy() const {
  return job_->busy;
}

void CCheckUpdatesDlg::DoDataExchange() {
  BindControl(kLog, log_);
}

bool CCheckUpdatesDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  AddControl(kLog, kStretch, kStretch, false);
  AddControl(kLink, kKeep, kMove, false);
  SetDlgItemText(kLink, webSite_);
  if (job_->busy) {
    log_.AppendLogLine("DownloadEachField: Operation in progress -- please wait", true);
  } else {
    StartFetch();
  }
  return true;
}

void CCheckUpdatesDlg::StartFetch() {
  job_->busy = true;
  if (worker_.joinable()) worker_.join();
  worker_ = std::thread([job = job_, self = GetSafeHwnd(), url = serviceUrl_, path = path_,
                         file = VersionFilePath()] {
    const UpdateLog log = [self](std::string line) {
      platform::PostMessage(self, platform::MakeTextMessage(kLogLine, std::move(line), 0, 0));
    };
    const bool fetched = !file.empty() && FetchVersionFile(url, path, file, log, &job->cancel);
    if (fetched) platform::PostMessage(self, platform::MakeMessage(kVersionFileArrived));
    job->busy = false;
  });
}

void CCheckUpdatesDlg::EvaluateVersionFile() {
  VersionInfo info;
  if (!ReadVersionFile(VersionFilePath(), info)) {
    log_.AppendLogLine("Unable to open response file.", true);
    return;
  }
  for (const std::string& line : DescribeVersion(info, webSite_)) log_.AppendLogLine(line, true);
}

platform::LRESULT CCheckUpdatesDlg::WindowProc(platform::Message& message) {
  if (message.id == kVersionFileArrived) {
    EvaluateVersionFile();
    return 0;
  }
  if (message.id == kLogLine && message.text) {
    if (message.lParam == 1)
      AppendRichEditText(&log_, *message.text);
    else
      log_.AppendLogLine(*message.text, true);
    return 0;
  }
  return CResizingDialog::WindowProc(message);
}

CCheckUpdatesDlg* OpenCheckUpdates(std::unique_ptr<CCheckUpdatesDlg>& slot,
                                   platform::ui::CWnd* parent) {
  return OpenToolWindow(slot, ToolWindowKind::kReplace, [parent] {
    const ServiceHosts hosts = LoadServiceHosts();
    return std::make_unique<CCheckUpdatesDlg>(parent, hosts.updateService, std::string(kUpdatePath),
                                              hosts.webSite);
  });
}
