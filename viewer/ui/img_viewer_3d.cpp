// The image viewer's "&3D Viewer" command and what it hands the 3D viewer afterwards: the
// pixels of every redraw and the crosshair choice.
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "viewer/height_map_3d.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/three_d_viewer_dlg.h"
#include "viewer/viewer_coordinates.h"

namespace {

constexpr int kCmd3DViewer = 33240;

C3DViewerDlg* Open3DViewerOf(CSkyloomDlg* main) {
  const CSkyloomWnd* window = SkyloomWndOf(main);
  return window ? window->ThreeDViewer() : nullptr;
}

}  // namespace

void CImgViewerDlg::Register3DViewerCommand() {
  AddCommandHandler(kCmd3DViewer, [this] {
    CSkyloomWnd* window = SkyloomWndOf(mainDlg);
    C3DViewerDlg* viewer3d = window ? window->Open3DViewer() : nullptr;
    if (!viewer3d || !viewer3d->InitDevices()) return;
    Refresh3DViewer(GetDisplayedPixels().pixels, frameWidth, frameHeight, true);
    viewer3d->SetCrosshairLines(CrosshairSizeOfRow(settings.crosshair));
  });
}

void CImgViewerDlg::Refresh3DViewer(std::span<const std::uint16_t> pixels, int width, int height,
                                    bool statistics) {
  C3DViewerDlg* viewer3d = Open3DViewerOf(mainDlg);
  if (!viewer3d) return;
  viewer3d->SetHeightMap(
      pixels, width, height, centreX, centreY,
      HeightMapOrientationFor(transformSettings, FirstFrameOrientation(FrameAt(0))), statistics);
}

void CImgViewerDlg::Hand3DViewerCrosshair() {
  if (C3DViewerDlg* viewer3d = Open3DViewerOf(mainDlg))
    viewer3d->SetCrosshairLines(CrosshairSizeOfRow(settings.crosshair));
}
