#include "review/ui/auto_run_dlg.h"

#include <algorithm>
#include <filesystem>

#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/shell_open.h"
#include "review/post_run_chain.h"
#include "review/ui/override_file_dlg.h"
#include "review/ui/view_auto_run_log.h"
#include "shell/skyloom_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kTemplate = 331;
constexpr int kPlacementVersionAutoRun = 0x20002;
constexpr int kSynthetic = 1646, kFast = 1647, kBackground = 1867;
constexpr int kCreateObservations = 1384, kCreateSnapshots = 1385;
constexpr int kSlider = 1105, kGranularityText = 1345;
constexpr int kThreadsCombo = 1226, kConfidenceCombo = 1361, kSelectionCombo = 1532;
constexpr int kExpressSettings = 1413, kCreateOverride = 1398, kViewLog = 1415;
constexpr int kCancel = 1041, kOk = 1002;
constexpr int kMinThreads = 2, kMaxThreads = 8;
constexpr std::size_t kFieldChars = 255;

using S = AutoRunSettings;
struct CheckFlag {
  int id;
  bool S::*flag;
  bool inverse;  // the box shows "create", the record keeps "skip"
};
constexpr CheckFlag kChecks[] = {
    {1392, &S::performExpressCalibration, false},
    {1383, &S::runTracker, false},
    {1356, &S::closeOnFinish, false},
    {1357, &S::saveZeroMotion, false},
    {kCreateObservations, &S::skipObservations, true},
    {kCreateSnapshots, &S::skipSnapshots, true},
    {1213, &S::limitSpeed, false},
    {1204, &S::limitPA, false},
    {1207, &S::forceGranularity, false},
    {1217, &S::cropSearch, false},
    {1225, &S::multithreading, false},
};

struct Dependents {
  bool S::*flag;
  std::initializer_list<int> ids;
};
const Dependents kDependents[] = {
    {&S::limitSpeed, {1214, 1211, 1215, 1212}},
    {&S::limitPA, {1208, 1205, 1209, 1206}},
    {&S::forceGranularity, {kSlider, kGranularityText}},
    {&S::cropSearch, {1218, 1210}},
    {&S::multithreading, {kThreadsCombo}},
};

struct IntField {
  int id;
  std::int32_t S::*field;
};
constexpr IntField kIntFields[] = {
    {1182, &S::contrast},   {1183, &S::intensity},      {1325, &S::sensitivity},
    {1210, &S::cropAmount}, {1180, &S::tracksToVerify},
};
struct RealField {
  int id;
  double S::*field;
};
constexpr RealField kAngleFields[] = {
    {1211, &S::speedStart}, {1212, &S::speedStop}, {1205, &S::paStart}, {1206, &S::paStop}};

constexpr const char* kConfidenceNames[] = {"Unknown", "None", "Low", "Medium", "High"};
constexpr const char* kSelectionNames[] = {"All Images", "Every 2nd",  "Every 3rd", "Every 4th",
                                           "Every 5th",  "Every 6th",  "Every 7th", "Every 8th",
                                           "Every 9th",  "Every 10th", "First 11",  "First 15",
                                           "First 20",   "First 25",   "First 30"};

}  // namespace

CAutoRunDlg::CAutoRunDlg(CSkyloomDlg& main, CWnd* parent)
    : CMyDialog(kPlacementVersionAutoRun, kTemplate, parent), main_(main) {
  for (const CheckFlag& c : kChecks) AddCommandHandler(c.id, [this, id = c.id] { OnCheck(id); });
  AddCommandHandler(kSynthetic, [this] { OnTrackerRadio(true); });
  AddCommandHandler(kFast, [this] { OnTrackerRadio(false); });
  AddCommandHandler(kBackground, [this] {
    Settings().bits ^= kAutoRunBitBackground;
    UpdateControls();
  });
  AddNotifyHandler(kThreadsCombo, CBN_SELCHANGE,
                   [this] { Settings().threads = threads_.GetCurSel() + kMinThreads; });
  AddNotifyHandler(kConfidenceCombo, CBN_SELCHANGE,
                   [this] { Settings().minConfidence = confidence_.GetCurSel(); });
  AddNotifyHandler(kSelectionCombo, CBN_SELCHANGE,
                   [this] { Settings().imageSelection = selection_.GetCurSel(); });
  AddCommandHandler(kExpressSettings, [this] {
    if (openExpressSettings) openExpressSettings(*this);
  });
  AddCommandHandler(kCreateOverride, [this] { OnCreateOverrideFile(); });
  AddCommandHandler(kViewLog, [this] { OnViewLogFile(); });
  AddCommandHandler(kCancel, [this] { OnCancel(); });
  AddCommandHandler(kOk, [this] { OnOK(); });
  AddMessageHandler(MSG_FILES_ADDED, [this](platform::Message& m) {
    PerformImageSelection(static_cast<int>(m.wParam));
    return platform::LRESULT{0};
  });
  AddMessageHandler(review::kMsgAutoRunStage, [this](platform::Message& m) {
    OnAutoRunStage(static_cast<int>(m.wParam), m.lParam);
    return platform::LRESULT{0};
  });
}

CAutoRunDlg::~CAutoRunDlg() = default;

AutoRunConfig& CAutoRunDlg::Config() {
  return main_.autoRunConfig;
}

std::string& CAutoRunDlg::OutputFolder() {
  return main_.autoRunOutputFolder;
}

bool CAutoRunDlg::UsesSyntheticTracker() const {
  if (main_.scriptRunParams.ScriptRunActive) return main_.scriptRunParams.SyntheticRun;
  return ::UsesSyntheticTracker(main_.autoRunConfig.settings);
}

bool CAutoRunDlg::IsAutoRunActive() const {
  return main_.autoRunActive;
}

void CAutoRunDlg::ShowForEditing() {
  listed_ = true;
  if (!IsWindow()) Create();
  shown_ = Settings();
  ShowValues();
  ShowWindow(SW_SHOW);
}

bool CAutoRunDlg::LoadSettings() {
  return Config().LoadSettings();
}

std::optional<std::string> CAutoRunDlg::GetOverrideValue(std::string_view key) const {
  return main_.autoRunConfig.GetOverrideValue(key, IsAutoRunActive());
}

void CAutoRunDlg::BuildOverrideConfig() {
  CSkyloomDlg* main = &main_;
  Config().BuildOverrideConfig([main](std::string_view text) { main->ShowInfo(text); });
}

bool CAutoRunDlg::LoadOverrideFile(std::string_view folder) {
  const shell::CommandLine& cmdLine = main_.GetCommandLine();
  OverrideFileRequest request;
  request.inputFolder = folder;
  request.userPath = cmdLine.argc() == 4 ? cmdLine.arg(3) : std::string_view();
  request.runActive = IsAutoRunActive();
  CSkyloomDlg* main = &main_;
  request.logger = [main](std::string_view text) { main->ShowInfo(text); };
  // The run's reports name the observatory the file selected.
  request.observatoryChanged = [main] {
    main->datasetObservatory.number = main->autoRunConfig.settings.observatorySelection;
    main->datasetObservatory.autoRunInProgress = main->autoRunActive;
    main->OnObservatoryChanged();
  };
  return ::LoadOverrideFile(Config(), request);
}

void CAutoRunDlg::DoDataExchange() {
  BindControl(kSlider, granularity_);
  BindControl(kThreadsCombo, threads_);
  BindControl(kConfidenceCombo, confidence_);
  BindControl(kSelectionCombo, selection_);
}

bool CAutoRunDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  granularity_.SetRange(0, 100);
  granularity_.SetPos(Settings().granularity);
  for (int n = kMinThreads; n <= kMaxThreads; ++n) threads_.AddString(PrintfText("%i threads", n));
  for (const char* name : kConfidenceNames) confidence_.AddString(name);
  for (const char* name : kSelectionNames) selection_.AddString(name);
  if (!LoadSettings()) Settings().threads = ProposedAutoRunThreads();
  ShowValues();
  return true;
}

void CAutoRunDlg::ShowValues() {
  const AutoRunSettings& s = Settings();
  for (const IntField& f : kIntFields) SetDlgItemText(f.id, PrintfText("%i", s.*f.field));
  SetDlgItemText(1324, PrintfText("%.1f", s.maxStreak));
  for (const RealField& f : kAngleFields) SetDlgItemText(f.id, PrintfText("%05.1f", s.*f.field));
  ShowGranularity();
  threads_.SetCurSel(std::clamp(s.threads, kMinThreads, kMaxThreads) - kMinThreads);
  confidence_.SetCurSel(s.minConfidence);
  selection_.SetCurSel(s.imageSelection);
  UpdateControls();
}

void CAutoRunDlg::ShowGranularity() {
  granularity_.SetPos(Settings().granularity);
  SetDlgItemText(kGranularityText, PrintfText("%i%%", Settings().granularity));
}

void CAutoRunDlg::UpdateControls() {
  AutoRunSettings& s = Settings();
  if (s.skipObservations) s.skipSnapshots = true;
  for (const CheckFlag& c : kChecks) CheckDlgButton(c.id, (s.*c.flag != c.inverse) ? 1 : 0);
  CheckDlgButton(kSynthetic, (s.bits & kAutoRunBitSynthetic) ? 1 : 0);
  CheckDlgButton(kFast, (s.bits & kAutoRunBitFast) ? 1 : 0);
  CheckDlgButton(kBackground, (s.bits & kAutoRunBitBackground) ? 1 : 0);
  auto enable = [this](int id, bool on) {
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(on);
  };
  for (int id : {kCreateObservations, kSynthetic, kFast}) enable(id, s.runTracker);
  enable(kCreateSnapshots, s.runTracker && !s.skipObservations);
  for (const Dependents& d : kDependents)
    for (int id : d.ids) enable(id, s.*d.flag);
}

bool CAutoRunDlg::ReadControls() {
  auto text = [this](int id) { return GetDlgItemText(id).substr(0, kFieldChars); };
  AutoRunSettings& s = Settings();
  const int tracks = ReadLeadingInt(text(1180));
  if (tracks <= 0) {
    platform::MessageBox(GetSafeHwnd(), "Number of tracks to verify must be at least 1", "Error");
    return false;
  }
  const double streak = ReadLeadingDouble(text(1324));
  if (streak < 1.0) {
    platform::MessageBox(GetSafeHwnd(), "Max object streak must be at least 1.0 pixel", "Error");
    return false;
  }
  s.maxStreak = streak;
  for (const IntField& f : kIntFields) s.*f.field = ReadLeadingInt(text(f.id));
  for (const RealField& f : kAngleFields) s.*f.field = ReadLeadingDouble(text(f.id));
  return true;
}

void CAutoRunDlg::OnCheck(int id) {
  const auto* c = std::ranges::find(kChecks, id, &CheckFlag::id);
  Settings().*c->flag = !(Settings().*c->flag);
  UpdateControls();
}

void CAutoRunDlg::OnTrackerRadio(bool synthetic) {
  std::int32_t& bits = Settings().bits;
  bits &= ~(kAutoRunBitSynthetic | kAutoRunBitFast);
  bits |= synthetic ? kAutoRunBitSynthetic : kAutoRunBitFast;
  UpdateControls();
}

void CAutoRunDlg::OnHScroll(int code, int position, CWnd* bar) {
  if (bar == &granularity_) {
    Settings().granularity = position;
    ShowGranularity();
    return;
  }
  CMyDialog::OnHScroll(code, position, bar);
}

void CAutoRunDlg::OnOK() {
  if (!ReadControls()) return;
  Config().SaveSettings();
  CMyDialog::OnOK();
}

void CAutoRunDlg::OnCancel() {
  Settings() = shown_;
  CMyDialog::OnCancel();
}

void CAutoRunDlg::EndModeless() {
  platform::ui::CDialog::EndModeless();
}

void CAutoRunDlg::OnCreateOverrideFile() {
  if (!ReadControls()) return;
  if (!overrideTemplate_) overrideTemplate_ = std::make_unique<COverrideFileDlg>(this);
  if (!overrideTemplate_->IsWindow()) overrideTemplate_->Create();
  overrideTemplate_->ShowWindow(SW_SHOW);
  BuildOverrideConfig();
  overrideTemplate_->ShowTemplate(*Config().OverrideConfig());
}

void CAutoRunDlg::OnViewLogFile() {
  review::ViewAutoRunLog(GetSafeHwnd(), showLogText);
}
