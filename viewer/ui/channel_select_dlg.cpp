/*
 * Runs the channel selector window: user actions change the stored channels, the active channel,
 * the weights or the white balance flag, and the viewer is then asked to redraw through a hook.
 * Data flows back by pull, as the view reads CompositeView during its redraw. Slider moves go
 * through ReadWeights, ShowWeights and RedrawViewer in that order. Channel changes end in
 * RefreshChannelList, which rebuilds the rows and redraws.
 */
#include "viewer/ui/channel_select_dlg.h"

#include <cstdio>
#include <utility>

using namespace platform::ui;

namespace {

constexpr int kTemplate = 764;
constexpr int kChannelList = 1544;
constexpr int kAutoWhiteBalanceCheck = 1867;
constexpr int kApplyCurrentImage = 1434, kResetChannel = 1049, kMakeActive = 1892;
constexpr int kTimerSelection = 3;
// Positions 0 to 2000 divided by kSteps give weights from 0.0 to 2.0, and the reset position 1000
// gives 1.0.
constexpr int kSliderMax = 2000, kResetPosition = 1000;
constexpr double kSteps = 1000.0;

struct Column {
  const char* heading;
  int width;
};
constexpr std::array<Column, 5> kColumns = {
    {{"Channel", 80}, {"Data", 50}, {"State", 50}, {"Avg", 60}, {"Std", 60}}};

// L, R, G, B: slider and value text.
struct WeightSlider {
  int id, label;
};
// The index here is also the index into sliders_, channelWeights_ and kDoubleClicks, so the order
// must stay L, R, G, B although the ids don't ascend.
constexpr std::array<WeightSlider, 4> kSliders = {
    {{1105, 1894}, {1108, 1895}, {1106, 1896}, {1107, 1897}}};

// The callback's arguments don't tell which slider was clicked, so the id is fixed at compile
// time, one instance per slider. The cast is unchecked: owner must be the dialog, which
// OnInitDialog passes.
template <int kId>
void SliderDoubleClick(CWnd* owner, unsigned, Point) {
  static_cast<CChannelSelectDlg*>(owner)->ResetSlider(kId);
}

constexpr std::array<CMySliderCtrl::DblClkCallback, 4> kDoubleClicks = {
    SliderDoubleClick<kSliders[0].id>, SliderDoubleClick<kSliders[1].id>,
    SliderDoubleClick<kSliders[2].id>, SliderDoubleClick<kSliders[3].id>};

bool IsChannel(int channel) {
  return channel >= 0 && channel < kChannelImageCount;
}

}  // namespace

CChannelSelectDlg::CChannelSelectDlg(Hooks hooks, CWnd* parent)
    : CMyDialog(kChannelSelectPlacementVersion, kTemplate, parent),
      hooks_(std::move(hooks)),
      channels_(MakeChannelImages()) {
  AddCommandHandler(kAutoWhiteBalanceCheck, [this] { OnAutoWhiteBalance(); });
  AddCommandHandler(kApplyCurrentImage, [this] { OnApplyCurrentImage(); });
  AddCommandHandler(kResetChannel, [this] { OnReset(); });
  AddCommandHandler(kMakeActive, [this] { OnMakeActive(); });
  AddNotifyHandler(kChannelList, NM_DBLCLK, [this] { OnMakeActive(); });
  // The buttons aren't updated inside the notification; a short timer defers that to OnTimer.
  AddNotifyHandler(kChannelList, LVN_ITEMCHANGED, [this] { SetTimer(kTimerSelection, 1); });
}

void CChannelSelectDlg::DoDataExchange() {
  BindControl(kChannelList, list_);
  for (std::size_t i = 0; i < kSliders.size(); ++i) BindControl(kSliders[i].id, sliders_[i]);
}

bool CChannelSelectDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  for (std::size_t i = 0; i < kColumns.size(); ++i)
    list_.InsertColumn(static_cast<int>(i), kColumns[i].heading, kColumns[i].width);
  for (std::size_t i = 0; i < kSliders.size(); ++i) {
    sliders_[i].SetDblClkCallback(this, kDoubleClicks[i]);
    // The range comes before the position, because 1000 has to lie within it.
    sliders_[i].SetRange(0, kSliderMax);
    sliders_[i].SetPos(kResetPosition);
  }
  ShowWeights();
  RefreshChannelList();
  CheckDlgButton(kAutoWhiteBalanceCheck, autoWhiteBalance_ ? BST_CHECKED : BST_UNCHECKED);
  for (int id : {kResetChannel, kApplyCurrentImage}) GetDlgItem(id)->EnableWindow(false);
  return true;
}

void CChannelSelectDlg::OnDestroy() {
  // The view shows the normal image once the window is gone.
  closing_ = true;
  // closing_ must be set before this call: the redraw asks CompositeView, which then yields
  // nothing.
  RedrawViewer();
  CMyDialog::OnDestroy();
}

// Sets the number without touching the list or the viewer; RefreshChannelList has to follow for
// the change to show. Numbers out of range are ignored.
void CChannelSelectDlg::SetSelectedChannel(int channel) {
  if (IsChannel(channel)) activeChannel_ = channel;
}

void CChannelSelectDlg::SetChannelImage(int channel, std::span<const std::uint16_t> pixels,
                                        int width, int height) {
  if (IsChannel(channel)) StoreChannelImage(channels_[channel], pixels, width, height);
}

// Rows are inserted in channel order, so a row number is a channel number; the button handlers
// rely on this.
void CChannelSelectDlg::RefreshChannelList() {
  list_.DeleteAllItems();
  for (int c = 0; c < kChannelImageCount; ++c) {
    const auto texts = ChannelRowTexts(channels_, c, activeChannel_);
    list_.InsertItem(c, texts[0]);
    for (int column = 1; column < static_cast<int>(texts.size()); ++column)
      list_.SetItemText(c, column, texts[column]);
  }
  RedrawViewer();
}

void CChannelSelectDlg::GetChannelLevels(int channel, double& low, double& high) const {
  // A channel out of range falls back to the raw channel's levels.
  const ChannelImage& image = channels_[IsChannel(channel) ? channel : kChannelRaw];
  const ChannelLevels levels = ChannelLevelsOf(image.mean, image.standardDeviation);
  low = levels.low;
  high = levels.high;
}

std::optional<ChannelSelectorView> CChannelSelectDlg::CompositeView() const {
  if (closing_) return std::nullopt;
  return MakeChannelSelectorView(channels_, activeChannel_, channelWeights_, autoWhiteBalance_);
}

void CChannelSelectDlg::OnHScroll(int, int, CWnd* bar) {
  // The control's address identifies the slider. The scroll arguments are ignored, as ReadWeights
  // asks the controls themselves.
  for (const CMySliderCtrl& slider : sliders_)
    if (bar == &slider) {
      ReadWeights();
      ShowWeights();
      RedrawViewer();
      return;
    }
}

void CChannelSelectDlg::ResetSlider(int id) {
  for (std::size_t i = 0; i < kSliders.size(); ++i)
    if (kSliders[i].id == id) sliders_[i].SetPos(kResetPosition);
  ReadWeights();
  ShowWeights();
  RedrawViewer();
}

void CChannelSelectDlg::ReadWeights() {
  for (std::size_t i = 0; i < kSliders.size(); ++i)
    channelWeights_[i] = sliders_[i].GetPos() / kSteps;
}

void CChannelSelectDlg::ShowWeights() {
  char text[32];
  for (std::size_t i = 0; i < kSliders.size(); ++i) {
    std::snprintf(text, sizeof text, "%.3f", channelWeights_[i]);
    SetDlgItemText(kSliders[i].label, text);
  }
}

// The search goes on after the given row, and -1 starts it at the top, so the rows come back
// ascending: front() is the lowest and back() the highest.
std::vector<int> CChannelSelectDlg::SelectedRows() const {
  std::vector<int> rows;
  for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = list_.GetNextItem(row, LVNI_SELECTED))
    rows.push_back(row);
  return rows;
}

void CChannelSelectDlg::OnAutoWhiteBalance() {
  autoWhiteBalance_ = !autoWhiteBalance_;
  CheckDlgButton(kAutoWhiteBalanceCheck, autoWhiteBalance_ ? BST_CHECKED : BST_UNCHECKED);
  RedrawViewer();
}

void CChannelSelectDlg::OnApplyCurrentImage() {
  const std::optional<DisplayedImage> shown =
      hooks_.displayedImage ? hooks_.displayedImage() : std::nullopt;
  // Without a displayed image the list isn't rebuilt and the channels stay as they are.
  if (!shown) return;
  for (int row : SelectedRows()) SetChannelImage(row, shown->pixels, shown->width, shown->height);
  RefreshChannelList();
}

void CChannelSelectDlg::OnReset() {
  for (int row : SelectedRows())
    if (IsChannel(row)) ClearChannelImage(channels_[row]);
  RefreshChannelList();
}

void CChannelSelectDlg::OnMakeActive() {
  const std::vector<int> rows = SelectedRows();
  // With no row selected the shown channel stays.
  if (rows.empty()) return;
  // With several rows selected the lowest becomes active.
  SetSelectedChannel(rows.front());
  RefreshChannelList();
}

void CChannelSelectDlg::OnTimer(int id) {
  if (id != kTimerSelection) {
    CMyDialog::OnTimer(id);
    return;
  }
  // Stopped first, so one selection change leads to one update and not a repeating one.
  KillTimer(id);
  UpdateButtons();
}

void CChannelSelectDlg::UpdateButtons() {
  const std::vector<int> rows = SelectedRows();
  // Rows ascend, so testing the last one tells whether any storable channel is selected: rows {1,
  // 3} enable the buttons, {0, 1} don't.
  const bool storable = !rows.empty() && rows.back() >= kFirstStoredChannel;
  for (int id : {kApplyCurrentImage, kResetChannel}) GetDlgItem(id)->EnableWindow(storable);
}

void CChannelSelectDlg::RedrawViewer() {
  if (hooks_.redrawViewer) hooks_.redrawViewer();
}
