/*
 * Shows the observer's ICQ settings and writes them on OK, and replaces the four key lists by
 * newer ones from the service. Option buttons and the calibration choice change settings_ at once,
 * while the code edits are read only in OnOk. A download runs as a chain: OnCheckUpdates starts
 * file 0, each success message reaching WindowProc starts the next, and after the last one
 * FinishDownloads checks all staged files before it moves them into use. busy_ spans the whole
 * chain and keeps a second one from starting.
 */
#include "comets/ui/comet_icq_settings_dlg.h"

#include "foundation/obs_data_path.h"
#include "foundation/printf_text.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"

using namespace platform::ui;

namespace {

// The code edit and the list control of each key list, by list index.
constexpr std::array<int, kIcqListCount> kCodeEdits = {
    CCometICQSettingsDlg::kTelescope, CCometICQSettingsDlg::kMethod, CCometICQSettingsDlg::kCamera,
    CCometICQSettingsDlg::kChip};
// Same index order as kCodeEdits, since OnListPick uses one index for both: a pick in
// kListControls[k] writes to kCodeEdits[k].
constexpr std::array<int, kIcqListCount> kListControls = {
    CCometICQSettingsDlg::kTelescopeList, CCometICQSettingsDlg::kMethodList,
    CCometICQSettingsDlg::kCameraList, CCometICQSettingsDlg::kChipList};
constexpr int kLogFlags = 0x20, kFirstLogFlags = 0x30;  // 0x10 brings the log forward

// Returns a reference into the given settings, so OnOk can assign through it as well as read. Any
// index other than the first three cases gives the chip code.
std::string& CodeOf(CometIcqSettings& s, int index) {
  switch (index) {
    case kIcqTelescopeList:
      return s.telescopeCode;
    case kIcqMethodList:
      return s.method;
    case kIcqCameraList:
      return s.cameraCode;
    default:
      return s.chipCode;
  }
}

void Error(CWnd& owner, const std::string& text) {
  platform::MessageBox(owner.GetSafeHwnd(), text, "Error");
}

}  // namespace

CCometICQSettingsDlg::CCometICQSettingsDlg(CWnd* parent, Links links)
    : CMyDialog(kPlacementVersion, kTemplate, parent), links_(std::move(links)) {
  // k is captured by value because the handlers run long after the loop has ended.
  for (int k = 0; k < kIcqListCount; ++k)
    AddNotifyHandler(kListControls[std::size_t(k)], CBN_SELCHANGE, [this, k] { OnListPick(k); });
  AddNotifyHandler(kCalibration, CBN_SELCHANGE, [this] {
    settings_.calibrationChoice = Item<CComboBox>(kCalibration)->GetCurSel();
  });
  AddCommandHandler(kLocation, [this] { OnOption(&CometIcqSettings::includeLocation); });
  AddCommandHandler(kAltitude, [this] { OnOption(&CometIcqSettings::includeAltitude); });
  AddCommandHandler(kAutoMethod, [this] { OnOption(&CometIcqSettings::autoMethod); });
  AddCommandHandler(kMagError, [this] { OnOption(&CometIcqSettings::includeMagError); });
  AddCommandHandler(kFlux, [this] { OnOption(&CometIcqSettings::includeFlux); });
  // Unlike the other options this flag is written as soon as the button is pressed, so Cancel does
  // not take it back.
  AddCommandHandler(kUnique, [this] {
    perObservatory_ = !perObservatory_;
    WriteObsFlag(kCometIcqSettingsFile, perObservatory_ ? 1 : 0);
    CheckDlgButton(kUnique, perObservatory_);
  });
  AddCommandHandler(kCheckUpdates, [this] { OnCheckUpdates(); });
  AddCommandHandler(kOk, [this] { OnOk(); });
  AddCommandHandler(kCancel, [this] { DestroyWindow(); });
}

bool CCometICQSettingsDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  perObservatory_ = ReadObsFlag(kCometIcqSettingsFile) != 0;
  CheckDlgButton(kUnique, perObservatory_);
  LoadCometIcqSettings(settings_);
  LoadLists();
  auto* calibration = Item<CComboBox>(kCalibration);
  for (std::string_view choice : kIcqCalibrationChoices) calibration->AddString(choice);
  calibration->SetCurSel(settings_.calibrationChoice);
  SetDlgItemText(kObserver, settings_.observerCode);
  for (int k = 0; k < kIcqListCount; ++k)
    SetDlgItemText(kCodeEdits[std::size_t(k)], CodeOf(settings_, k));
  RefreshOptions();
  return true;
}

void CCometICQSettingsDlg::LoadLists() {
  // Runs when the window opens and again after a download, hence the ResetContent before each
  // fill. A file that cannot be opened leaves its combo empty and the loop goes on with the next
  // list. Rows are added in entry order, so a row number is also an index into lists_[k], which
  // OnListPick relies on.
  for (int k : {kIcqMethodList, kIcqTelescopeList, kIcqCameraList, kIcqChipList}) {
    auto* control = Item<CComboBox>(kListControls[std::size_t(k)]);
    control->ResetContent();
    LoadedIcqKeyList loaded = LoadIcqKeyListFile(k, links_.shippedFolder);
    lists_[std::size_t(k)] = std::move(loaded.entries);
    if (!loaded.opened) {
      platform::MessageBox(GetSafeHwnd(), "Could not open [" + loaded.path + "] for reading",
                           "Info");
      continue;
    }
    for (const IcqKeyEntry& e : lists_[std::size_t(k)]) control->AddString(e.description);
    if (!lists_[std::size_t(k)].empty())
      control->SetCurSel(IcqKeySelection(lists_[std::size_t(k)], CodeOf(settings_, k)));
  }
}

void CCometICQSettingsDlg::OnListPick(int index) {
  const int pick = Item<CComboBox>(kListControls[std::size_t(index)])->GetCurSel();
  const IcqKeyList& list = lists_[std::size_t(index)];
  // GetCurSel is negative when nothing is selected; the sign is tested before the cast, which
  // would turn -1 into a huge index.
  const bool known = pick >= 0 && std::size_t(pick) < list.size();
  SetDlgItemText(kCodeEdits[std::size_t(index)], known ? list[std::size_t(pick)].key : "??");
}

// The field arrives as a member pointer, so one method serves all five option buttons. The button
// is then drawn from settings_, which keeps the record and the window from drifting apart.
void CCometICQSettingsDlg::OnOption(bool CometIcqSettings::*field) {
  settings_.*field = !(settings_.*field);
  RefreshOptions();
}

void CCometICQSettingsDlg::RefreshOptions() {
  CheckDlgButton(kLocation, settings_.includeLocation);
  CheckDlgButton(kAltitude, settings_.includeAltitude);
  CheckDlgButton(kAutoMethod, settings_.autoMethod);
  CheckDlgButton(kMagError, settings_.includeMagError);
  CheckDlgButton(kFlux, settings_.includeFlux);
}

void CCometICQSettingsDlg::OnOk() {
  // Codes longer than kIcqCodeChars are cut off here, before they enter settings_.
  const auto code = [this](int id) { return GetDlgItemText(id).substr(0, kIcqCodeChars); };
  settings_.observerCode = code(kObserver);
  for (int k = 0; k < kIcqListCount; ++k) CodeOf(settings_, k) = code(kCodeEdits[std::size_t(k)]);
  // Checked in this order and stopped at the first empty one: with camera and chip both empty,
  // only the camera message appears. The window stays open with the edits as typed.
  const std::pair<const std::string*, const char*> checks[] = {
      {&settings_.observerCode, "Please specify observer"},
      {&settings_.method, "Please specify method"},
      {&settings_.telescopeCode, "Please specify telescope"},
      {&settings_.cameraCode, "Please specify camera"},
      {&settings_.chipCode, "Please specify chip"}};
  for (const auto& [text, message] : checks)
    if (text->empty()) return Error(*this, message);
  // The second copy, the observatory's own, is written only if the first save succeeded.
  if (SaveCometIcqSettings(false, settings_)) SaveCometIcqSettings(true, settings_);
  DestroyWindow();
}

void CCometICQSettingsDlg::OnCheckUpdates() {
  if (busy_) return Error(*this, "Download in progress... Please wait.");
  SetDlgItemText(kStatus, "Download in progress...");
  busy_ = true;
  DownloadNextFile(0);
}

// Starts one file and returns; the result comes later as a message to WindowProc. fileIndex_ is
// set first because OnFileDone derives the next file from it. The target is the staged path, so
// the list in use is untouched while the transfer runs. Indexes count from 0 but the status from
// 1: index 2 of four lists shows "Downloading file 3/4...".
void CCometICQSettingsDlg::DownloadNextFile(int index) {
  fileIndex_ = index;
  const auto staged = GetIcqListPath(index, true);
  if (!staged) {
    busy_ = false;
    return Error(*this, "Unsupported ICQ file index.");
  }
  const std::string url = links_.service + "/api/icq/export_list.api?icq_list=" +
                          std::string(IcqServiceListName(index)) + "&format=vrn";
  SetDlgItemText(kStatus, PrintfText("Downloading file %i/%i...", index + 1, kIcqListCount));
  if (downloader_.IsBusy()) {
    busy_ = false;
    return Error(*this, "Download in progress -- please wait");
  }
  if (!downloader_.Start(GetSafeHwnd(), url, "", "", *staged)) busy_ = false;
}

platform::LRESULT CCometICQSettingsDlg::WindowProc(platform::Message& m) {
  switch (m.id) {
    case FileDownloader::kLineMessage:
      // firstProgressLine is asked only when there is a text and a log to take it, so a line that
      // is not passed on does not use up the first-line answer.
      if (m.text && links_.log)
        links_.log(*m.text, links_.firstProgressLine && links_.firstProgressLine() ? kFirstLogFlags
                                                                                   : kLogFlags);
      return 0;
    case FileDownloader::kSucceededMessage:
      OnFileDone();
      return 0;
    case FileDownloader::kFailedMessage:
      // A failure with a nonzero wParam is swallowed here without touching the status or busy_.
      if (m.wParam != 0) return 0;
      SetDlgItemText(kStatus, "");
      busy_ = false;
      Error(*this, "Download failed.");
      return 0;
    default:
      return CMyDialog::WindowProc(m);
  }
}

void CCometICQSettingsDlg::OnFileDone() {
  // With four lists, indexes 0 to 2 start the next file and index 3 falls through to the final
  // check.
  if (fileIndex_ < kIcqListCount - 1) return DownloadNextFile(fileIndex_ + 1);
  SetDlgItemText(kStatus, "");
  FinishDownloads();
  // Cleared after FinishDownloads, whose early returns also lead here, so both a rejected set and
  // an accepted one allow a new download.
  busy_ = false;
}

void CCometICQSettingsDlg::FinishDownloads() {
  // Two passes on purpose: every staged file is validated before any is moved. Were each moved
  // right after its own check, a bad fourth file would leave three new lists in use beside one old
  // one.
  for (int k = 0; k < kIcqListCount; ++k) {
    int count = 0;
    if (!ValidateIcqListFile(k, true, true, count)) {
      Log(PrintfText("ICQ file %i/%i: Insufficient entries; invalid.", k + 1, kIcqListCount));
      return Error(*this, "One or more of the downloaded files is invalid.");
    }
    Log(PrintfText("ICQ file %i/%i: [%i] entries", k + 1, kIcqListCount, count));
  }
  for (int k = 0; k < kIcqListCount; ++k)
    if (!PromoteStagedIcqList(k))
      return Error(*this, "Failed to move staged files to operational.");
  // Rereads the promoted files, so the combos show the new entries without the window being
  // reopened.
  LoadLists();
  platform::MessageBox(GetSafeHwnd(), "Download OK", "Info");
}

void CCometICQSettingsDlg::Log(const std::string& text) {
  if (links_.log) links_.log(text, kLogFlags);
}
