#include "viewer/ui/blink_stacks_dlg.h"

#include <filesystem>
#include <system_error>

#include "foundation/printf_text.h"
#include "imagemodel/img_frame.h"
#include "platform/ui/controls.h"
#include "shell/skyloom_dlg.h"
#include "viewer/ui/frame_time_span_readout.h"
#include "viewer/ui/img_viewer_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kList = 1145, kRateCombo = 1220, kReset = 1049, kPause = 1130, kFollow = 1204;
constexpr std::pair<const char*, int> kColumns[] = {
    {"Idx", 50}, {"IdxImg", 60}, {"NumImg", 60}, {"Tgt X", 60}, {"Tgt Y", 60}};

}  // namespace

CBlinkStacksDlg::CBlinkStacksDlg(CSkyloomDlg& main, BlinkStacksLinks links, CWnd* parent)
    : CMyDialog(kBlinkStacksPlacementVersion, kBlinkStacksTemplate, parent),
      main_(main),
      links_(std::move(links)) {
  AddNotifyHandler(kRateCombo, CBN_SELCHANGE, [this] {
    if (auto* combo = Item<CComboBox>(kRateCombo)) SetRateIndex(combo->GetCurSel());
  });
  AddCommandHandler(kReset, [this] { ClearStacks(); });
  AddCommandHandler(kPause, [this] {
    if (GetDlgItemText(kPause) == "Pause")
      PauseBlinking();
    else
      StartBlinking();
  });
  AddCommandHandler(kFollow, [this] { OnFollowTarget(); });
}

CBlinkStacksDlg::~CBlinkStacksDlg() {
  // The viewer must not keep showing pixels that go with this window.
  ReleaseViewerFrame();
}

bool CBlinkStacksDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  LoadBlinkSettings(settings_);
  if (auto* list = Item<CListCtrl>(kList))
    for (int c = 0; c < 5; ++c) list->InsertColumn(c, kColumns[c].first, kColumns[c].second);
  if (auto* combo = Item<CComboBox>(kRateCombo))
    combo->SetCurSel(settings_.rateIndex >= 0 && settings_.rateIndex < kBlinkRateCount
                         ? settings_.rateIndex
                         : -1);
  CheckDlgButton(kFollow, Follow() ? BST_CHECKED : BST_UNCHECKED);
  RestartTimer();
  return true;
}

void CBlinkStacksDlg::RestartTimer() {
  KillTimer(kTimerBlink);
  blinking_ = false;
  const std::int32_t ms = AnimationIntervalMs(settings_.rateIndex);
  if (ms > 0) blinking_ = SetTimer(kTimerBlink, ms);
}

void CBlinkStacksDlg::OnTimer(int id) {
  if (id != kTimerBlink) return CMyDialog::OnTimer(id);
  ++current_;
  if (current_ >= static_cast<std::int32_t>(stacks_.size())) current_ = 0;
  ShowStack();
}

void CBlinkStacksDlg::ReleaseViewerFrame() {
  if (CImgViewerDlg* viewer = Viewer()) {
    viewer->layers.blinkPixels = {};
    viewer->layers.blinking = false;
  }
}

void CBlinkStacksDlg::ClearStacks() {
  ReleaseViewerFrame();
  stacks_.clear();
  current_ = 0;
  if (auto* list = Item<CListCtrl>(kList)) list->DeleteAllItems();
}

void CBlinkStacksDlg::AddStack(std::span<const std::uint16_t> pixels, std::int32_t firstImage,
                               std::int32_t imageCount, std::int32_t x, std::int32_t y) {
  const ImgFrame* first = main_.FirstFrame();
  if (!first) return;
  const auto size = static_cast<std::size_t>(first->width()) * first->height();
  if (pixels.size() != size) return;
  stacks_.push_back({{pixels.begin(), pixels.end()}, firstImage, imageCount, x, y});
  if (auto* list = Item<CListCtrl>(kList)) {
    const int row = list->InsertItem(list->GetItemCount(), PrintfText("%i", list->GetItemCount()));
    const std::int32_t values[] = {firstImage, imageCount, x, y};
    for (int c = 0; c < 4; ++c) list->SetItemText(row, c + 1, PrintfText("%i", values[c]));
  }
}

void CBlinkStacksDlg::StartBlinking() {
  RestartTimer();
  if (CImgViewerDlg* viewer = Viewer(); viewer && !stacks_.empty()) {
    viewer->layers.blinking = true;
    SetDlgItemText(kPause, "Pause");
  }
}

void CBlinkStacksDlg::PauseBlinking() {
  KillTimer(kTimerBlink);
  blinking_ = false;
  SetDlgItemText(kPause, "Resume");
}

void CBlinkStacksDlg::OnBlinkRateChanged() {
  CImgViewerDlg* viewer = Viewer();
  if (!viewer) return;
  SaveBlinkSettings(settings_);
  viewer->layers.blinking = true;
  RestartTimer();
}

void CBlinkStacksDlg::SetRateIndex(std::int32_t rateIndex) {
  if (rateIndex < 0 || rateIndex >= kBlinkRateCount) return;
  settings_.rateIndex = rateIndex;
  if (auto* combo = Item<CComboBox>(kRateCombo); combo && combo->GetCurSel() != rateIndex)
    combo->SetCurSel(rateIndex);
  OnBlinkRateChanged();
  if (links_.rateChanged) links_.rateChanged(rateIndex);
}

void CBlinkStacksDlg::OnFollowTarget() {
  SetFollow(!Follow());
}

void CBlinkStacksDlg::SetFollow(bool follow) {
  settings_.followTarget = follow ? 1 : 0;
  CheckDlgButton(kFollow, follow ? BST_CHECKED : BST_UNCHECKED);
  SaveBlinkSettings(settings_);
  if (links_.followChanged) links_.followChanged(follow);
}

void CBlinkStacksDlg::ShowStack() {
  CImgViewerDlg* viewer = Viewer();
  if (!viewer || stacks_.empty() || current_ < 0 ||
      current_ >= static_cast<std::int32_t>(stacks_.size()))
    return;
  const BlinkStack& stack = stacks_[static_cast<std::size_t>(current_)];
  viewer->layers.blinkPixels = stack.pixels;
  viewer->layers.blinking = true;
  viewer->firstIndex = stack.firstImage;
  viewer->lastIndex = stack.firstImage + stack.imageCount - 1;
  ShowFrameTimeSpan(*viewer);
  if (Follow()) viewer->CenterOnPixel(stack.x, stack.y);
  viewer->Redraw();
}

bool CBlinkStacksDlg::SaveStack(std::int32_t track, std::int32_t zoom, std::int32_t index,
                                bool fullStack) {
  CImgViewerDlg* viewer = Viewer();
  if (!viewer) {
    main_.ShowInfo("SaveStack: GetDlgImgViewer() returned NULL");
    return false;
  }
  current_ = index;
  ShowStack();
  // Never the file-system root in place of a missing folder.
  if (main_.autoRunOutputFolder.empty()) return false;
  const bool tracksCm = links_.tracksCm && links_.tracksCm();
  const std::string folder = TrackSnapshotFolder(main_.autoRunOutputFolder, tracksCm, track);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const bool trackedMedian = viewer->settings.viewLayer == 1 && viewer->settings.stackMode == 3;
  return viewer->SaveViewPng(folder + "/" +
                             StackSnapshotName(zoom, index, fullStack, trackedMedian));
}
