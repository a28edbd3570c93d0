#include "reports/ui/obs_codes_dlg.h"

#include <atomic>

#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/service_hosts.h"
#include "foundation/ui/file_choosers.h"
#include "orbits/find_orb_config.h"
#include "platform/message_box.h"
#include "reports/obs_codes_download.h"
#include "reports/obs_codes_path.h"
#include "reports/observatory_codes.h"
#include "shell/ui/tool_window_opener.h"

using namespace platform::ui;

namespace {

constexpr int kPlacementVersionObsCodes = 0x1ffff;
constexpr int kTemplate = 517;
constexpr int kVerifyButton = 1010;
constexpr int kOkButton = 1002;
constexpr int kCancelButton = 1041;
constexpr int kBrowseButton = 1133;
constexpr int kLink = 1323;
constexpr int kPathEdit = 1324;
constexpr int kDownloadButton = 1550;
constexpr int kCopyButton = 1551;
constexpr int kStatus = 1552;

constexpr const char* kNotAList =
    "The specified path does not appear to be a valid ObsCodes.html file";

}  // namespace

// Shared with the worker, which only posts to the window's handle.
struct CObsCodesDlg::Job {
  std::atomic<bool> running{false};
  std::atomic<bool> cancel{false};
};

CObsCodesDlg::CObsCodesDlg(CWnd* parent, std::string server, std::string findOrbExe)
    : CMyDialog(kPlacementVersionObsCodes, kTemplate, parent),
      server_(std::move(server)),
      findOrbExe_(std::move(findOrbExe)),
      job_(std::make_shared<Job>()) {
  AddCommandHandler(kBrowseButton, [this] { OnBrowse(); });
  AddCommandHandler(kVerifyButton, [this] { OnVerify(); });
  AddCommandHandler(kDownloadButton, [this] { OnDownload(); });
  AddCommandHandler(kCopyButton, [this] { OnCopy(); });
  AddCommandHandler(kOkButton, [this] { OnOK(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
}

// The worker only posts, so joining it cannot deadlock; the cancel flag ends its transfer.
CObsCodesDlg::~CObsCodesDlg() {
  job_->cancel = true;
  if (worker_.joinable()) worker_.join();
}

bool CObsCodesDlg::IsDownloading() const {
  return job_->running;
}

bool CObsCodesDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  SetDlgItemText(kLink, server_ + std::string(kObsCodesPagePath));
  SetDlgItemText(kPathEdit, LoadObsCodesPath().value_or(""));
  return true;
}

std::string CObsCodesDlg::FieldPath() const {
  return GetWindowTextNarrow(GetDlgItem(kPathEdit), kObsCodesPathBytes);
}

void CObsCodesDlg::OnBrowse() {
  BrowseForFileIntoEdit(GetDlgItem(kPathEdit), "html Files (*.html)|*.html|All Files (*.*)|*.*||");
}

void CObsCodesDlg::OnVerify() {
  const int count = CountObsCodes(FieldPath());
  const std::string text =
      count > 0 ? PrintfText(
                      "%i observatories are identified in the file associated with the "
                      "specified path",
                      count)
                : "The specified path does not appear to be valid";
  platform::MessageBox(GetSafeHwnd(), text, "Info", platform::MB_OK);
}

void CObsCodesDlg::OnDownload() {
  if (job_->running) {
    platform::MessageBox(GetSafeHwnd(), "Download in progress -- please wait", "Error",
                         platform::MB_OK);
    return;
  }
  GetDlgItem(kDownloadButton)->EnableWindow(false);
  SetDlgItemText(kStatus, "Starting download...");
  job_->running = true;
  if (worker_.joinable()) worker_.join();
  worker_ = std::thread([job = job_, self = GetSafeHwnd(), server = server_,
                         target = DataFolderFile("/" + std::string(kObsCodesFileName))] {
    const ObsCodesStatus status = [self](std::string text) {
      platform::PostMessage(self, platform::MakeTextMessage(kStatusText, std::move(text), 0, 1));
    };
    const auto failure = DownloadObsCodes(server, target, status, &job->cancel);
    job->running = false;
    platform::PostMessage(self, platform::MakeTextMessage(kDownloadFinished, failure.value_or("")));
  });
}

void CObsCodesDlg::OnCopy() {
  const auto error = [this](const char* text) {
    platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
  };
  if (findOrbExe_.empty())
    return error("Please specify a path to the FindOrb executable\r\nSettings->FindOrb");
  const std::string path = FieldPath();
  if (CountObsCodes(path) == 0) return error(kNotAList);
  switch (CopyObsCodesToFolder(path, GetDirectoryPart(findOrbExe_))) {
    case 1:
      return error("Copy failed (1)");
    case 2:
      return error("Copy failed (2)");
  }
  platform::MessageBox(GetSafeHwnd(), "Copy OK", "Success", platform::MB_OK);
}

void CObsCodesDlg::OnOK() {
  const std::string path = FieldPath();
  if (CountObsCodes(path) == 0) {
    platform::MessageBox(GetSafeHwnd(), kNotAList, "Error", platform::MB_OK);
    return;
  }
  SaveObsCodesPath(path);
  CMyDialog::OnOK();
}

platform::LRESULT CObsCodesDlg::WindowProc(platform::Message& message) {
  if (message.id == kStatusText && message.text) {
    SetDlgItemText(kStatus, *message.text);
    return 0;
  }
  if (message.id == kDownloadFinished) {
    if (message.text && !message.text->empty())
      platform::MessageBox(GetSafeHwnd(), *message.text, "Error", platform::MB_OK);
    GetDlgItem(kDownloadButton)->EnableWindow(true);
    SetDlgItemText(kStatus, "Ready.");
    SetDlgItemText(kPathEdit, DataFolderFile("/" + std::string(kObsCodesFileName)));
    return 0;
  }
  return CMyDialog::WindowProc(message);
}

std::string ObsCodesFindOrbExecutable() {
  FindOrbConfig findOrb;
  LoadFindOrbConfig(findOrb, nullptr, false);
  return findOrb.Executable();
}

int RunObsCodesModal(CWnd* parent) {
  CObsCodesDlg dlg(parent, LoadServiceHosts().minorPlanetCenter, ObsCodesFindOrbExecutable());
  return dlg.DoModal();
}

CObsCodesDlg* OpenObsCodes(std::unique_ptr<CObsCodesDlg>& slot, CWnd* parent,
                           std::string findOrbExe) {
  return OpenToolWindow(slot, ToolWindowKind::kReplace, [&] {
    return std::make_unique<CObsCodesDlg>(parent, LoadServiceHosts().minorPlanetCenter,
                                          std::move(findOrbExe));
  });
}
