// The navigator's commands on the loaded images: the star catalog, the find by the attached
// ephemeris, the auto mask, the detection and false-alarm evaluations and the metadata window.
#include <optional>
#include <string>
#include <vector>

#include "imagemodel/img_frame.h"
#include "improc/frame_background.h"
#include "improc/pixel_frame.h"
#include "improc/progress_log.h"
#include "platform/message_box.h"
#include "review/track_find.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/skyloom_dlg.h"
#include "tracker/test_target_recovery.h"

namespace {

constexpr double kAutoMaskFraction = 0.8;

// Off the image, or on a pixel of the first frame below the floor.
bool Masked(const TrackRecord& track, const PixelFrame& pixels, double floor) {
  return !pixels.Contains(track.X, track.Y) || pixels.At(track.X, track.Y) < floor;
}

}  // namespace

bool CTrackNavigatorDlg::RequireFitsImages(bool show) {
  const ImgFrame* first = main_.FirstFrame();
  if (first && !first->placeholder) return false;
  if (show)
    platform::MessageBox(GetSafeHwnd(), "This action requires access to the FITS images", "Error",
                         platform::MB_OK);
  return true;
}

void CTrackNavigatorDlg::OnLoadStarCatalog() {
  if (RequireFitsImages(true)) return;
  main_.LoadStarCatalog(false);
}

void CTrackNavigatorDlg::OnFindByEphemeris() {
  ImgFrame* first = main_.FirstFrame();
  if (!first) return;
  const std::optional<EphemerisPoint> point =
      links_.firstEphemeris ? links_.firstEphemeris() : std::nullopt;
  if (!point) {
    platform::MessageBox(GetSafeHwnd(),
                         "Ephemeris information has not been attached to the dataset", "Error",
                         platform::MB_OK);
    return;
  }
  review::SetPixelDistances(first->tracks, static_cast<int>(point->values[kEphPixelX]),
                            static_cast<int>(point->values[kEphPixelY]));
  ShowNearestTrack();
}

void CTrackNavigatorDlg::ApplyAutoMask() {
  ImgFrame* first = main_.FirstFrame();
  if (!first || RequireFitsImages(true)) return;
  if (RefuseWhileBusy()) return;
  const PixelFrame pixels{first->pixels(), first->width(), first->height()};
  if (pixels.Empty()) return;
  first->GetMedianStack();
  const double floor = kAutoMaskFraction * static_cast<int>(GetBackgroundLevel(*first));
  list_.DeleteAllItems();  // no row may keep a record that goes
  TrackList kept;
  std::optional<std::size_t> lastKept;
  for (const TrackRecord& track : first->tracks) {
    if (Masked(track, pixels, floor)) continue;
    if (&track == lastSelected_) lastKept = kept.size();
    kept.push_back(track);
  }
  first->tracks = std::move(kept);
  lastSelected_ = lastKept ? &first->tracks[*lastKept] : nullptr;
  RefreshList();
}

void CTrackNavigatorDlg::OnEvaluatePd() {
  review::EvaluateInjection(main_.runFrames, GetSafeHwnd(), [this](std::string_view text) {
    SendProgressLog(main_, std::string(text), 0);
  });
}

void CTrackNavigatorDlg::OnEvaluatePfa() {
  review::EvaluatePfa(main_.trackListMetadata, main_.FirstFrame(), GetSafeHwnd());
}

void CTrackNavigatorDlg::OnViewMetadata() {
  if (links_.openMetadata) links_.openMetadata();
}
