// The image viewer's tool windows that the main window keeps: Frame Values, Display Stretch and
// the Channel Selector, and the feed of the image manager's filter selection.
#include "imagemodel/ui/image_manager_dlg.h"
#include "shell/ui/skyloom_wnd.h"
#include "shell/ui/tool_window_opener.h"
#include "viewer/ui/channel_select_dlg.h"
#include "viewer/ui/display_stretch_dlg.h"
#include "viewer/ui/frame_values_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace {

template <class Window>
Window* OpenOrNull(const OwnedPtr<Window>& slot) {
  return slot && slot->IsWindow() ? slot.get() : nullptr;
}

// The pixels the open viewer shows now with its frame's size.
std::optional<DisplayedImage> ShownImage(CImgViewerDlg* viewer) {
  if (!viewer) return std::nullopt;
  const ShownPixels shown = viewer->GetDisplayedPixels();
  if (shown.pixels.empty()) return std::nullopt;
  return DisplayedImage{shown.pixels, viewer->frameWidth, viewer->frameHeight};
}

}  // namespace

CFrameValuesDlg* CSkyloomWnd::OpenFrameValues() {
  return OpenToolWindow(frameValues_, ToolWindowKind::kReplace,
                        [this] { return std::make_unique<CFrameValuesDlg>(this); });
}

CFrameValuesDlg* CSkyloomWnd::FrameValues() const {
  return OpenOrNull(frameValues_);
}

CDisplayStretchDlg* CSkyloomWnd::OpenDisplayStretch() {
  const bool built = OpenOrNull(displayStretch_) == nullptr;
  CDisplayStretchDlg* window =
      OpenToolWindow(displayStretch_, ToolWindowKind::kSingleRaised, [this] {
        return std::make_unique<CDisplayStretchDlg>([this] { RedrawImageViewer(); }, this);
      });
  if (built) RedrawImageViewer();
  return window;
}

CDisplayStretchDlg* CSkyloomWnd::DisplayStretchWindow() const {
  return OpenOrNull(displayStretch_);
}

CChannelSelectDlg* CSkyloomWnd::OpenChannelSelect() {
  return OpenToolWindow(channelSelect_, ToolWindowKind::kReplace, [this] {
    CChannelSelectDlg::Hooks hooks;
    hooks.redrawViewer = [this] { RedrawImageViewer(); };
    hooks.displayedImage = [this] { return ShownImage(OpenOrNull(imageViewer_)); };
    return std::make_unique<CChannelSelectDlg>(std::move(hooks), this);
  });
}

CChannelSelectDlg* CSkyloomWnd::ShowChannelSelect() {
  CChannelSelectDlg* open = OpenOrNull(channelSelect_);
  if (!open) return OpenChannelSelect();
  if (IsInteractive()) RaiseToolWindow(*open);
  return open;
}

CChannelSelectDlg* CSkyloomWnd::ChannelSelector() const {
  return OpenOrNull(channelSelect_);
}

void CSkyloomWnd::ConnectChannelFeed() {
  if (!imageManager_) return;
  ChannelFeed& feed = imageManager_->seams().channelFeed;
  feed.channelSelector = [this]() -> ChannelSelectorPort* {
    if (CChannelSelectDlg* open = ChannelSelector()) return open;
    return OpenChannelSelect();
  };
  feed.displayedImage = [this] { return ShownImage(OpenOrNull(imageViewer_)); };
}

void CSkyloomWnd::RedrawImageViewer() {
  if (CImgViewerDlg* viewer = OpenOrNull(imageViewer_)) viewer->Redraw();
}
