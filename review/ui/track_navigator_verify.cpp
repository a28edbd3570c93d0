// The navigator's way into the Verify Track window.
#include "astrometry/star_catalog.h"
#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "review/ui/track_navigator_dlg.h"
#include "review/ui/verify_track_dlg.h"
#include "shell/skyloom_dlg.h"

void CTrackNavigatorDlg::OpenVerifyTrack() {
  if (!links_.verifyWindow) return;
  TrackRecord* track = GetSelectedTrack();
  if (!track && list_.GetItemCount() > 0) track = list_.TrackAt(0);
  const ImgFrame* first = main_.FirstFrame();
  if (!first || first->placeholder) {
    CVerifyTrackDlg* verify = links_.verifyWindow(true);
    if (!verify) return;
    verify->SetCurrentTrack(track);
    if (track) verify->ShowTrackInfo(*track);
    verify->ShowCurTrack_Snapshot();
    return;
  }
  if (RefuseWhileBusy() || first->tracks.empty()) return;
  if (main_.starCatalog.stars.empty()) {
    platform::MessageBox(GetSafeHwnd(), "Please load star catalog first", "Error", platform::MB_OK);
    return;
  }
  if (links_.openViewer) links_.openViewer();
  CVerifyTrackDlg* verify = links_.verifyWindow(true);
  if (!verify) return;
  verify->SetCurrentTrack(track);
  if (track) verify->ShowTrackInfo(*track);
  verify->ShowCurTrack();
}
