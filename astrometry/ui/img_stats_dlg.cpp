#include "astrometry/ui/img_stats_dlg.h"

#include <algorithm>
#include <memory>
#include <string>

#include "astrometry/ui/img_stats_report_dlg.h"
#include "platform/cpu_count.h"
#include "platform/message_box.h"
#include "reports/img_stats_shown_frame.h"
#include "shell/skyloom_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 435;
constexpr int kMaxStarsEdit = 1328;
constexpr int kSelectionCombo = 1361;
constexpr int kThreadsCombo = 1507;
constexpr int kStartButton = 1412;
constexpr int kProgressBar = 1395;
constexpr unsigned kMsgProgress = platform::WM_APP + 0x1b0;  // wParam the percent
constexpr unsigned kMsgEnded = platform::WM_APP + 0x1b1;

int ProcessorCount() {
  return platform::UsableCpuCount();
}

void SelectOrFirst(CComboBox& combo, int index) {
  combo.SetCurSel(index >= 0 && index < combo.GetCount() ? index : 0);
}

}  // namespace

CImgStatsDlg::CImgStatsDlg(CSkyloomDlg* main, ImgStatsWindowLinks links, CWnd* parent)
    : CMyDialog(kPlacementVersion, kTemplate, parent), main_(main), links_(std::move(links)) {
  AddCommandHandler(kStartButton, [this] { OnStart(); });
  AddMessageHandler(kMsgProgress, [this](platform::Message& m) -> platform::LRESULT {
    Item<CProgressCtrl>(kProgressBar)->SetPos(static_cast<int>(m.wParam));
    return 0;
  });
  AddMessageHandler(kMsgEnded, [this](platform::Message&) -> platform::LRESULT {
    OnCollectionEnded();
    return 0;
  });
}

CImgStatsDlg::~CImgStatsDlg() {
  StopCollection();
}

bool CImgStatsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  ReadImgStatsSettings(settings_);
  SetDlgItemInt(kMaxStarsEdit, settings_.maxStars);
  SelectOrFirst(*Item<CComboBox>(kSelectionCombo), settings_.selection);
  auto* threads = Item<CComboBox>(kThreadsCombo);
  for (int n = 1; n <= ProcessorCount(); ++n) threads->AddString(std::to_string(n));
  SelectOrFirst(*threads, settings_.threadChoice);
  Item<CProgressCtrl>(kProgressBar)->SetRange32(0, 100);
  return true;
}

void CImgStatsDlg::OnDestroy() {
  StopCollection();
  CMyDialog::OnDestroy();
}

void CImgStatsDlg::OnStart() {
  if (running_) {
    collection_.Abort();
    SetDlgItemText(kStartButton, "Aborting...");
    return;
  }
  if (!ReadControls()) return;
  WriteImgStatsSettings(settings_);
  const StarCatalog* catalog = main_ ? &main_->starCatalog : nullptr;
  if (const auto error = ImgStatsStartError(settings_, catalog)) {
    platform::MessageBox(GetSafeHwnd(), *error, "Error");
    return;
  }
  if (CImgStatsReportDlg* report = links_.newReport ? links_.newReport() : nullptr)
    StartCollection(*report);
}

bool CImgStatsDlg::ReadControls() {
  settings_.maxStars = GetDlgItemInt(kMaxStarsEdit);
  settings_.selection = Item<CComboBox>(kSelectionCombo)->GetCurSel();
  settings_.threadChoice = Item<CComboBox>(kThreadsCombo)->GetCurSel();
  if (const auto error = ImgStatsSettingsError(settings_)) {
    platform::MessageBox(GetSafeHwnd(), *error, "Error");
    return false;
  }
  return true;
}

void CImgStatsDlg::StartCollection(CImgStatsReportDlg& report) {
  const platform::WindowHandle self = GetSafeHwnd();
  const platform::WindowHandle target = report.GetSafeHwnd();
  ImgStatsSinks sinks;
  sinks.record = [target](const StarStatRecord& r, int maxStars) {
    platform::Message m = platform::MakeMessage(MSG_STATS_RECORD, maxStars);
    m.data = std::make_shared<StarStatRecord>(r);
    platform::SendMessage(target, std::move(m));
  };
  sinks.progress = [self](int percent) {
    platform::PostMessage(self, platform::MakeMessage(kMsgProgress, percent));
  };
  sinks.done = [this, self] {
    platform::SendMessage(self, platform::MakeMessage(kMsgEnded));
    threadsEnded_ = true;
  };
  // The last thread of the earlier run is past its message by now.
  collection_.Wait();
  report_ = target;
  running_ = true;
  threadsEnded_ = false;
  if (!StartOnShownImage(std::move(sinks))) {
    // Nothing to measure: the report shows the empty run.
    threadsEnded_ = true;
    OnCollectionEnded();
    return;
  }
  SetDlgItemText(kStartButton, "Cancel");
}

bool CImgStatsDlg::StartOnShownImage(ImgStatsSinks sinks) {
  std::optional<ShownImage> shown = links_.shownImage ? links_.shownImage() : std::nullopt;
  if (!shown) return false;
  if (shown->blinking)
    platform::MessageBox(GetSafeHwnd(), kNotWhileBlinking, "Error", platform::MB_OK);
  auto context = std::make_shared<const ObservationContext>(
      WorkerObservationContext(*main_, *main_, *main_, *main_));
  const std::optional<ImgStatsFrame> frame =
      ShownImageStatsFrame(*main_, *shown, context->CameraGain());
  if (!frame) return false;
  StarMeasurer measurer = ShownImageMeasurer(std::make_shared<const ShownImage>(std::move(*shown)),
                                             std::move(context), main_->starSearchRadius);
  return collection_.Start(main_->starCatalog, settings_, *frame, std::move(measurer),
                           std::move(sinks));
}

void CImgStatsDlg::OnCollectionEnded() {
  running_ = false;
  SetDlgItemText(kStartButton, "Start");
  Item<CProgressCtrl>(kProgressBar)->SetPos(0);
  platform::SendMessage(report_, platform::MakeMessage(MSG_STATS_DONE));
}

void CImgStatsDlg::StopCollection() {
  collection_.Abort();
  // The threads end through messages that the main thread handles meanwhile.
  platform::WaitUntil([this] { return threadsEnded_.load(); });
  collection_.Wait();
}
