#include <QCursor>
#include <QPoint>
#include <QWidget>

#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/viewer_coordinates.h"

namespace {

// The view centre moves to a display point; the read-outs and the view follow.
void CentreOn(CImgViewerDlg& viewer, FramePixel display) {
  viewer.SetCentre(display.x, display.y);
  QWidget* view = viewer.View().GetWidget();
  if (!viewer.settings.cursorInfo || !view) return;
  const QPoint cursor = view->mapFromGlobal(QCursor::pos());
  viewer.UpdateCursorReadout(cursor.x(), cursor.y());
}

}  // namespace

void CImgViewerDlg::CenterOnPixel(double x, double y) {
  if (!FrameAt(0)) return;
  CentreOn(*this, CenterOnPixelTarget(Transform(), x, y));
}

void CImgViewerDlg::CenterOnSky(double ra, double dec) {
  const ImgFrame* first = FrameAt(0);
  if (!first) return;
  const std::optional<FramePixel> target =
      CenterOnSkyTarget(Transform(), FirstFramePlate(first), ra, dec);
  if (!target) {
    platform::MessageBox(GetSafeHwnd(), kNoWcsMessage, "Error", platform::MB_OK);
    return;
  }
  CentreOn(*this, *target);
}
