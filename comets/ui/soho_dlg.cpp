/*
 * Runs the comet search in two ways: over the frames already loaded, through the callbacks in
 * links_, or as a batch of program instances over a data folder. Both first pass through
 * ApplySettings, which moves the numbers from the controls to settings_, checks them and saves
 * them. The interactive run lists its tracks in results_, and selecting a row centres the viewer
 * on that track by way of a short timer.
 */
#include "comets/ui/soho_dlg.h"

#include <cstdlib>
#include <filesystem>

#include "comets/soho_batch.h"
#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/printf_text.h"
#include "foundation/ui/file_choosers.h"
#include "platform/cpu_count.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"

using namespace platform::ui;

namespace {

constexpr int kSelectionTimer = 19;
constexpr std::size_t kMostPathChars = 4096;
constexpr std::uint64_t kMostTestFileBytes = std::uint64_t{64} << 20;

struct Column {
  const char* title;
  int width;
};
constexpr Column kColumns[] = {
    {"Num", 50}, {"Confidence", 90}, {"Pixels/hr", 80}, {"X", 60}, {"Y", 60}};

void ErrorBox(CWnd& owner, const std::string& text) {
  platform::MessageBox(owner.GetSafeHwnd(), text, "Error",
                       platform::MB_OK | platform::MB_ICONERROR);
}

// An empty file and an unreadable one both give empty text, so found tells them apart.
std::string FileText(const std::filesystem::path& path, bool& found) {
  const auto bytes = ReadWholeFile(path.string(), kMostTestFileBytes);
  found = bytes.has_value();
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}  // namespace

CSOHODlg::CSOHODlg(CWnd* parent, Links links)
    : CMyDialog(kPlacementVersion, kTemplate, parent), links_(std::move(links)) {
  AddCommandHandler(kBrowse, [this] { BrowseForFolder(GetDlgItem(kDataPath), nullptr); });
  AddCommandHandler(kBegin, [this] { OnBeginSearch(); });
  // The stage enters settings_ here and not in ApplySettings, so a selection made in code counts
  // only if this notification is sent too.
  AddNotifyHandler(kStage, CBN_SELCHANGE,
                   [this] { settings_.stage = Item<CComboBox>(kStage)->GetCurSel(); });
  AddCommandHandler(kShow, [this] { OnShowInViewer(); });
  AddNotifyHandler(kResults, LVN_ITEMCHANGED, [this] { SetTimer(kSelectionTimer, 1); });
  AddCommandHandler(kTest, [this] { OnTest(); });
  AddCommandHandler(kSavePng, [this] { OnSavePngFiles(); });
}

CSOHODlg::~CSOHODlg() = default;

void CSOHODlg::DoDataExchange() {
  BindControl(kResults, results_);
}

bool CSOHODlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  // Loaded before FillControls, which shows whatever settings_ holds.
  settings_ = LoadSohoSettings();
  int c = 0;
  for (const Column& column : kColumns) results_.InsertColumn(c++, column.title, column.width);
  FillControls();
  return true;
}

void CSOHODlg::FillControls() {
  SetDlgItemText(kDataPath, settings_.dataPath);
  // Six decimals are shown, so 25.7 appears as 25.700000.
  SetDlgItemText(kMinSpeed, PrintfText("%f", settings_.minSpeed));
  SetDlgItemText(kMaxSpeed, PrintfText("%f", settings_.maxSpeed));
  SetDlgItemText(kMaxTracks, PrintfText("%i", settings_.maxTracks));
  SetDlgItemText(kInstances, PrintfText("%i", settings_.instances));
  SetDlgItemText(kTimeout, PrintfText("%i", settings_.timeoutSeconds));
  auto* stages = Item<CComboBox>(kStage);
  stages->ResetContent();
  for (const char* name : kSohoStageNames) stages->AddString(name);
  // The stage number is the position in kSohoStageNames, so the names must stay in stage order.
  stages->SetCurSel(settings_.stage);
}

// Text that is not a number reads as 0 and is left to CheckSohoSettings to judge. On a refusal the
// user sees the reason and nothing is saved, though settings_ already holds the new numbers. The
// data path is not read here; OnBeginSearch sets it beforehand.
bool CSOHODlg::ApplySettings() {
  const auto text = [this](int id) { return GetWindowTextNarrow(GetDlgItem(id), 64); };
  settings_.minSpeed = std::atof(text(kMinSpeed).c_str());
  settings_.maxSpeed = std::atof(text(kMaxSpeed).c_str());
  settings_.maxTracks = std::atoi(text(kMaxTracks).c_str());
  settings_.instances = std::atoi(text(kInstances).c_str());
  settings_.timeoutSeconds = std::atoi(text(kTimeout).c_str());
  if (const auto failure = CheckSohoSettings(settings_, platform::UsableCpuCount())) {
    ErrorBox(*this, *failure);
    return false;
  }
  SaveSohoSettings(settings_);
  return true;
}

// Shared by the Show and Save buttons. False means the viewer is not open or the settings were
// refused; a run that finds no track still returns true.
bool CSOHODlg::RunInteractive() {
  if (!links_.viewerOpen || !links_.viewerOpen()) {
    ErrorBox(*this,
             "Please load the images for viewing.\r\n\"Action->View Images\" from the main menu");
    return false;
  }
  if (!ApplySettings()) return false;
  // Created at the first run and reused afterwards, so only the values that can change are set
  // again below. The status callback captures this dialog, which owns the search.
  if (!search_) {
    search_ = std::make_unique<SohoSearch>();
    search_->status = [this](std::string_view text) { SetDlgItemText(kStatus, std::string(text)); };
  }
  results_.DeleteAllItems();
  search_->stopStage = settings_.stage;
  // Pixels per hour become seconds per pixel, so the lowest speed gives the longest time: 25.7
  // pixels/hr is 3600 / 25.7, about 140.1 seconds.
  search_->slowSecondsPerPixel = 3600.0 / settings_.minSpeed;
  search_->fastSecondsPerPixel = 3600.0 / settings_.maxSpeed;
  search_->maxTracks = settings_.maxTracks;
  const std::vector<SohoTrack> tracks =
      links_.run ? links_.run(*search_) : std::vector<SohoTrack>{};
  for (const SohoTrack& t : tracks) AddResultRow(t);
  if (links_.showCurrentFrame) links_.showCurrentFrame();
  return true;
}

void CSOHODlg::AddResultRow(const SohoTrack& t) {
  // The count is read before the insertion, so the first row is numbered 1.
  const int row =
      results_.InsertItem(results_.GetItemCount(), PrintfText("%i", results_.GetItemCount() + 1));
  results_.SetItemText(row, 1, PrintfText("%.3f", t.score));
  results_.SetItemText(row, 2, PrintfText("%.1f", t.speed));
  // X and Y are the track's first position, or 0, 0 for a track without positions.
  const auto [x, y] = t.positions.empty() ? std::pair<int, int>{0, 0} : t.positions.front();
  results_.SetItemText(row, 3, PrintfText("%i", x));
  results_.SetItemText(row, 4, PrintfText("%i", y));
}

void CSOHODlg::OnShowInViewer() {
  RunInteractive();
}

void CSOHODlg::OnSavePngFiles() {
  // The search runs again first, so the frames saved are those of the stage now chosen.
  if (!RunInteractive() || !links_.savePng) return;
  const int count = links_.imageCount ? links_.imageCount() : 0;
  for (int i = 0; i < count; ++i) links_.savePng(i);
}

void CSOHODlg::OnTimer(int id) {
  if (id != kSelectionTimer) return CMyDialog::OnTimer(id);
  KillTimer(kSelectionTimer);
  const int row = results_.GetNextItem(-1, LVNI_SELECTED);
  // Without a selected row or an open viewer there is nothing to centre.
  if (row < 0 || !links_.viewerOpen || !links_.viewerOpen() || !links_.centreOn) return;
  // The pixel is read back from the row's text, so columns 3 and 4 must remain X and Y.
  links_.centreOn(std::atoi(results_.GetItemText(row, 3).c_str()),
                  std::atoi(results_.GetItemText(row, 4).c_str()));
}

void CSOHODlg::OnBeginSearch() {
  const std::string directory = GetWindowTextNarrow(GetDlgItem(kDataPath), kMostPathChars);
  // Listed before anything changes: a folder that cannot be listed leaves the settings and its
  // files as they were.
  const std::optional<std::vector<SohoBatchItem>> items = ListSohoBatch(directory);
  if (!items) {
    ErrorBox(*this, PrintfText("Invalid search path, [%s]", (directory + "/*").c_str()));
    return;
  }
  // Set before ApplySettings so that the path is saved together with the numbers.
  settings_.dataPath = directory;
  // The settings are checked before anything of the directory is removed.
  if (!ApplySettings()) return;
  // Results of an earlier batch must not mix with the new ones. With an error code given, remove
  // does not throw, and a file that is not there is no error.
  std::error_code ignored;
  for (const char* name : {"plot_info.csv", "solution.csv"})
    std::filesystem::remove(std::filesystem::path(directory) / name, ignored);
  // The call returns when the batch has ended, so the dialog waits here and then reports the
  // result.
  const SohoBatchResult result = RunSohoBatch(*items, settings_, links_.program);
  platform::MessageBox(GetSafeHwnd(), SohoBatchCompletionText(result), "Info",
                       platform::MB_OK | platform::MB_ICONINFORMATION);
}

void CSOHODlg::OnTest() {
  bool found = false;
  // Both inputs are read before combine.txt is written, so a missing one leaves an earlier
  // combine.txt untouched.
  const std::string solution = FileText(links_.testFolder / "solution.csv", found);
  if (!found) return ErrorBox(*this, "Unable to open solution.csv file");
  const std::string verdicts = FileText(links_.testFolder / "output.txt", found);
  if (!found) return ErrorBox(*this, "Unable to open output.xt file");
  WriteWholeFile((links_.testFolder / "combine.txt").string(), JoinSohoVerdicts(solution, verdicts),
                 "");
}
