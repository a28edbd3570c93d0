#include "reports/ui/send_report_dlg.h"

#include <atomic>
#include <ctime>

#include "foundation/ui/file_choosers.h"
#include "platform/message_box.h"

using namespace platform::ui;

namespace {

constexpr int kSendReportPlacementVersion = 0x1ffff;
constexpr int kTemplate = 655;
constexpr int kLog = 1786;
constexpr int kEmailEdit = 1324;
constexpr int kMessageEdit = 1325;
constexpr int kTargetCombo = 1787;
constexpr int kModeCombo = 1361;
constexpr int kSendButton = 1788;
constexpr std::size_t kMostFieldBytes = 1024;

}  // namespace

// Shared with the worker, which only posts to the window's handle.
struct CSendReportDlg::Job {
  std::atomic<bool> running{false};
};

CSendReportDlg::CSendReportDlg(CWnd* parent, ReportFormat format, SendReportLinks links,
                               ReportPersons persons)
    : CBaseDialog(kSendReportPlacementVersion, kTemplate, parent),
      format_(format),
      links_(std::move(links)),
      persons_(persons),
      job_(std::make_shared<Job>()) {
  AddCommandHandler(kSendButton, [this] { OnSend(); });
  AddNotifyHandler(kTargetCombo, CBN_SELCHANGE, [this] { OnTargetType(); });
  AddNotifyHandler(kModeCombo, CBN_SELCHANGE, [this] { OnMode(); });
}

// The worker only posts, so joining it cannot deadlock.
CSendReportDlg::~CSendReportDlg() {
  if (worker_.joinable()) worker_.join();
}

bool CSendReportDlg::IsSubmitting() const {
  return job_->running;
}

void CSendReportDlg::DoDataExchange() {
  BindControl(kLog, log_);
}

std::string CSendReportDlg::ReportText() const {
  return links_.reportText ? links_.reportText() : std::string();
}

std::string CSendReportDlg::Server() const {
  return links_.server ? links_.server() : SubmissionServer();
}

int& CSendReportDlg::StoredType() {
  return format_ == ReportFormat::kAdes ? settings_.adesTargetType : settings_.mpc1992TargetType;
}

bool CSendReportDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  AddAnchor(kLog, 0, 0, 100, 100);
  AddAnchor(kSendButton, 100, 100, 0, 0);
  for (int id : {kEmailEdit, kMessageEdit}) AddAnchor(id, 0, 100, 100, 0);
  for (int id : {kTargetCombo, kModeCombo}) AddAnchor(id, 0, 100, 0, 0);
  settings_ = LoadSendReportSettings();
  TakeAckAddress(settings_, persons_);
  settings_.ackMessage = TargetTypeMessage(format_, StoredType(), std::time(nullptr));
  Log(format_ == ReportFormat::kAdes ? "Report format: [ADES]" : "Report format: [MPC1992]");
  auto* types = Item<CComboBox>(kTargetCombo);
  for (int i = 0; i < kTargetTypeCount; ++i) types->AddString(TargetTypeName(format_, i));
  types->SetCurSel(StoredType());
  auto* modes = Item<CComboBox>(kModeCombo);
  for (const char* mode : {"Normal", "Test"}) modes->AddString(mode);
  modes->SetCurSel(static_cast<int>(settings_.mode));
  SetDlgItemText(kEmailEdit, settings_.ackEmail);
  SetDlgItemText(kMessageEdit, settings_.ackMessage);
  Log("Ready.");
  return true;
}

void CSendReportDlg::Log(std::string_view text) {
  log_.AppendLogLine(text, true);
}

void CSendReportDlg::OnTargetType() {
  StoredType() = Item<CComboBox>(kTargetCombo)->GetCurSel();
  SetDlgItemText(kMessageEdit, TargetTypeMessage(format_, StoredType(), std::time(nullptr)));
}

void CSendReportDlg::OnMode() {
  settings_.mode =
      Item<CComboBox>(kModeCombo)->GetCurSel() == 1 ? SendMode::kTest : SendMode::kNormal;
}

bool CSendReportDlg::ConfirmPlaceholders(std::string_view report) {
  const std::vector<std::string_view> placeholders = ReportPlaceholders(report);
  if (placeholders.empty()) return true;
  const bool send =
      platform::MessageBox(GetSafeHwnd(), PlaceholderQuestion(placeholders), "Warning",
                           platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES;
  Log(send ? "Sending the report with its stand-in details."
           : "Not sent: the report still carries stand-in details; enter yours under "
             "Settings > Report Parameters and write it again.");
  return send;
}

void CSendReportDlg::OnSend() {
  std::string report = ReportText();
  settings_.ackEmail = GetWindowTextNarrow(GetDlgItem(kEmailEdit), kMostFieldBytes);
  settings_.ackMessage = GetWindowTextNarrow(GetDlgItem(kMessageEdit), kMostFieldBytes);
  if (const auto problem = SendFormProblem(report, settings_)) {
    platform::MessageBox(GetSafeHwnd(), *problem, "Error", platform::MB_OK);
    return;
  }
  // The 80-column report carries the acknowledgement in its header: NUM, AC2, ACK.
  if (format_ == ReportFormat::kMpc1992 && links_.setHeaderLine) {
    links_.setHeaderLine("ACK ", settings_.ackMessage);
    links_.setHeaderLine("AC2 ", settings_.ackEmail);
    report = ReportText();
  }
  if (job_->running) return Log("Submission in progress -- please wait.");
  if (!ConfirmPlaceholders(report)) return;
  if (IsDuplicateSubmission(report) &&
      platform::MessageBox(GetSafeHwnd(), kDuplicateQuestion, "Warning", platform::MB_YESNO) !=
          platform::IDYES)
    return;
  GetDlgItem(kSendButton)->EnableWindow(false);
  SaveSendReportSettings(settings_);
  job_->running = true;
  Log("Submitting report...");
  if (worker_.joinable()) worker_.join();
  Submission s{.format = format_,
               .mode = settings_.mode,
               .server = Server(),
               .report = report,
               .fields = SubmissionFields(format_, settings_)};
  worker_ = std::thread([job = job_, self = GetSafeHwnd(), s = std::move(s)] {
    const SubmissionLog log = [self](std::string_view text, bool append) {
      platform::PostMessage(self,
                            platform::MakeTextMessage(kLogText, std::string(text), 0, append));
    };
    const bool accepted = SubmitReport(s, log);
    job->running = false;
    platform::PostMessage(
        self, platform::MakeMessage(kFinished, accepted && s.mode == SendMode::kNormal));
  });
}

platform::LRESULT CSendReportDlg::WindowProc(platform::Message& message) {
  if (message.id == kLogText && message.text) {
    if (message.lParam == 1)
      AppendRichEditText(&log_, *message.text);
    else
      Log(*message.text);
    log_.ScrollToBottom();
    return 0;
  }
  if (message.id == kFinished) {
    GetDlgItem(kSendButton)->EnableWindow(true);
    if (message.wParam == 1 && links_.accepted) links_.accepted();
    return 0;
  }
  return CBaseDialog::WindowProc(message);
}
