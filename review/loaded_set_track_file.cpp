#include "review/loaded_set_track_file.h"

#include "foundation/paths.h"
#include "imagemodel/img_frame.h"
#include "shell/main_dialog_frames.h"
#include "shell/main_dialog_tracks.h"
#include "tracker/image_checksum.h"
#include "tracker/track_file.h"

namespace review {

TrackFile LoadedSetTrackFile(const CSkyloomDlg& main) {
  TrackFile file;
  const ImgFrame* first = shell::FirstFrame(main);
  if (!first) return file;
  file.imageCount = static_cast<std::int32_t>(shell::RunFrames(main).size());
  file.staticThreshold = first->staticThreshold;
  file.minThreshold = first->minThreshold;
  file.sensitivity = first->sensitivity;
  file.firstFrameTime = first->obsTime();
  file.firstFrameExposure = first->exposure();
  file.firstFrameWidth = first->width();
  file.firstFrameHeight = first->height();
  if (first->plateSolutionValid()) file.plateSolution = first->plateSolution();
  file.metadata = shell::TrackListMetadata(main);
  for (const auto& frame : shell::RunFrames(main))
    file.imageNames.push_back(frame ? GetFileNamePart(frame->path()) : std::string());
  file.checksum = ComputeImageChecksum(shell::RunFrames(main));
  return file;
}

}  // namespace review
