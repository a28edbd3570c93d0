#pragma once
// CChannelSelectDlg: the modeless "Channel Selector" window (template 764). It holds the stored
// L, R, G and B channel images, the composite's weights and the channel the image view shows;
// the view reads them at every redraw. The image manager's filter selection feeds it through
// ChannelSelectorPort.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "foundation/ui/my_slider_ctrl.h"
#include "imagemodel/channel_feed.h"
#include "viewer/channel_image.h"

constexpr int kChannelSelectPlacementVersion = 0x20006;

class CChannelSelectDlg : public CMyDialog, public ChannelSelectorPort {
 public:
  struct Hooks {
    std::function<void()> redrawViewer;
    // The pixels the viewer shows now with the frame's size; nothing without a viewer.
    std::function<std::optional<DisplayedImage>()> displayedImage;
  };

  CChannelSelectDlg(Hooks hooks, platform::ui::CWnd* parent);

  // ChannelSelectorPort. Channels 0 and 1 are never stored.
  void SetSelectedChannel(int channel) override;
  void SetChannelImage(int channel, std::span<const std::uint16_t> pixels, int width,
                       int height) override;
  // The list filled again; the viewer redraws.
  void RefreshChannelList() override;

  void GetChannelLevels(int channel, double& low, double& high) const;
  // What the view's composite reads; nothing once the window closes.
  std::optional<ChannelSelectorView> CompositeView() const;
  std::int32_t activeChannel() const { return activeChannel_; }
  const std::vector<ChannelImage>& Channels() const { return channels_; }
  const std::array<double, 4>& channelWeights() const { return channelWeights_; }
  bool autoWhiteBalance() const { return autoWhiteBalance_; }
  platform::ui::CListCtrl& List() { return list_; }

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnHScroll(int code, int position, platform::ui::CWnd* bar) override;
  void OnTimer(int id) override;
  void OnDestroy() override;
  // The reset of a slider's double click, by slider id.
  void ResetSlider(int id);

 private:
  std::vector<int> SelectedRows() const;
  void ReadWeights();
  void ShowWeights();
  void OnAutoWhiteBalance();
  void OnApplyCurrentImage();
  void OnReset();
  void OnMakeActive();
  void UpdateButtons();
  void RedrawViewer();

  Hooks hooks_;
  std::vector<ChannelImage> channels_;
  std::int32_t activeChannel_ = kChannelRaw;
  std::array<double, 4> channelWeights_ = {1.0, 1.0, 1.0, 1.0};
  bool autoWhiteBalance_ = false;
  bool closing_ = false;
  CMyListCtrlMFC list_;
  std::array<CMySliderCtrl, 4> sliders_;
};
