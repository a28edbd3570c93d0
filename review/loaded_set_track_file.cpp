#include "review/loaded_set_track_file.h"

#include "foundation/paths.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "tracker/image_checksum.h"
#include "tracker/track_file.h"

namespace review {

TrackFile LoadedSetTrackFile(const RunFramesPort& frames,
                             const std::optional<TrackFileMetadata>& metadata) {
  TrackFile file;
  const ImgFrame* first = frames.FirstFrame();
  if (!first) return file;
  file.imageCount = static_cast<std::int32_t>(frames.RunFrames().size());
  file.staticThreshold = first->staticThreshold;
  file.minThreshold = first->minThreshold;
  file.sensitivity = first->sensitivity;
  file.firstFrameTime = first->obsTime();
  file.firstFrameExposure = first->exposure();
  file.firstFrameWidth = first->width();
  file.firstFrameHeight = first->height();
  if (first->plateSolutionValid()) file.plateSolution = first->plateSolution();
  file.metadata = metadata;
  for (const auto& frame : frames.RunFrames())
    file.imageNames.push_back(frame ? GetFileNamePart(frame->path()) : std::string());
  file.checksum = ComputeImageChecksum(frames.RunFrames());
  return file;
}

}  // namespace review
