#include "reports/ui/report_text_dlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <optional>

#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "reports/report_text_file.h"

using namespace platform::ui;

namespace {

constexpr int kCopyButton = 1290;
constexpr int kSaveButton = 1291;
constexpr int kDismissButton = 1002;
constexpr const char* kSaveFilter = "Text files (*.txt)|*.txt||";

}  // namespace

CReportTextDlg::CReportTextDlg(CWnd* parent, const ReportWindowIds& ids,
                               OpenSendReportFn openSendReport)
    : CBaseDialog(kPlacementVersion, ids.templateId, parent),
      ids_(ids),
      openSendReport_(std::move(openSendReport)) {
  AddCommandHandler(kCopyButton, [this] { OnCopy(); });
  AddCommandHandler(kSaveButton, [this] { OnSave(); });
  AddCommandHandler(ids_.send, [this] {
    if (openSendReport_) openSendReport_(ids_.format);
  });
  AddCommandHandler(kDismissButton, [this] { ShowWindow(SW_HIDE); });
}

void CReportTextDlg::DoDataExchange() {
  BindControl(ids_.text, text_);
}

bool CReportTextDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  // Reports are tables of fixed columns: one line a row, every column in place.
  text_.SetWordWrap(false);
  text_.SetFixedPitchFont();
  AddAnchor(ids_.text, 0, 0, 100, 100);
  AddAnchor(kDismissButton, 100, 100, 0, 0);
  for (int id : {kCopyButton, kSaveButton, ids_.send}) AddAnchor(id, 0, 100, 0, 0);
  return true;
}

// The main window keeps the window and its text until the next report of its kind.
void CReportTextDlg::EndModeless() {
  ShowWindow(SW_HIDE);
}

std::string CReportTextDlg::GetReportText() const {
  return CrLfLineEnds(text_.GetWindowText());
}

void CReportTextDlg::SetReportText(std::string_view text) {
  text_.SetWindowText(text);
}

void CReportTextDlg::OnCopy() {
  const std::string text = GetReportText();
  QGuiApplication::clipboard()->setText(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  SetDlgItemText(kCopyButton, "Copied OK");
}

void CReportTextDlg::OnSave() {
  ChooserRequest request;
  request.kind = ChooserRequest::Kind::SaveFile;
  request.filter = kSaveFilter;
  const std::optional<std::string> chosen = Choose(request);
  if (!chosen) return;
  if (const auto problem = SaveReportText(ReportTextPath(*chosen), GetReportText()))
    platform::MessageBox(GetSafeHwnd(), *problem, "Error");
}
