// The viewer's centring commands: on a sky position or on an image pixel typed by the user.
#include "platform/message_box.h"
#include "viewer/ui/custom_object_dlg.h"
#include "viewer/ui/custom_object_pixel_dlg.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/viewer_coordinates.h"

namespace {

constexpr int kCmdCenterOnSky = 32850;
constexpr int kCmdCenterOnPixel = 32851;

void CenterOnTypedSky(CImgViewerDlg& viewer) {
  const ImgFrame* first = viewer.FrameAt(0);
  if (!first) return;
  if (!FirstFramePlate(first)) {
    platform::MessageBox(viewer.GetSafeHwnd(), kNoWcsMessage, "Error", platform::MB_OK);
    return;
  }
  CCustomObjectDlg dlg(&viewer);
  if (dlg.DoModal() == platform::ui::IDOK) viewer.CenterOnSky(dlg.Ra(), dlg.Dec());
}

void CenterOnTypedPixel(CImgViewerDlg& viewer) {
  if (!viewer.FrameAt(0)) return;
  CCustomObjectPixelDlg dlg(&viewer);
  if (dlg.DoModal() == platform::ui::IDOK) viewer.CenterOnPixel(dlg.Pixel().x, dlg.Pixel().y);
}

}  // namespace

void CImgViewerDlg::RegisterLocateCommands() {
  AddCommandHandler(kCmdCenterOnSky, [this] { CenterOnTypedSky(*this); });
  AddCommandHandler(kCmdCenterOnPixel, [this] { CenterOnTypedPixel(*this); });
}
