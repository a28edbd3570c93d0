#include "tracker/fast_tracker.h"

#include <cstdint>
#include <vector>

#include "compute/compute_engine.h"
#include "foundation/run_messages.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "tracker/fast_image_detections.h"
#include "tracker/fast_track_linking.h"
#include "tracker/fast_track_scoring.h"
#include "tracker/fast_tracker_params.h"

namespace {

// Reports a stage's element only when the whole percentage grew.
class StageProgress {
 public:
  StageProgress(const FastRunInput& input, std::string_view stage, int count)
      : input_(input), stage_(stage), count_(count) {}
  void At(int index) {
    if (!input_.progress || count_ <= 0) return;
    const int percent = static_cast<int>(100LL * index / count_);
    if (percent <= last_) return;
    last_ = percent;
    input_.progress(stage_, index, count_);
  }

 private:
  const FastRunInput& input_;
  std::string_view stage_;
  int count_;
  int last_ = -1;
};

bool Aborted(const FastRunInput& input) {
  return input.aborted && input.aborted();
}

std::vector<FastDetectionList> IdentifyAll(const FastTrackerParams& p, const FastRunInput& input) {
  std::vector<FastDetectionList> lists;
  std::vector<std::uint8_t> visited;
  const int n = static_cast<int>(input.frames.frames.size());
  StageProgress progress(input, "Identifying detections...", n);
  for (int i = 0; i < n && !Aborted(input); ++i) {
    progress.At(i);
    FastImageInput image{input.frames.frames[std::size_t(i)].pixels, input.median,
                         input.staticThreshold, input.frames.SolutionOf(i), input.gain};
    lists.push_back(IdentifyDetections(
        p, image, [&](double factor) { return input.significance(i, factor); }, visited));
  }
  return lists;
}

FastTrackList FindDetectionsAndTracks(FastTrackerParams& p, const FastRunInput& input) {
  const FastRunFrames& frames = input.frames;
  if (frames.frames.empty()) return {};
  const FastRunFrame& first = frames.frames.front();
  p.Width = first.pixels.width;
  p.Height = first.pixels.height;
  p.Exposure = first.exposure;
  p.PixelScale = first.pixelScale;
  p.StreakRate = p.StreakRateLength / p.Exposure * p.PixelScale * 60.0;
  std::vector<FastDetectionList> lists = IdentifyAll(p, input);
  StageProgress progress(input, "Creating tracks...", static_cast<int>(lists.size()));
  return LinkFastDetections(p, frames, lists, [&](int index, int) {
    progress.At(index);
    return !Aborted(input);
  });
}

template <class Step>
void ForEachTrack(const FastRunInput& input, std::string_view stage, FastTrackList& list,
                  Step step) {
  StageProgress progress(input, stage, static_cast<int>(list.size()));
  int i = 0;
  for (FastTrackRecord& t : list) {
    progress.At(i++);
    step(t);
  }
}

void Merge(const FastTrackerParams& p, const FastRunInput& input, FastTrackList& list) {
  StageProgress progress(input, "Merging tracks...", static_cast<int>(list.size()));
  MergeTracks(p, input.frames, list, [&](int index, int) { progress.At(index); });
}

}  // namespace

namespace FastTracker {

void SetStartPositions(const FastRunFrames& frames, FastTrackList& list) {
  for (FastTrackRecord& t : list) {
    if (!frames.Has(t.HitImage[0])) continue;
    const double dt = frames.Time(t.HitImage[0]) - frames.Time(0);
    t.StartX = static_cast<std::int32_t>(t.HitX[0] - dt * t.VelX + 0.5);
    t.StartY = static_cast<std::int32_t>(t.HitY[0] - dt * t.VelY + 0.5);
  }
}

void ApplyLimits(const FastTrackerParams& p, FastTrackList& list) {
  if (p.LimitSpeed)
    list.remove_if(
        [&](const FastTrackRecord& t) { return t.Rate < p.SpeedStart || t.Rate > p.SpeedStop; });
  if (p.LimitPA)
    list.remove_if([&](const FastTrackRecord& t) {
      const bool inside = p.PAStart <= p.PAStop ? p.PAStart <= t.PA && t.PA <= p.PAStop
                                                : t.PA >= p.PAStart || t.PA <= p.PAStop;
      return !inside;
    });
  if (list.size() > static_cast<std::size_t>(p.MaxTracks))
    list.resize(static_cast<std::size_t>(p.MaxTracks));
}

FastTrackList FindTracks(FastTrackerParams p, const FastRunInput& input) {
  FastTrackList list = FindDetectionsAndTracks(p, input);
  const FastRunFrames& frames = input.frames;
  ForEachTrack(input, "Updating track motion...", list,
               [&](FastTrackRecord& t) { UpdateTrackMotion(frames, t, false); });
  ForEachTrack(input, "Scoring tracks...", list,
               [&](FastTrackRecord& t) { t.Score = ScoreTrack(p, t); });
  if (input.progress) input.progress("Sorting tracks...", 0, 1);
  SortFastTracksByScore(list);
  Merge(p, input, list);
  if (input.progress) input.progress("Centroiding tracks...", 0, 1);
  CentroidTracks(p, frames, list);
  Merge(p, input, list);
  if (input.progress) input.progress("Computing initial position...", 0, 1);
  SetStartPositions(frames, list);
  ApplyLimits(p, list);
  return list;
}

void ClearTracks(FastTrackList& list) {
  list.clear();
}

std::span<const std::uint16_t> ComputeSignificance(ImgFrame& first, int image, double factor) {
  ComputeEngine& engine = first.engine();
  engine.RunStreakImg1(image, static_cast<float>(factor));
  engine.RunStreakImg2();
  const ComputeBuffer* s = engine.GetBuffer(26, false);
  return s ? s->Pixels() : std::span<const std::uint16_t>();
}

void Run(RunFramesPort& frames, const RunStatusPort& status, double cameraGain,
         FastTrackList& tracks) {
  ClearTracks(tracks);
  FastRunInput input;
  ImgFrame* first = frames.FirstFrame();
  if (first) {
    for (const std::unique_ptr<ImgFrame>& f : frames.RunFrames())
      input.frames.frames.push_back({{f->pixels(), f->width(), f->height()},
                                     f->obsTime(),
                                     f->exposure(),
                                     f->pixelScale(),
                                     f->plateSolutionValid() ? &f->plateSolution() : nullptr});
    if (first->plateSolutionValid()) input.frames.solution = &first->plateSolution();
    input.median = {first->GetMedianStack(), first->width(), first->height()};
    first->GetSpreadStack();
    input.staticThreshold = first->GetThresholdLevel(3.0);
  }
  input.gain = cameraGain;
  input.significance = [first](int image, double factor) {
    return ComputeSignificance(*first, image, factor);
  };
  input.aborted = [&status] { return status.IsAbortRequested(); };
  input.progress = [&status](std::string_view stage, int index, int count) {
    status.SetProgressStatus(stage, index, count);
  };
  tracks = FindTracks(MakeFastTrackerParams(LoadFastTrackerChoices()), input);
  status.SetStatusText("Waiting on completion message...");
  status.PostToWindow(MSG_STACKING_COMPLETE, 0, 5);
}

}  // namespace FastTracker
