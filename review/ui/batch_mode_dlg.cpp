/*
 * Commands, list notifications and two timers work on one list and one batch run. The list rows
 * are the source of the folders; Begin copies them into run items and stores in each row's item
 * data the index of its item in run_, with -1 for a row not begun. From then on a repeating timer
 * polls the run, and state texts flow back to the rows through that index. Removing rows leaves
 * the run items alone, so the remaining rows still find their own states.
 */
#include "review/ui/batch_mode_dlg.h"

#include <filesystem>
#include <system_error>

#include "foundation/paths.h"
#include "platform/message_box.h"
#include "platform/ui/choosers.h"
#include "review/batch_mode_settings.h"
#include "review/ui/view_auto_run_log.h"
#include "review/unattended_run_settings.h"

using namespace platform::ui;

namespace {

constexpr int kList = 1533;
constexpr int kAddDirectories = 1535, kAddPrevious = 1969, kRemoveSelected = 1050;
constexpr int kSettings = 1638, kViewLog = 1415, kCancel = 1041, kBegin = 1534;
constexpr int kSkipDoneEarlier = 1970;
constexpr int kNumColumn = 0, kPathColumn = 1, kStateColumn = 2;
constexpr std::intptr_t kNotBegun = -1;

}  // namespace

// run_ is built from *launcher_, so launcher_ must stay declared before run_: members are
// initialised in declaration order and destroyed in reverse.
CBatchModeDlg::CBatchModeDlg(CWnd* parent, std::unique_ptr<review::DatasetLauncher> launcher)
    : CMyDialog(kPlacementVersion, kTemplate, parent),
      launcher_(launcher ? std::move(launcher) : std::make_unique<review::ProgramLauncher>()),
      run_(*launcher_) {
  AddCommandHandler(kAddDirectories, [this] { OnAddDirectories(); });
  AddCommandHandler(kAddPrevious, [this] { OnAddPrevious(); });
  AddCommandHandler(kRemoveSelected, [this] { OnRemoveSelected(); });
  AddCommandHandler(kSettings, [this] {
    if (openSettings) openSettings();
  });
  AddCommandHandler(kViewLog, [this] { OnViewLog(); });
  AddCommandHandler(kCancel, [this] { EndModeless(); });
  AddCommandHandler(kBegin, [this] { OnBegin(); });
  // A selection change just arms a 1 ms timer; the count is read in OnTimer, after this handler
  // has returned.
  AddNotifyHandler(kList, LVN_ITEMCHANGED, [this] { SetTimer(kTimerSelection, 1); });
  AddMessageHandler(MSG_LIST_DELETE_KEY, [this](platform::Message&) {
    OnRemoveSelected();
    return platform::LRESULT{0};
  });
}

CBatchModeDlg::~CBatchModeDlg() = default;

void CBatchModeDlg::DoDataExchange() {
  BindControl(kList, list_);
}

bool CBatchModeDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  list_.InsertColumn(kNumColumn, "Num", 50);
  list_.InsertColumn(kPathColumn, "Path", 600);
  list_.InsertColumn(kStateColumn, "State", 160);
  return true;
}

void CBatchModeDlg::OnTimer(int id) {
  if (id == kTimerSelection) {
    // Killing the timer first makes it a one-shot; it would otherwise keep firing.
    KillTimer(kTimerSelection);
    GetDlgItem(kRemoveSelected)->EnableWindow(list_.GetSelectedCount() > 0);
    return;
  }
  if (id == kTimerRuns) {
    PollRuns();
    return;
  }
  CMyDialog::OnTimer(id);
}

void CBatchModeDlg::OnDestroy() {
  KillTimer(kTimerRuns);
  run_.StopAll();
  CMyDialog::OnDestroy();
}

void CBatchModeDlg::EndModeless() {
  // The hidden window still exists, so kTimerRuns goes on polling and starting the next folders.
  if (run_.Active()) {
    ShowWindow(SW_HIDE);
    return;
  }
  CMyDialog::EndModeless();
}

std::vector<std::string> CBatchModeDlg::Folders() const {
  std::vector<std::string> folders;
  for (int row = 0; row < list_.GetItemCount(); ++row)
    folders.push_back(list_.GetItemText(row, kPathColumn));
  return folders;
}

void CBatchModeDlg::AppendFolder(const std::string& folder) {
  const int row = list_.GetItemCount();
  list_.InsertItem(row, std::to_string(row + 1));
  list_.SetItemText(row, kPathColumn, folder);
  // Without this mark a row whose data is 0 would show the state of the first run item.
  list_.SetItemData(row, kNotBegun);
}

void CBatchModeDlg::UpdateBeginButton() {
  GetDlgItem(kBegin)->EnableWindow(list_.GetItemCount() > 0);
}

void CBatchModeDlg::OnAddDirectories() {
  ChooserRequest request;
  request.title = "Add Directories";
  const auto folders = ChooseFolders(request);
  if (!folders) return;
  for (const std::string& folder : *folders) AppendFolder(folder);
  UpdateBeginButton();
}

void CBatchModeDlg::OnAddPrevious() {
  std::vector<std::string> folders;
  if (!review::LoadBatchFolders(folders)) {
    platform::MessageBox(GetSafeHwnd(), "No previous directories found.", "Error", platform::MB_OK);
    return;
  }
  for (const std::string& folder : folders) AppendFolder(folder);
  CheckDlgButton(kSkipDoneEarlier, BST_CHECKED);  // a rerun: the finished nights stay done
  UpdateBeginButton();
}

void CBatchModeDlg::OnRemoveSelected() {
  // Goes from the bottom up because a deletion shifts the rows below it: with rows 0 and 1
  // selected, deleting 0 first would move 1 into its place and skip it.
  for (int row = list_.GetItemCount() - 1; row >= 0; --row)
    if (list_.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) list_.DeleteItem(row);
  for (int row = 0; row < list_.GetItemCount(); ++row)
    list_.SetItemText(row, kNumColumn, std::to_string(row + 1));
  UpdateBeginButton();
  GetDlgItem(kRemoveSelected)->EnableWindow(list_.GetSelectedCount() > 0);
}

void CBatchModeDlg::OnViewLog() {
  review::ViewAutoRunLog(GetSafeHwnd(), showLogText);
}

void CBatchModeDlg::OnBegin() {
  review::BatchModeSettings settings;
  review::LoadBatchModeSettings(settings);
  const std::vector<std::string> folders = Folders();
  review::SaveBatchFolders(folders);
  std::vector<review::BatchItem> items;
  // Items of an earlier Begin stay in front, so with 2 of them row 0 gets index 2. This has to be
  // read before Add lengthens the list.
  const std::size_t first = run_.Items().size();
  const bool skipDone = IsDlgButtonChecked(kSkipDoneEarlier) == BST_CHECKED;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    review::BatchItem item;
    item.folder = folders[i];
    item.args = review::BatchRunArguments(settings, folders[i]);
    item.skipIfFinished = skipDone;
    items.push_back(std::move(item));
    list_.SetItemData(static_cast<int>(i), static_cast<std::intptr_t>(first + i));
  }
  // The limit is set before Add, which starts the first run at once.
  run_.SetTimeLimit(review::LoadUnattendedRunSettings().runTimeLimitSeconds);
  run_.Add(std::move(items));
  ShowRunStates();
  SetTimer(kTimerRuns, kRunPollMs);
}

void CBatchModeDlg::PollRuns() {
  if (run_.Poll()) ShowRunStates();
  // Stops the timer when nothing remains; the next Begin sets it again.
  if (!run_.Active()) KillTimer(kTimerRuns);
}

void CBatchModeDlg::ShowRunStates() {
  const auto items = run_.Items();
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    const std::intptr_t index = list_.GetItemData(row);
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) continue;
    const std::string state = review::BatchItemStateText(items[index]);
    list_.SetItemText(row, kStateColumn, state);
    list_.SetItemToolTip(row, kStateColumn, state);  // the column may lie past the window's edge
  }
}
