#include "reports/ui/download_obs_dlg.h"

#include <QLabel>

#include "foundation/service_hosts.h"
#include "platform/message_box.h"
#include "platform/ui/shell_open.h"
#include "reports/existing_observations.h"
#include "reports/ui/existing_observations_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 402;
constexpr std::size_t kMostNameChars = 255;
constexpr int kEngineTimerMs = 500;
constexpr platform::LPARAM kQueryTag = 0;
constexpr const char* kConfirmedObjectsPath = "/iau/NEO/ToConfirm_PrevDes.html";

}  // namespace

CDownloadObsDlg::CDownloadObsDlg(Links links, CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent), links_(std::move(links)) {
  AddCommandHandler(kOkButton, [this] { OnOK(); });
  AddCommandHandler(kCancelButton, [this] { OnCancel(); });
  AddCommandHandler(kFromNeocp, [this] { SetSource(kSourceNeocp); });
  AddCommandHandler(kFromDatabase, [this] { SetSource(kSourceDatabase); });
  AddNotifyHandler(kNameCombo, CBN_SELCHANGE, [this] { OnNamePicked(); });
  AddCommandHandler(kConfirmedPageLink, [this] { OnConfirmedObjectsPage(); });
  AddMessageHandler(kMsgExistingObservations, [this](platform::Message& m) -> platform::LRESULT {
    OnQueryDone(m);
    return 0;
  });
}

bool CDownloadObsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  ShowLink();
  names_.Load(DownloadObsNamesFile());
  RefillNames();
  SetTimer(kEngineTimer, kEngineTimerMs);
  return true;
}

void CDownloadObsDlg::ShowLink() {
  CWnd* item = GetDlgItem(kConfirmedPageLink);
  auto* label = item ? qobject_cast<QLabel*>(item->GetWidget()) : nullptr;
  if (!label) return;
  const QString text = label->text().toHtmlEscaped();
  label->setTextFormat(Qt::RichText);
  label->setText("<a href=\"#\">" + text + "</a>");
  label->setOpenExternalLinks(false);
  QObject::connect(label, &QLabel::linkActivated, label,
                   [this](const QString&) { SendCommand(kConfirmedPageLink); });
}

void CDownloadObsDlg::RefillNames() {
  auto* combo = Item<CComboBox>(kNameCombo);
  if (!combo) return;
  combo->ResetContent();
  for (const RecentObjectName& entry : names_.entries()) combo->AddString(entry.name);
  if (!names_.entries().empty()) {
    SetDlgItemText(kNameCombo, names_.entries().front().name);
    source_ = names_.entries().front().value;
  }
  CheckDlgButton(kFromNeocp, source_ == kSourceNeocp ? 1 : 0);
  CheckDlgButton(kFromDatabase, source_ == kSourceDatabase ? 1 : 0);
}

void CDownloadObsDlg::SetSource(std::int32_t source) {
  source_ = source;
  CheckDlgButton(kFromNeocp, source_ == kSourceNeocp ? 1 : 0);
  CheckDlgButton(kFromDatabase, source_ == kSourceDatabase ? 1 : 0);
}

void CDownloadObsDlg::OnNamePicked() {
  const auto* combo = Item<CComboBox>(kNameCombo);
  const int index = combo ? combo->GetCurSel() : -1;
  const auto& entries = names_.entries();
  const bool inList = index >= 0 && static_cast<std::size_t>(index) < entries.size();
  SetSource(inList ? entries[static_cast<std::size_t>(index)].value : kSourceNeocp);
}

void CDownloadObsDlg::OnOK() {
  objectName_ = GetDlgItemText(kNameCombo).substr(0, kMostNameChars);
  if (objectName_.empty()) {
    platform::MessageBox(GetSafeHwnd(), "Please specify an object name", "Error", platform::MB_OK);
    return;
  }
  names_.Remove(objectName_);
  names_.AddFront(objectName_, source_);
  names_.Trim();
  names_.Save(DownloadObsNamesFile());
  RefillNames();
  ShowOkButton(true);
  if (CExistingObservations* engine = links_.engine ? links_.engine() : nullptr)
    engine->StartQuery(objectName_, GetSafeHwnd(), kQueryTag, source_ == kSourceNeocp, true);
}

void CDownloadObsDlg::OnTimer(int id) {
  if (id != kEngineTimer) return CMyDialog::OnTimer(id);
  if (const CExistingObservations* engine = links_.engine ? links_.engine() : nullptr)
    ShowOkButton(engine->IsBusy());
}

void CDownloadObsDlg::ShowOkButton(bool busy) {
  CWnd* ok = GetDlgItem(kOkButton);
  if (!ok) return;
  ok->EnableWindow(!busy);
  ok->SetWindowText(busy ? "Downloading..." : "OK");
}

void CDownloadObsDlg::OnQueryDone(const platform::Message& message) {
  if (message.wParam == 0) {
    platform::MessageBox(GetSafeHwnd(), "Download failed", "Error", platform::MB_OK);
    return;
  }
  if (CExistingObservationsDlg* form = links_.textForm ? links_.textForm() : nullptr)
    form->ShowQueryResponse(message.lParam);
}

void CDownloadObsDlg::OnConfirmedObjectsPage() {
  ShellOpenUrl(LoadServiceHosts().minorPlanetCenter + kConfirmedObjectsPath);
}
