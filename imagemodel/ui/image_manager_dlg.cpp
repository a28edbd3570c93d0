#include "imagemodel/ui/image_manager_dlg.h"

#include <QFileDialog>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdio>

#include "imagemodel/image_file_extensions.h"
#include "imagemodel/image_manager_footer.h"
#include "imagemodel/image_manager_selection.h"
#include "imagemodel/image_set_warnings.h"
#include "imagemodel/ui/exclude_dlg.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"

using namespace platform::ui;
using platform::LRESULT;
using platform::Message;

namespace {

constexpr int kPlacementVersionImageManager = 0x20000;
constexpr unsigned kMsgProgressLog = 32793;
constexpr platform::LPARAM kLogStamped = 32;
constexpr unsigned kMsgInsertPendingRows = platform::WM_APP + 0x180;
constexpr int kColumnCount = 22;
constexpr const char* kListName = "IMG_MGR";
constexpr int kFooterPlateSolved = 1518, kFooterSize = 1519, kFooterTime = 1622,
              kFooterCount = 1623, kFooterExposure = 1624;
constexpr std::array<int, 5> kFooterFields = {kFooterPlateSolved, kFooterSize, kFooterTime,
                                              kFooterCount, kFooterExposure};
constexpr COLORREF kFooterColor = 0xFFFFFF;

struct ColumnSpec {
  const char* title;
  int width;
};
constexpr std::array<ColumnSpec, kColumnCount> kColumns = {{
    {"Num", 40},
    {"Filename", 200},
    {"ExpTime(sec)", 80},
    {"DeltaTime (min)", 100},
    {"TotalElapsed (min)", 100},
    {"Date-Obs", 150},
    {"Solved", 60},
    {"Width", 50},
    {"Height", 50},
    {"bpp", 50},
    {"Filter", 50},
    {"EPH_DATE", 120},
    {"EPH_RA", 70},
    {"EPH_DE", 70},
    {"EPH_MAG", 70},
    {"EPH_SPD", 70},
    {"EPH_PA", 70},
    {"EPH_ALT", 70},
    {"EPH_AZ", 70},
    {"EPH_X", 60},
    {"EPH_Y", 60},
    {"EPH_IN_FOV", 80},
}};

// Commands of menu 388.
enum Command {
  kCmdAddImages = 32962,
  kCmdRemoveSelected = 32966,
  kCmdRemoveUnselected = 33739,
  kCmdRemoveFlagged = 33798,
  kCmdClearList = 32963,
  kCmdExclude = 32964,
  kCmdReset = 32965,
  kCmdResetAndClear = 33454,
  kCmdSelectByFilter = 33738,
  kCmdFirstImage = 33792,
  kCmdLastImage = 33793,
  kCmdMaxDelta = 33794,
  kCmdFitsHeader = 33009,
  kCmdRememberWidths = 33470,
  kCmdAnimateNone = 33419,
  kCmdAttachFindOrb = 33093,
  kCmdAttachHorizons = 33550,
  kCmdFollowObject = 33557,
  kCmdApplyOffset = 34037,
  kCmdResetOffset = 34038,
};

struct PartCommand {
  int id, k, m;
};
constexpr std::array<PartCommand, 10> kPartCommands = {{{32982, 0, 1},
                                                        {32984, 0, 2},
                                                        {32985, 1, 2},
                                                        {32987, 0, 3},
                                                        {32988, 1, 3},
                                                        {32989, 2, 3},
                                                        {32991, 0, 4},
                                                        {32992, 1, 4},
                                                        {32993, 2, 4},
                                                        {32994, 3, 4}}};

struct AnimateCommand {
  int id, period;
};
constexpr std::array<AnimateCommand, 7> kAnimateCommands = {{{33422, 50},
                                                             {33423, 100},
                                                             {33533, 175},
                                                             {33415, 250},
                                                             {33416, 500},
                                                             {33417, 750},
                                                             {33418, 1000}}};

bool OnMainThread() {
  platform::Dispatcher* d = platform::GetDispatcher();
  return !d || d->OnMainThread();
}

QString QtFilter() {
  QStringList filters;
  for (const FileDialogFilter& f : AddImagesDialogFilters()) {
    QStringList patterns;
    for (std::string_view p : f.patterns) patterns << QString::fromUtf8(p.data(), p.size());
    filters << QString::fromUtf8(f.name.data(), f.name.size()) + " (" + patterns.join(' ') + ")";
  }
  return filters.join(";;");
}

std::vector<std::string> AskForImageFiles(CWnd& owner) {
  if (!IsInteractive()) return {};
  QStringList chosen =
      QFileDialog::getOpenFileNames(owner.GetWidget(), "Add Images", QString(), QtFilter());
  std::vector<std::string> files;
  for (const QString& name : chosen) files.push_back(name.toStdString());
  return files;
}

}  // namespace

CImageManagerDlg::CImageManagerDlg(CSkyloomDlg* main, CWnd* parent,
                                   ImageFileAdderOptions addOptions)
    : CResizingDialog(kPlacementVersionImageManager, kImageManagerTemplate, parent),
      main_(main),
      addOptions_(std::move(addOptions)) {
  list_.SetOwner(this);
  seams_.runExcludeDialog = AskExcludeChoice;
  AddCommands();
  adder_ = std::make_unique<ImageFileAdder>(*this, addOptions_);
}

CImageManagerDlg::~CImageManagerDlg() {
  // The workers call back into this window; they end before anything else goes.
  adder_.reset();
  selectByFilter_.reset();
  fitsHeader_.reset();
  std::lock_guard lock(mutex_);
  FreeEntries(entries_);
}

std::unique_ptr<CImageManagerDlg> CreateImageManager(CSkyloomDlg& main, CWnd* parent, bool show) {
  auto manager = std::make_unique<CImageManagerDlg>(&main, parent);
  if (!manager->Create()) return nullptr;
  manager->ShowWindow(show ? SW_SHOW : SW_HIDE);
  return manager;
}

void CImageManagerDlg::AddCommands() {
  AddCommandHandler(kCmdAddImages, [this] { OnAddImages(); });
  AddCommandHandler(kCmdRemoveSelected, [this] { OnRemoveSelected(); });
  AddCommandHandler(kCmdRemoveUnselected, [this] { OnRemoveUnselected(); });
  AddCommandHandler(kCmdRemoveFlagged, [this] { RemoveFlagged(); });
  AddCommandHandler(kCmdClearList, [this] { OnClearList(); });
  AddCommandHandler(kCmdExclude, [this] {
    RunExcludeDialog();
    UpdateMenus();
  });
  AddCommandHandler(kCmdReset, [this] { OnReset(); });
  AddCommandHandler(kCmdResetAndClear, [this] { OnResetAndClear(); });
  for (const PartCommand& p : kPartCommands)
    AddCommandHandler(p.id, [this, p] { SelectPart(p.k, p.m); });
  AddCommandHandler(kCmdSelectByFilter, [this] { OnSelectByFilter(); });
  AddCommandHandler(kCmdFirstImage, [this] { list_.SelectRow(0); });
  AddCommandHandler(kCmdLastImage, [this] { list_.SelectRow(list_.GetItemCount() - 1); });
  AddCommandHandler(kCmdMaxDelta, [this] { SelectMaxDeltaTime(); });
  AddCommandHandler(kCmdFitsHeader, [this] { OnFitsHeader(); });
  AddCommandHandler(kCmdRememberWidths,
                    [this] { ToggleSetting(&ImageManagerSettings::rememberColumnWidths); });
  AddCommandHandler(kCmdFollowObject,
                    [this] { ToggleSetting(&ImageManagerSettings::followObjectOnSelection); });
  AddCommandHandler(kCmdAnimateNone, [this] { StopAnimation(); });
  for (const AnimateCommand& a : kAnimateCommands)
    AddCommandHandler(a.id, [this, a] { StartAnimation(a.period); });
  // The viewer's offsets are applied by a later part of the program.
  for (int id : {kCmdApplyOffset, kCmdResetOffset}) AddCommandHandler(id, [] {});
  AddCommandHandler(kCmdAttachHorizons, [this] {
    if (seams_.openHorizons) seams_.openHorizons();
  });
  AddCommandHandler(kCmdAttachFindOrb, [this] {
    if (seams_.attachFindOrb) seams_.attachFindOrb();
  });
  AddNotifyHandler(kImageManagerList, LVN_ITEMCHANGED, [this] { OnListItemChanged(); });
}

void CImageManagerDlg::DoDataExchange() {
  BindControl(kImageManagerList, list_);
  for (std::size_t i = 0; i < kFooterFields.size(); ++i) BindControl(kFooterFields[i], footer_[i]);
}

bool CImageManagerDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  settings_ = LoadImageManagerSettings();
  InitColumns();
  AddControl(kImageManagerList, kStretch, kStretch, true);
  for (int id : kFooterFields) AddControl(id, kKeep, kMove, false);
  for (CImgInfoCtrl& field : footer_) {
    field.fillColor = kFooterColor;
    field.ReleaseDrawingObjects();
    field.CreateDrawingObjects(field.GetWidget());
  }
  UpdateMenus();
  UpdateFooter(false);
  return true;
}

void CImageManagerDlg::InitColumns() {
  for (int c = 0; c < kColumnCount; ++c)
    list_.InsertColumn(c, kColumns[c].title, kColumns[c].width);
  if (settings_.rememberColumnWidths) LoadListColumnWidths(list_, kListName);
}

void CImageManagerDlg::StorePlacement() {
  if (settings_.rememberColumnWidths) SaveListColumnWidths(list_, kListName);
  CMyDialog::SaveWindowPlacement();
}

void CImageManagerDlg::ToggleSetting(bool ImageManagerSettings::*flag) {
  settings_.*flag = !(settings_.*flag);
  SaveImageManagerSettings(settings_);
  UpdateMenus();
}

// ---- the set ----

bool CImageManagerDlg::SetChangeAllowed() const {
  // Removing while the add workers append would mix their rows with the survivors.
  return !IsAdding();
}

bool CImageManagerDlg::IsAdding() const {
  return adder_ && adder_->adding();
}

void CImageManagerDlg::WriteRow(int row, ImgMgrEntry& entry) {
  const auto texts = EntryColumnTexts(entry, row);
  for (int c = 1; c < kEntryTextColumns; ++c) list_.SetItemText(row, c, texts[c]);
  ShowRowEphemeris(row, entry);
}

void CImageManagerDlg::RefreshEntries() {
  if (main_) main_->stackedSet = false;
  std::unique_lock lock(mutex_);
  pendingRows_.clear();
  if (entries_.empty()) {
    UpdateFooter(false);
    lock.unlock();
    UpdateMenus();
    return;
  }
  const EntryRefreshResult result = RefreshEntryList(entries_, EntryTiming().observatory);
  list_.DeleteAllItems();
  sameBitpix_ = result.sameBitpix;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const int row = static_cast<int>(i);
    list_.InsertItem(row, std::to_string(row + 1));
    list_.SetItemData(row, reinterpret_cast<std::intptr_t>(entries_[i].get()));
    WriteRow(row, *entries_[i]);
  }
  list_.FitColumnsToContent();
  if (main_) main_->stackedSet = result.anyStacked;
  UpdateFooter(true);
  const std::vector<std::string> warnings = TakeImageSetWarnings(entries_, result);
  lock.unlock();
  for (const std::string& line : warnings) LogLine(line);
  UpdateMenus();
}

void CImageManagerDlg::AppendEntry(int row, const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    auto entry = std::make_unique<ImgMgrEntry>();
    entry->path = path;
    entry->position = row;
    pendingRows_.push_back(entry.get());
    entries_.push_back(std::move(entry));
  }
  // Rows belong to the main thread; a worker leaves them to it without waiting, so that a
  // window closing while workers run cannot wait on them in turn.
  if (OnMainThread())
    InsertPendingRows();
  else
    PostMessage(kMsgInsertPendingRows);
}

void CImageManagerDlg::InsertPendingRows() {
  std::lock_guard lock(mutex_);
  for (ImgMgrEntry* entry : pendingRows_) {
    int row = list_.InsertItem(entry->position, std::to_string(entry->position + 1));
    list_.SetItemText(row, 1, entry->path);
    list_.SetItemData(row, reinterpret_cast<std::intptr_t>(entry));
  }
  pendingRows_.clear();
}

void CImageManagerDlg::PurgeRemovedEntries() {
  std::lock_guard lock(mutex_);
  ::PurgeRemovedEntries(entries_);
}

void CImageManagerDlg::RemoveSelected() {
  if (!SetChangeAllowed()) return;
  for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = list_.GetNextItem(-1, LVNI_SELECTED)) {
    if (ImgMgrEntry* entry = list_.EntryOfRow(row)) entry->removed = true;
    list_.DeleteItem(row);
  }
  PurgeRemovedEntries();
}

void CImageManagerDlg::OnRemoveSelected() {
  RemoveSelected();
  RefreshEntries();
  UpdateMenus();
}

void CImageManagerDlg::RemoveMarkedRows() {
  for (int row = 0; row < list_.GetItemCount();) {
    const ImgMgrEntry* entry = list_.EntryOfRow(row);
    if (entry && entry->removed)
      list_.DeleteItem(row);
    else
      ++row;
  }
  PurgeRemovedEntries();
}

void CImageManagerDlg::OnRemoveUnselected() {
  if (!SetChangeAllowed()) return;
  {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_) e->removed = true;
  }
  for (int row : SelectedRows())
    if (ImgMgrEntry* entry = list_.EntryOfRow(row)) entry->removed = false;
  RemoveMarkedRows();
  RefreshEntries();
  UpdateMenus();
}

void CImageManagerDlg::RemoveFlagged() {
  if (!SetChangeAllowed()) return;
  {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_) e->removed = (e->flags & kEntryFlagRemove) != 0;
  }
  RemoveMarkedRows();
  RefreshEntries();
  UpdateMenus();
}

void CImageManagerDlg::ResetAllFlags() {
  std::lock_guard lock(mutex_);
  for (auto& e : entries_) e->flags = 0;
}

bool CImageManagerDlg::RefusedWhileBusy() const {
  // A run holds the set from its start; the busy test says why in its own box.
  return main_ && !IsAdding() && main_->IsBusy();
}

void CImageManagerDlg::OnClearList() {
  if (!SetChangeAllowed() || RefusedWhileBusy()) return;
  list_.DeleteAllItems();
  {
    std::lock_guard lock(mutex_);
    pendingRows_.clear();
    FreeEntries(entries_);
  }
  UpdateFooter(false);
  UpdateMenus();
}

bool CImageManagerDlg::OnReset() {
  if (main_) {
    // The run's threads may still hold the frames after a cancel.
    if (main_->IsBusy()) return false;
    main_->ResetProcessing();
  }
  SetSessionActive(false);
  return true;
}

void CImageManagerDlg::OnResetAndClear() {
  if (OnReset()) OnClearList();
}

void CImageManagerDlg::KeepEveryNth(int n) {
  if (!SetChangeAllowed()) return;
  const std::vector<int> rows = RowsOutsideStride(list_.GetItemCount(), n);
  if (list_.GetItemCount() <= 1) return;
  DeselectAll();
  for (int row : rows) list_.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  RemoveSelected();
  RefreshEntries();
}

void CImageManagerDlg::ExcludeByInterval(double seconds) {
  if (!SetChangeAllowed()) return;
  const int count = list_.GetItemCount();
  if (count <= 1) return;
  std::vector<double> times;
  for (int row = 0; row < count; ++row) {
    const ImgMgrEntry* entry = list_.EntryOfRow(row);
    times.push_back(entry ? entry->obsTime : 0.0);
  }
  DeselectAll();
  for (int row : RowsInsideInterval(times, seconds))
    list_.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  RemoveSelected();
  RefreshEntries();
}

void CImageManagerDlg::RunExcludeDialog() {
  if (!seams_.runExcludeDialog) return;  // the Exclude Images dialog is not built yet
  const std::optional<ExcludeChoice> choice = seams_.runExcludeDialog(*this);
  if (!choice) return;
  if (choice->method == ExcludeChoice::Method::kStride)
    KeepEveryNth(choice->stride);
  else
    ExcludeByInterval(choice->intervalSeconds);
}

void CImageManagerDlg::SetSessionActive(bool active) {
  sessionActive_ = active;
  UpdateMenus();
}

void CImageManagerDlg::ApplyFooter(const ImageSetFooter& footer) {
  const std::array<const std::string*, 5> texts = {&footer.plateSolved, &footer.totalSize,
                                                   &footer.totalTime, &footer.imageCount,
                                                   &footer.totalExposure};
  for (std::size_t i = 0; i < footer_.size(); ++i) footer_[i].SetText(*texts[i]);
}

void CImageManagerDlg::UpdateFooter(bool withEntries) {
  if (withEntries)
    ApplyFooter(ComputeImageSetFooter(entries_));
  else
    ApplyFooter(ComputeImageSetFooter({}));
}

void CImageManagerDlg::UpdateMenus() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  const bool hasRows = list_.IsWindow() && list_.GetItemCount() > 0;
  const bool changeable = !sessionActive_ && !IsAdding();
  menu->EnableMenuItem(kCmdAddImages, !sessionActive_);
  for (int id :
       {kCmdRemoveSelected, kCmdRemoveUnselected, kCmdRemoveFlagged, kCmdClearList, kCmdExclude})
    menu->EnableMenuItem(id, changeable && hasRows);
  menu->EnableMenuItem(kCmdReset, sessionActive_);
  menu->EnableMenuItem(kCmdResetAndClear, sessionActive_);
  menu->CheckMenuItem(kCmdRememberWidths, settings_.rememberColumnWidths);
  menu->CheckMenuItem(kCmdFollowObject, settings_.followObjectOnSelection);
  // Greyed until the windows they open exist: the ephemeris sources and the viewer's offsets.
  for (int id : {kCmdAttachFindOrb, kCmdAttachHorizons, kCmdApplyOffset, kCmdResetOffset})
    menu->EnableMenuItem(id, false);
  if (seams_.openHorizons) menu->EnableMenuItem(kCmdAttachHorizons, true);
  if (seams_.attachFindOrb) menu->EnableMenuItem(kCmdAttachFindOrb, true);
  if (!seams_.runExcludeDialog) menu->EnableMenuItem(kCmdExclude, false);
}

void CImageManagerDlg::OnFitsHeader() {
  if (list_.GetItemCount() == 0) {
    platform::MessageBox(GetSafeHwnd(), "Please load one or more images", "Error", platform::MB_OK);
    return;
  }
  fitsHeader_.reset();
  fitsHeader_ = OpenFitsHeaderEditor(this, [this] {
    std::vector<std::string> paths;
    std::lock_guard lock(mutex_);
    for (const auto& entry : entries_) paths.push_back(entry->path);
    return paths;
  });
}

void CImageManagerDlg::OnSelectByFilter() {
  OpenSelectByFilter(*this, selectByFilter_, seams_.channelFeed);
}

// ---- adding files ----

bool CImageManagerDlg::AddFiles(platform::WindowHandle requester, int stepCode,
                                std::vector<std::string> files, bool wait) {
  if (!adder_) return false;
  if (!adder_->AddFiles(std::move(files), AddRequest{requester.value, stepCode}, wait))
    return false;
  if (OnMainThread()) UpdateMenus();
  return true;
}

bool CImageManagerDlg::AddFolder(platform::WindowHandle requester, int stepCode,
                                 std::string_view folder) {
  if (!adder_ ||
      adder_->AddFolder(folder, AddRequest{requester.value, stepCode}) != AddFolderResult::kStarted)
    return false;
  UpdateMenus();
  return true;
}

bool CImageManagerDlg::AddFilesFromFolder(platform::WindowHandle requester, std::string_view folder,
                                          const std::vector<std::string>& names) {
  if (!adder_) return false;
  switch (adder_->AddFilesFromFolder(folder, names, AddRequest{requester.value, 2})) {
    case AddNamedResult::kStarted:
      UpdateMenus();
      return true;
    case AddNamedResult::kBusy:
      platform::MessageBox(GetSafeHwnd(), kAddingPleaseWaitText, "Error", platform::MB_OK);
      return false;
    case AddNamedResult::kMissingFile:
      return false;
  }
  return false;
}

void CImageManagerDlg::OnAddImages() {
  if (sessionActive_) {
    platform::MessageBox(GetSafeHwnd(), kActiveSessionAddText, "Error", platform::MB_OK);
    return;
  }
  if (RefusedWhileBusy()) return;
  AddImagesDialog();
}

void CImageManagerDlg::AddImagesDialog() {
  if (IsAdding()) {
    platform::MessageBox(GetSafeHwnd(), kAddingPleaseWaitText, "Error", platform::MB_OK);
    return;
  }
  std::vector<std::string> files =
      seams_.chooseImageFiles ? seams_.chooseImageFiles(*this) : AskForImageFiles(*this);
  if (files.empty()) return;
  if (!AddFiles(GetSafeHwnd(), 1, std::move(files), false))
    platform::MessageBox(GetSafeHwnd(), kAddingPleaseWaitText, "Error", platform::MB_OK);
}

void CImageManagerDlg::LogLine(std::string_view text) {
  if (!main_) return;
  Message line = platform::MakeTextMessage(kMsgProgressLog, std::string(text), 0, kLogStamped);
  if (OnMainThread())
    platform::SendMessage(main_->GetSafeHwnd(), std::move(line));
  else
    platform::PostMessage(main_->GetSafeHwnd(), std::move(line));
}

void CImageManagerDlg::ShowProgress(int processed, int total) {
  if (!main_) return;
  main_->SetProgressStatus(kAddingFilesStatus, processed, total);
  // The add's start, on the caller's thread: its Cancel stops the workers.
  if (processed == 0 && OnMainThread()) main_->EnableRunButtons(true, false);
}

bool CImageManagerDlg::IsAbortRequested() {
  return main_ && main_->abortRequested;
}

void CImageManagerDlg::AddCompleted(const AddCompletion& completion) {
  Message done = platform::MakeMessage(MSG_FILES_ADDED, 0, 0);
  done.data = std::make_shared<AddCompletion>(completion);
  PostMessage(std::move(done));
}

void CImageManagerDlg::OnFilesAdded(const AddCompletion& completion) {
  InsertPendingRows();
  RefreshEntries();
  if (adder_) adder_->FinishAdd();
  UpdateMenus();
  if (main_) main_->ResetStatus();
  if (main_ && main_->abortRequested) {
    main_->abortRequested = false;
    main_->pauseRequested = false;
    return;
  }
  platform::PostMessage(
      platform::WindowHandle{completion.request.requester},
      platform::MakeMessage(MSG_FILES_ADDED,
                            static_cast<platform::WPARAM>(completion.request.stepCode), 0));
}

// ---- messages ----

void CImageManagerDlg::OnListDeleteKey() {
  if (!sessionActive_) {
    RemoveSelected();
    RefreshEntries();
    return;
  }
  for (int row : SelectedRows())
    if (ImgMgrEntry* entry = list_.EntryOfRow(row)) entry->flags ^= kEntryFlagRemove;
  list_.RedrawItems();
}

LRESULT CImageManagerDlg::WindowProc(Message& message) {
  switch (message.id) {
    case MSG_FILES_ADDED:
      if (message.wParam == 0) {
        auto completion = std::static_pointer_cast<AddCompletion>(message.data);
        OnFilesAdded(completion ? *completion : AddCompletion{});
      } else if (message.wParam == 1) {
        addedByHand_ = true;
      }
      return 0;
    case kMsgInsertPendingRows:
      InsertPendingRows();
      return 0;
    case MSG_LIST_DELETE_KEY:
      if (message.wParam == 0) OnListDeleteKey();
      return 0;
    case MSG_ONLINE_ORBIT_RESULT:
      AttachEphemeris(OnlineOrbitResultPath(), kEphSourceOnlineResult);
      return 0;
    default:
      return CResizingDialog::WindowProc(message);
  }
}
