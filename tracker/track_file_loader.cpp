#include "tracker/track_file_loader.h"

#include <algorithm>
#include <cctype>

#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "tracker/fast_track_record.h"
#include "tracker/track_file.h"

namespace {

bool ContainsNoCase(std::string_view text, std::string_view part) {
  auto it = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
  return it != text.end();
}

void TakeFrameValues(ImgFrame& first, const TrackFile& file) {
  if (file.version > 6004) {
    first.SetExposure(file.firstFrameExposure);
    first.SetObsTime(file.firstFrameTime);
    first.SetSize(file.firstFrameWidth, file.firstFrameHeight);
  }
  if (file.plateSolution && !first.plateSolutionValid()) {
    first.plateSolution() = *file.plateSolution;
    first.SetPlateSolutionValid(true);
    first.UpdatePlateGeometry();
  }
  if (file.version > 6008) first.sensitivity = file.sensitivity;
  first.staticThreshold = file.staticThreshold;
  first.minThreshold = file.minThreshold;
}

}  // namespace

bool LoadTrackFileIntoSet(const RunFramesPort& frames, TrackListSink& lists, ImgFrame& first,
                          std::string_view path, std::vector<std::string>* imageNames,
                          bool headerOnly, std::string& error) {
  const auto& runFrames = frames.RunFrames();
  const int expected =
      first.placeholder || runFrames.empty() ? -1 : static_cast<int>(runFrames.size());
  TrackFile file;
  if (!file.Load(path, error, expected)) return false;
  lists.SetCrossMatchedList(ContainsNoCase(path, "-cm.trk"));
  if (imageNames) *imageNames = std::move(file.imageNames);
  if (headerOnly) return true;
  first.tracks = std::move(file.tracks);
  FastTrackList& fastTracks = lists.FastTracks();
  fastTracks.clear();
  for (const FastTrackRecordBlock& block : file.fastTracks)
    fastTracks.push_back(DecodeFastTrack(block));
  lists.SetTrackListMetadata(file.metadata ? &*file.metadata : nullptr);
  TakeFrameValues(first, file);
  return true;
}

bool GetFrameRangeTimes(int first, int last, const FrameSlot* slots, int count, double& midpoint,
                        double& weightedMean) {
  first = std::max(first, 0);
  last = std::min(last, count - 1);
  if (!slots || first > last) return false;
  double sum = 0.0, weights = 0.0;
  for (int i = first; i <= last; ++i) {
    const double mid = slots[i].obsTime + slots[i].exposure / 2.0;
    sum += slots[i].exposure * mid;
    weights += slots[i].exposure;
  }
  weightedMean = weights > 0.0 ? sum / weights : 0.0;
  midpoint = (slots[first].obsTime + slots[first].exposure / 2.0 + slots[last].obsTime +
              slots[last].exposure / 2.0) /
             2.0;
  return true;
}
