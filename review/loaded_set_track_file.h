#pragma once
// What a saved track file tells of the loaded set: the first image's thresholds, time, exposure,
// size and plate solution, the run's metadata, the image names and their checksum.

#include <optional>

class RunFramesPort;
struct TrackFile;
struct TrackFileMetadata;

namespace review {

// Empty without a first frame; the caller adds the tracks.
TrackFile LoadedSetTrackFile(const RunFramesPort& frames,
                             const std::optional<TrackFileMetadata>& metadata);

}  // namespace review
