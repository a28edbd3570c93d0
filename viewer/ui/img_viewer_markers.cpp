// The viewer's two markers: set at the centre or under the cursor, moved by a placement, and
// made into a fast track.
#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "review/ui/fast_tracker_results_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "viewer/ui/img_viewer_dlg.h"

void CImgViewerDlg::SetMarker(int index, bool centroid, bool atCentre) {
  if (!FrameAt(0)) return;
  const FramePixel display = atCentre ? FramePixel{centreX, centreY} : view_.GetCursorImagePos();
  const FramePixel image = Transform().DisplayToImage(display);
  const PixelFrame shown{ShownPixelsNow(), frameWidth, frameHeight};
  PlaceMarker(Marker(index), MarkerPosition(shown, image.x, image.y, centroid), FrameAt(firstIndex),
              FrameAt(lastIndex), firstIndex, lastIndex);
  const bool markersShown = MarkerWindow() != nullptr;
  UpdateMarkerWindow();
  Redraw();
  if (!markersShown) OpenMarkerInfo();
}

void CImgViewerDlg::SelectMarker(int index) {
  ViewerMarker& marker = Marker(index);
  PlaceMarker(marker, {marker.x, marker.y}, FrameAt(firstIndex), FrameAt(lastIndex), firstIndex,
              lastIndex);
}

void CImgViewerDlg::MoveMarker(int index, double x, double y) {
  Marker(index).x = x;
  Marker(index).y = y;
  UpdateMarkerWindow();
  Redraw();
}

void CImgViewerDlg::CreateTrackFromMarkers() {
  for (int i = 0; i < 2; ++i) {
    if (Marker(i).isSet) continue;
    platform::MessageBox(GetSafeHwnd(), i == 0 ? "Marker 1 is not set" : "Marker 2 is not set",
                         "Error", platform::MB_OK);
    return;
  }
  CSkyloomWnd* window = SkyloomWndOf(mainDlg);
  if (!window) return;
  // An open results window keeps its matches; a new one is opened only when there is none.
  CFastTrackerResultsDlg* results = window->FastTrackerResults();
  if (!results || !results->IsWindow()) results = window->OpenFastTrackerResults();
  if (!results) return;
  results->ShowWindow(platform::ui::SW_SHOW);
  results->AddTrackFromMarkers(marker1.timeFirst, marker1.x, marker1.y, marker2.timeFirst,
                               marker2.x, marker2.y);
}
