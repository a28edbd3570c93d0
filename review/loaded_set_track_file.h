#pragma once
// What a saved track file tells of the loaded set: the first image's thresholds, time, exposure,
// size and plate solution, the run's metadata, the image names and their checksum.

class CSkyloomDlg;
struct TrackFile;

namespace review {

// Empty without a first frame; the caller adds the tracks.
TrackFile LoadedSetTrackFile(const CSkyloomDlg& main);

}  // namespace review
