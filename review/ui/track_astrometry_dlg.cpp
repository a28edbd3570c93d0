#include "review/ui/track_astrometry_dlg.h"

#include <array>
#include <cstdlib>
#include <string>

#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "platform/message_box.h"
#include "shell/skyloom_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

struct Column {
  const char* header;
  int width;
};
constexpr std::array<Column, 8> kColumns = {{{"Img", 50},
                                             {"X", 50},
                                             {"Y", 50},
                                             {"MPC DATE", 130},
                                             {"RA", 80},
                                             {"Dec", 80},
                                             {"DeltaT(min)", 100},
                                             {"TotalT(min)", 100}}};

void ErrorBox(platform::ui::CWnd& owner, const char* text) {
  platform::MessageBox(owner.GetSafeHwnd(), text, "Error", platform::MB_OK);
}

}  // namespace

void CTrackPositionsList::OnKeyDown(int key, int repeat, unsigned flags) {
  if (owner_) {
    if (key == platform::ui::VK_LEFT) owner_->SelectPrevious();
    if (key == platform::ui::VK_RIGHT) owner_->SelectNext();
    if (key == platform::ui::VK_SPACE) owner_->OnSpace();
  }
  CMyListCtrlMFC::OnKeyDown(key, repeat, flags);
}

CTrackAstrometryDlg::CTrackAstrometryDlg(CSkyloomDlg* main, TrackPositionsLinks links,
                                         platform::ui::CWnd* parent)
    : CBaseDialog(kTrackAstrometryPlacementVersion, kTrackAstrometryTemplate, parent),
      main_(main),
      links_(std::move(links)) {
  list_.SetOwner(this);
  AddCommandHandler(kAddAnimationStack, [] {
    // The blink-stacks window that takes the stack is not part of the program yet.
  });
  AddNotifyHandler(kTrackPositionsList, platform::ui::LVN_ITEMCHANGED,
                   [this] { OnSelectionChanged(); });
}

void CTrackAstrometryDlg::DoDataExchange() {
  CBaseDialog::DoDataExchange();
  BindControl(kTrackPositionsList, list_);
}

bool CTrackAstrometryDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  AddColumns();
  AddAnchor(kTrackPositionsList, 0, 0, 100, 100);
  AddAnchor(kAddAnimationStack, 100, 100, 0, 0);
  RefreshPositions();
  return true;
}

void CTrackAstrometryDlg::AddColumns() {
  for (std::size_t i = 0; i < kColumns.size(); ++i)
    list_.InsertColumn(static_cast<int>(i), kColumns[i].header, kColumns[i].width);
}

std::vector<FrameTime> CTrackAstrometryDlg::FrameTimes() const {
  std::vector<FrameTime> times;
  if (!main_) return times;
  for (const auto& frame : main_->runFrames)
    if (frame) times.push_back({frame->obsTime(), frame->exposure()});
  return times;
}

void CTrackAstrometryDlg::RefreshPositions() {
  list_.DeleteAllItems();
  currentRow_ = 0;
  if (!links_.hasNavigator || !links_.hasNavigator())
    return ErrorBox(*this, "RefreshPositions: pDlgTrackNavigator is null");
  const ImgFrame* first = main_ && !main_->runFrames.empty() ? main_->runFrames[0].get() : nullptr;
  if (!first) return ErrorBox(*this, "RefreshPositions: pReferenceImg is null");
  const TrackRecord* track = links_.track ? links_.track() : nullptr;
  if (!track) return ErrorBox(*this, "RefreshPositions: Requested track index not found");
  motion_ = TrackValues(*track).motion;
  const WCSSolution* plate = first->plateSolutionValid() ? &first->plateSolution() : nullptr;
  const std::vector<TrackPositionRow> rows =
      TrackPositionRows(*track, FrameTimes(), plate, main_->ActiveTiming(), main_->stackedSet);
  for (std::size_t i = 0; i < rows.size(); ++i) FillRow(static_cast<int>(i), rows[i]);
}

void CTrackAstrometryDlg::FillRow(int row, const TrackPositionRow& v) {
  list_.InsertItem(row, std::to_string(row + 1));
  const std::string cells[] = {std::to_string(v.x),
                               std::to_string(v.y),
                               v.mpcDate,
                               v.ra,
                               v.dec,
                               std::to_string(v.deltaMinutes),
                               std::to_string(v.totalMinutes)};
  for (int c = 0; c < 7; ++c) list_.SetItemText(row, c + 1, cells[c]);
}

FramePixel CTrackAstrometryDlg::RowPixel(int row) const {
  return {std::atoi(list_.GetItemText(row, 1).c_str()),
          std::atoi(list_.GetItemText(row, 2).c_str())};
}

std::vector<int> CTrackAstrometryDlg::SelectedRows() const {
  std::vector<int> rows;
  for (int r = list_.GetNextItem(-1, platform::ui::LVNI_SELECTED); r >= 0;
       r = list_.GetNextItem(r, platform::ui::LVNI_SELECTED))
    rows.push_back(r);
  return rows;
}

void CTrackAstrometryDlg::OnSelectionChanged() {
  if (timerPending_) KillTimer(kTimerSelection);
  timerPending_ = true;
  SetTimer(kTimerSelection, 1);
}

void CTrackAstrometryDlg::OnTimer(int id) {
  if (id != kTimerSelection) return CBaseDialog::OnTimer(id);
  KillTimer(kTimerSelection);
  timerPending_ = false;
  const std::vector<int> rows = SelectedRows();
  if (!rows.empty()) AnimateStep(rows.front() + 1);
}

void CTrackAstrometryDlg::AnimateStep(int first) {
  CImageManagerDlg* manager = links_.imageManager ? links_.imageManager() : nullptr;
  if (!manager) return;
  manager->StopAnimation();
  std::vector<int> rows;
  for (int r : SelectedRows())
    if (r >= first - 1) rows.push_back(r);
  if (rows.empty()) return;
  if (rows.size() == 1) {
    currentRow_ = list_.heldRow >= 0 ? list_.heldRow : rows.front();
    return ShowFrame();
  }
  if (motion_.vx0 == 0.0 || motion_.vy0 == 0.0) return;
  CImgViewerDlg* viewer = links_.viewer ? links_.viewer() : nullptr;
  if (!viewer) return;
  const StackMotion motion{motion_.vx0, motion_.vy0, motion_.vx1, motion_.vy1};
  if (!viewer->ShowMotionSelection(rows, motion, MotionStackKernel(viewer->settings.stackMode)))
    return;
  const std::vector<FrameTime> times = FrameTimes();
  const FramePixel start = RowPixel(rows.front());
  const FramePixel mid =
      MidSelectionPosition(motion_, times, rows.front(), rows.back(), start.x, start.y);
  viewer->CenterOnPixel(mid.x, mid.y);
  viewer->Redraw();
}

void CTrackAstrometryDlg::ShowFrame() {
  if (currentRow_ < 0 || currentRow_ >= list_.GetItemCount()) return;
  CImgViewerDlg* viewer = links_.viewer ? links_.viewer() : nullptr;
  if (!viewer) return;
  const FramePixel p = RowPixel(currentRow_);
  viewer->ShowFrame(currentRow_);
  viewer->panels.ClearStackLabels();
  viewer->panels.stackInfoValid = 0;
  viewer->CenterOnPixel(p.x, p.y);
  viewer->Redraw();
}

void CTrackAstrometryDlg::OnSpace() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  const int r = rows.front();
  currentRow_ = r;
  list_.heldRow = list_.heldRow == r ? -1 : r;
  ShowFrame();
  list_.RedrawItems();
}

void CTrackAstrometryDlg::SelectNext() {
  if (links_.selectNext) links_.selectNext();
}

void CTrackAstrometryDlg::SelectPrevious() {
  if (links_.selectPrevious) links_.selectPrevious();
}
