/*
 * Shows the image stamps of one track at a time as an animation or as a still, beside a list of
 * the dataset's tracks and a text panel. SetDataset stores the entry, FillTrackList lists its
 * rows, and a selection in the list leads through a short timer to ShowTrack, which loads the
 * stamps and restarts the animation. Menu commands change settings_, the state shared by the menu
 * checks, the timer and the stamp control, so a handler updates settings_ first and then brings
 * the others into line. A period of 0 in settings_ means a still picture.
 */
#include "review/ui/track_viewer_dlg.h"

#include <QApplication>
#include <QWidget>
#include <utility>

#include "platform/message_box.h"
#include "platform/ui/menu.h"
#include "review/dataset_entry.h"
#include "review/dataset_track_rows.h"
#include "review/dataset_track_stamps.h"

using namespace platform::ui;

namespace {

constexpr int kStampControl = 1519, kTrackList = 1056, kPrevFrame = 1049, kNextFrame = 1054;
constexpr int kToggleAnimation = 1841, kFrameLabel = 1558, kTextPanel = 1377;
constexpr int kNone = 33689, kFullStack = 34004, kZoom2x = 33690, kZoom4x = 33691;
constexpr int kMedian = 33692, kAverage = 33693, kShowKnown = 33706, kShowUnknown = 33707;
constexpr int kPanelPointTwips = 240;
constexpr int kKeyA = 'A';

struct PeriodCommand {
  int id;
  int ms;
};
// Read both to register the commands and to set the menu checks, so a period added here gets both.
// Rows are ordered by period, not by id, which is why 33694 (375 ms) stands between 33682 and
// 33683.
constexpr std::array<PeriodCommand, 10> kPeriodCommands = {{{33680, 50},
                                                            {33681, 100},
                                                            {33682, 250},
                                                            {33694, 375},
                                                            {33683, 500},
                                                            {33684, 750},
                                                            {33685, 1000},
                                                            {33686, 1500},
                                                            {33687, 2000},
                                                            {33688, 3000}}};

}  // namespace

CTrackViewerDlg::CTrackViewerDlg(CSkyloomDlg* main, TrackViewerLinks links, CWnd* parent)
    : CResizingDialog(kTrackViewerPlacementVersion, kTrackViewerTemplate, parent),
      main_(main),
      links_(std::move(links)) {
  textBuffer_.reserve(kTextBufferBytes);
  RegisterCommands();
  RegisterObservationCommands();
}

// The cancel flag is raised before the join, so the thread can see it while the destructor waits.
// The join has to happen here: destroying a std::thread that is still joinable ends the program,
// and joining one that never started throws.
CTrackViewerDlg::~CTrackViewerDlg() {
  digest2Cancel_ = true;
  if (digest2Thread_.joinable()) digest2Thread_.join();
}

void CTrackViewerDlg::RegisterCommands() {
  AddNotifyHandler(kTrackList, LVN_ITEMCHANGED, [this] { OnItemChanged(); });
  AddCommandHandler(kPrevFrame, [this] { OnPrevFrame(); });
  AddCommandHandler(kNextFrame, [this] { OnNextFrame(); });
  AddCommandHandler(kToggleAnimation, [this] { OnToggleAnimation(); });
  for (const PeriodCommand& c : kPeriodCommands)
    AddCommandHandler(c.id, [this, ms = c.ms] { SetAnimationPeriod(ms); });
  AddCommandHandler(kNone, [this] { OnNone(); });
  AddCommandHandler(kFullStack, [this] { OnFullStack(); });
  AddCommandHandler(kViewFullStack, [this] { OnViewFullStack(); });
  AddCommandHandler(kZoom2x, [this] { SetZoom(0); });
  AddCommandHandler(kZoom4x, [this] { SetZoom(1); });
  AddCommandHandler(kMedian, [this] { SetCombine(0); });
  AddCommandHandler(kAverage, [this] { SetCombine(1); });
  AddCommandHandler(kShowKnown, [this] { ToggleShow(&review::TrackViewerSettings::showKnown); });
  AddCommandHandler(kShowUnknown,
                    [this] { ToggleShow(&review::TrackViewerSettings::showUnknown); });
}

void CTrackViewerDlg::DoDataExchange() {
  panel_.SetFaceName("Consolas");
  panel_.SetApplySize(true);
  panel_.SetPointSize(kPanelPointTwips);
  BindControl(kStampControl, stamps_);
  BindControl(kTrackList, list_);
  BindControl(kTextPanel, panel_);
}

bool CTrackViewerDlg::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  // Loaded before anything below reads settings_: the stamp control's combine and zoom, the menu
  // checks and the state of the animation button.
  review::LoadTrackViewerSettings(settings_);
  list_.SetOwnerWindow(this);
  list_.InsertColumns();
  stamps_.SetCombine(settings_.combine);
  stamps_.SetZoom(settings_.zoom);
  stamps_.onFrameLabel = [this](const std::string& text) { SetDlgItemText(kFrameLabel, text); };
  for (int id : {kTrackList, kStampControl, kTextPanel}) AddControl(id, kKeep, kKeep, true);
  UpdateMenuChecks();
  SetDlgItemText(kToggleAnimation, "Pause Animation");
  animating_ = true;
  GetDlgItem(kToggleAnimation)->EnableWindow(settings_.periodMs != 0);
  panel_.LimitText(0);
  panel_.SetWordWrap(false);
  panel_.AppendLogLine("Ready.", true);
  return true;
}

// Keeps only the pointer, so the entry must outlive its use here. The list is not refilled until
// FillTrackList runs. A null entry is allowed and clears fastTracker_.
void CTrackViewerDlg::SetDataset(const review::DatasetEntry* entry) {
  dataset_ = entry;
  fastTracker_ = entry && entry->fastTracker;
}

void CTrackViewerDlg::FillTrackList() {
  // The confidence limit applies only while a navigator exists and supplies one; otherwise it is
  // 0. Both links are tested before they are called because either may be unset.
  const int minimum = links_.hasNavigator && links_.hasNavigator() && links_.minimumConfidence
                          ? links_.minimumConfidence()
                          : 0;
  list_.DeleteAllItems();
  if (!dataset_) {
    list_.Fill({});
    return;
  }
  list_.Fill(review::VisibleTrackRows(
      *dataset_, {minimum, settings_.showKnown != 0, settings_.showUnknown != 0}));
}

// Returns 0 for an empty list, the same value ClearStamps stores in shownTrack_ when no track is
// shown.
int CTrackViewerDlg::FirstListedTrack() const {
  const review::DatasetTrackRow* first = list_.RowAt(0);
  return first ? first->trackNumber : 0;
}

// Does nothing without a navigator or a selected entry. The folder comes from the navigator's
// selected entry but the layout from fastTracker_, so SetDataset must already have been given that
// same entry.
void CTrackViewerDlg::ShowTrack(int trackNumber) {
  if (!links_.hasNavigator || !links_.hasNavigator() || !links_.selectedEntry) return;
  const review::DatasetEntry* entry = links_.selectedEntry();
  if (!entry) return;
  const std::string folder = review::TrackFolder(entry->path, trackNumber);
  stamps_.SetFastTrackerLayout(fastTracker_);
  stamps_.SetFrameCount(fastTracker_ ? review::kFastTrackerFrames : review::kSyntheticFrames);
  // Old stamps go first, so a frame without a file in the new folder does not keep the previous
  // track's picture. The loop then loads the files for their zoom and combine modes together,
  // which lets SetZoom and SetCombine switch with a redraw alone.
  stamps_.ClearStamps();
  for (const review::StampFile& file : review::TrackStampFiles(folder, fastTracker_))
    stamps_.LoadStamp(file.zoom, file.combine, file.frame, file.path);
  shownTrack_ = trackNumber;
  ShowTrackObservations();
  ShowFrame(!fastTracker_ && settings_.fullStack ? review::kFullStackFrame : 0);
  if (settings_.periodMs > 0)
    SetTimer(kTimerAnimate, settings_.periodMs);
  else
    KillTimer(kTimerAnimate);
}

void CTrackViewerDlg::ClearStamps() {
  shownTrack_ = 0;
  stamps_.ReleaseBuffers();
  stamps_.Redraw();
}

void CTrackViewerDlg::ShowFrame(int frame) {
  stamps_.SetCurrentFrame(frame);
  stamps_.Redraw();
}

// One click can bring several change notices, such as one for the row losing the selection and one
// for the row gaining it. Each notice restarts a 1 ms timer, so ShowTrack loads files once, for
// the selection that remains.
void CTrackViewerDlg::OnItemChanged() {
  if (selectionTimerArmed_) KillTimer(kTimerSelection);
  selectionTimerArmed_ = SetTimer(kTimerSelection, 1);
}

void CTrackViewerDlg::OnTimer(int id) {
  if (id == kTimerSelection) {
    // The timer repeats until killed, so it is stopped before the track loads. If no row is
    // selected by now, the stamps on show stay.
    KillTimer(kTimerSelection);
    selectionTimerArmed_ = false;
    if (const review::DatasetTrackRow* row = list_.RowAt(list_.FirstSelected()))
      ShowTrack(row->trackNumber);
    return;
  }
  if (id == kTimerAnimate) {
    ShowFrame(review::NextAnimationFrame(stamps_.CurrentFrame(), stamps_.FrameCount(),
                                         stamps_.HighestLoadedFrame()));
    return;
  }
  CResizingDialog::OnTimer(id);
}

// The key A in the list goes no further than the list's own key-up.
bool CTrackViewerDlg::PreTranslateMessage(platform::Message& message) {
  // The Alt state is bit 29 of lParam; after the shift by 16 it is bit 13, where KF_ALTDOWN tests
  // it. The key code is the same for a and A, so Shift makes no difference. Returning true
  // swallows the key, but only when the focus is on the list or a child of it.
  if (message.id == WM_KEYDOWN && message.wParam == kKeyA &&
      ((message.lParam >> 16) & KF_ALTDOWN) == 0) {
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* list = list_.GetWidget();
    if (focus && list && (focus == list || list->isAncestorOf(focus))) return true;
  }
  return CResizingDialog::PreTranslateMessage(message);
}

// Saves the period and restarts the timer with it. The first step is shown at once, since at 3000
// ms the picture would otherwise stand still for three seconds. With 0 there is no timer and the
// toggle button is disabled, as there is nothing to pause.
void CTrackViewerDlg::SetAnimationPeriod(int ms) {
  settings_.periodMs = ms;
  UpdateMenuChecks();
  SaveSettings();
  KillTimer(kTimerAnimate);
  if (ms > 0) {
    SetTimer(kTimerAnimate, ms);
    ShowFrame(review::NextAnimationFrame(stamps_.CurrentFrame(), stamps_.FrameCount(),
                                         stamps_.HighestLoadedFrame()));
  }
  SetDlgItemText(kToggleAnimation, "Pause Animation");
  animating_ = true;
  GetDlgItem(kToggleAnimation)->EnableWindow(settings_.periodMs != 0);
}

void CTrackViewerDlg::StopAnimation() {
  // Only a nonzero period is remembered, so stopping twice does not lose it. At 500 ms, Next
  // stores 500 and sets the period to 0; a second Next leaves 500 in place, and Resume passes it
  // to SetAnimationPeriod.
  if (settings_.periodMs != 0) rememberedPeriod_ = settings_.periodMs;
  settings_.periodMs = 0;
  UpdateMenuChecks();
  KillTimer(kTimerAnimate);
  SetDlgItemText(kToggleAnimation, "Resume Animation");
  animating_ = false;
}

void CTrackViewerDlg::OnToggleAnimation() {
  if (animating_)
    StopAnimation();
  else
    SetAnimationPeriod(rememberedPeriod_);
}

void CTrackViewerDlg::OnPrevFrame() {
  StopAnimation();
  ShowFrame(review::PreviousFrame(stamps_.CurrentFrame(), stamps_.FrameCount(),
                                  stamps_.HighestLoadedFrame()));
}

void CTrackViewerDlg::OnNextFrame() {
  StopAnimation();
  ShowFrame(review::NextFrame(stamps_.CurrentFrame(), stamps_.FrameCount(),
                              stamps_.HighestLoadedFrame()));
}

void CTrackViewerDlg::ErrorBox(const char* text) const {
  platform::MessageBox(GetSafeHwnd(), text, "Error", platform::MB_OK);
}

// Returns true when the request was refused and the user told, so callers must return at once.
bool CTrackViewerDlg::RefuseFastTracker() {
  if (!fastTracker_) return false;
  ErrorBox("Stacked images are only available from synthetic tracker.");
  return true;
}

void CTrackViewerDlg::OnFullStack() {
  if (RefuseFastTracker()) return;
  // Set before SetAnimationPeriod, which saves the settings and updates the menu checks from this
  // flag. The frame comes last, once the timer can no longer move it on.
  settings_.fullStack = true;
  SetAnimationPeriod(0);
  ShowFrame(review::kFullStackFrame);
}

void CTrackViewerDlg::OnNone() {
  settings_.fullStack = false;
  SetAnimationPeriod(0);
  ShowFrame(0);
}

// A passing look at the stack: settings_ is left alone, so with a nonzero period the next
// ShowTrack starts the animation again.
void CTrackViewerDlg::OnViewFullStack() {
  if (RefuseFastTracker()) return;
  KillTimer(kTimerAnimate);
  ShowFrame(review::kFullStackFrame);
}

void CTrackViewerDlg::SetZoom(int zoom) {
  settings_.zoom = zoom;
  UpdateMenuChecks();
  SaveSettings();
  stamps_.SetZoom(zoom);
  stamps_.Redraw();
}

void CTrackViewerDlg::SetCombine(int combine) {
  settings_.combine = combine;
  UpdateMenuChecks();
  SaveSettings();
  stamps_.SetCombine(combine);
  stamps_.Redraw();
}

// Takes a pointer to the member to flip, so one method serves both filters. Afterwards the first
// listed track is shown, because the earlier one may have been filtered out; if the list is now
// empty, the old stamps stay.
void CTrackViewerDlg::ToggleShow(bool review::TrackViewerSettings::*flag) {
  settings_.*flag = !(settings_.*flag);
  UpdateMenuChecks();
  SaveSettings();
  FillTrackList();
  if (const review::DatasetTrackRow* first = list_.RowAt(0)) ShowTrack(first->trackNumber);
}

void CTrackViewerDlg::UpdateMenuChecks() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  for (const PeriodCommand& c : kPeriodCommands)
    menu->CheckMenuItem(c.id, settings_.periodMs == c.ms);
  // A running period takes precedence over the still modes: at 250 ms only that period is checked,
  // even with fullStack set. At 0, fullStack decides between these two items, also after a pause.
  menu->CheckMenuItem(kNone, settings_.periodMs == 0 && !settings_.fullStack);
  menu->CheckMenuItem(kFullStack, settings_.periodMs == 0 && settings_.fullStack);
  menu->CheckMenuItem(kZoom2x, settings_.zoom == 0);
  menu->CheckMenuItem(kZoom4x, settings_.zoom == 1);
  menu->CheckMenuItem(kMedian, settings_.combine == 0);
  menu->CheckMenuItem(kAverage, settings_.combine == 1);
  menu->CheckMenuItem(kShowKnown, settings_.showKnown);
  menu->CheckMenuItem(kShowUnknown, settings_.showUnknown);
}

void CTrackViewerDlg::SaveSettings() const {
  review::SaveTrackViewerSettings(settings_);
}

std::string CTrackViewerDlg::PanelText() const {
  return GetDlgItemText(kTextPanel);
}

void CTrackViewerDlg::SetPanelText(const std::string& text) {
  SetDlgItemText(kTextPanel, text);
}

// Adds to the text already there, where SetPanelText replaces it, and scrolls so that the new end
// is in view.
void CTrackViewerDlg::AppendPanelText(const std::string& text) {
  AppendRichEditText(&panel_, text);
  panel_.ScrollToBottom();
}
