/*
 * Returns references to the dialog's own track list and metadata; the optional is empty while
 * there is no metadata.
 */
#include "shell/main_dialog_tracks.h"

#include "shell/skyloom_dlg.h"

namespace shell {

const std::list<FastTrackRecord>& FastTracks(const CSkyloomDlg& main) {
  return main.fastTracks;
}

const std::optional<TrackFileMetadata>& TrackListMetadata(const CSkyloomDlg& main) {
  return main.trackListMetadata;
}

}  // namespace shell
