#pragma once
// The track list of the loaded set, as the main dialog holds it.

#include <list>
#include <optional>

class CSkyloomDlg;
struct FastTrackRecord;
struct TrackFileMetadata;

namespace shell {

// The fast tracker's tracks, best first.
const std::list<FastTrackRecord>& FastTracks(const CSkyloomDlg& main);
const std::optional<TrackFileMetadata>& TrackListMetadata(const CSkyloomDlg& main);

}  // namespace shell
