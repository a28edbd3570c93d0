// The navigator's way into the Verify Track window.
#include <string>

#include "astrometry/star_catalog.h"
#include "astrometry/star_catalog_settings.h"
#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "review/ui/track_navigator_dlg.h"
#include "review/ui/verify_track_dlg.h"
#include "shell/skyloom_dlg.h"

namespace {

// Where the catalog is loaded, and the setting that loads a local copy on its own.
std::string NoCatalogText(const StarCatalogSettings& settings) {
  std::string text =
      "Please load star catalog first\r\nTrack Navigator: File->Load Star Catalog...";
  if (LocalCatalogSetUp(settings) && !settings.autoLoad)
    text +=
        "\r\nOr turn on \"Load catalog automatically\" in Settings->Star Catalog to have the "
        "local catalog loaded when it is needed";
  return text;
}

}  // namespace

bool CTrackNavigatorDlg::HaveStarCatalog() {
  main_.catalogThread.WaitUntilIdle();  // a running load gives the stars, or says why not
  if (!main_.starCatalog.stars.empty()) return true;
  StarCatalogSettings settings;
  if (LoadStarCatalogSettings(settings) && settings.autoLoad && LocalCatalogSetUp(settings)) {
    // A failed load has said why.
    return main_.LoadStarCatalog(true) && !main_.starCatalog.stars.empty();
  }
  platform::MessageBox(GetSafeHwnd(), NoCatalogText(settings), "Error", platform::MB_OK);
  return false;
}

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
  if (!HaveStarCatalog()) return;
  if (links_.openViewer) links_.openViewer();
  CVerifyTrackDlg* verify = links_.verifyWindow(true);
  if (!verify) return;
  verify->SetCurrentTrack(track);
  if (track) verify->ShowTrackInfo(*track);
  verify->ShowCurTrack();
}
