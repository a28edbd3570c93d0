#include "review/track_confidence.h"

#include <algorithm>

#include "imagemodel/img_frame.h"
#include "platform/message_box.h"
#include "review/confidence_workers.h"
#include "tracker/script_run_params.h"
#include "tracker/track_file_loader.h"

namespace review {

namespace {

bool ScriptInControl(const ConfidenceRunContext& context) {
  return context.script && context.script->ScriptRunActive;
}

// Mid-times of the parts of a split into parts consecutive runs of frames.
void AddPartMidTimes(std::span<const FrameSlot> slots, int parts, double*& out) {
  const int n = static_cast<int>(slots.size());
  int first = 0;
  for (int p = 0; p < parts; ++p, ++out) {
    const int length = n / parts + (p < n % parts ? 1 : 0);
    double mid = 0.0, weighted = 0.0;
    if (length > 0 && GetFrameRangeTimes(first, first + length - 1, slots.data(), n, mid, weighted))
      *out = mid;
    first += length;
  }
}

}  // namespace

SegmentMidTimes ComputeSegmentMidTimes(std::span<const FrameSlot> slots) {
  SegmentMidTimes times{};
  double* out = times.data();
  AddPartMidTimes(slots, 2, out);
  AddPartMidTimes(slots, 3, out);
  return times;
}

int ConfidenceWorkerCount(std::int32_t threadSetting, unsigned processors) {
  if (threadSetting > 0) return threadSetting;
  return std::max(1, static_cast<int>(std::min(processors, 32u)) / 2);
}

std::int32_t ClassFromSvmProbability(double probability, const TrackerSettings& limits) {
  const double x = probability * 100.0;
  if (x < limits.lowPercent) return 1;
  if (x < limits.mediumPercent) return 2;
  if (x < limits.highPercent) return 3;
  return 4;
}

std::optional<PruneLimits> ChoosePruneLimits(const ConfidenceRunContext& context) {
  if (ScriptInControl(context))
    return PruneLimits{context.script->MinTrackConfidence, context.script->NumTracksToVerify};
  if (context.autoRunActive) return context.autoRun;
  return std::nullopt;
}

void PruneTracks(std::vector<TrackRecord>& tracks, PruneLimits limits) {
  std::erase_if(tracks,
                [&](const TrackRecord& t) { return t.confidenceClass < limits.minimumClass; });
  const auto keep = static_cast<std::size_t>(std::max(limits.maximumCount, 0));
  if (tracks.size() > keep) tracks.resize(keep);
}

ConfidenceAnswer ChooseConfidenceAnswer(const ConfidenceRunContext& context) {
  if (ScriptInControl(context)) return ConfidenceAnswer::kWakeScriptWaiters;
  if (context.autoRunActive) return ConfidenceAnswer::kAutoRunStage;
  return ConfidenceAnswer::kPostRunChain;
}

TrackConfidenceComputation::TrackConfidenceComputation(ConfidenceNavigatorPort& navigator,
                                                       TrackConfidenceModel* model)
    : navigator_(navigator), model_(model) {}

TrackConfidenceComputation::~TrackConfidenceComputation() = default;

bool TrackConfidenceComputation::Start(const TrackerSettings& settings, unsigned processors) {
  if (!navigator_.RequireFitsImages()) return false;
  if (busy() || navigator_.IsBusy()) {
    platform::MessageBox(navigator_.Handle(),
                         "Processing in progress -- please wait or cancel the operation", "Error",
                         platform::MB_OK);
    return false;
  }
  ImgFrame* first = navigator_.FirstFrame();
  if (navigator_.RowCount() == 0 || !first) return false;
  navigator_.DestroyVerifyWindow();
  navigator_.RememberSelectedTrack();
  ConfidenceProgress& progress = navigator_.OpenProgress();
  ConfidenceWorkerSetup setup;
  setup.midTimes = ComputeSegmentMidTimes(first->frameSlots());
  setup.count = ConfidenceWorkerCount(settings.confidenceThreads, processors);
  setup.sensitivity = settings.confidenceSensitivity;
  setup.keepFeatures = svmMode_ = settings.confidenceModel != 0;
  workers_ = std::make_unique<ConfidenceWorkers>(*first, model_, progress, setup,
                                                 [this](int k) { navigator_.PostWorkerDone(k); });
  return true;
}

void TrackConfidenceComputation::OnWorkerDone(int worker) {
  if (workers_ && workers_->MarkDone(worker)) Finish();
}

void TrackConfidenceComputation::Finish() {
  std::vector<TrackFeatures> features = workers_->TakeFeatures();
  workers_.reset();
  TrackerSettings settings;
  LoadTrackerSettings2(settings);
  navigator_.CloseProgress();
  ImgFrame* first = navigator_.FirstFrame();
  if (!first) return;
  if (svmMode_) ApplySvmClasses(first->tracks, features, settings);
  navigator_.DestroyVerifyWindow();
  const ConfidenceRunContext context = navigator_.RunContext();
  if (const std::optional<PruneLimits> limits = ChoosePruneLimits(context))
    PruneTracks(first->tracks, *limits);
  navigator_.RefreshList();
  navigator_.Answer(ChooseConfidenceAnswer(context));
}

void TrackConfidenceComputation::ApplySvmClasses(std::vector<TrackRecord>& tracks,
                                                 std::span<const TrackFeatures> features,
                                                 const TrackerSettings& limits) {
  const std::optional<std::vector<double>> probabilities =
      model_ ? model_->ClassifySvm(features) : std::nullopt;
  if (!probabilities) {
    platform::MessageBox({}, "Unable to generate SVM output", "Error", platform::MB_OK);
    return;
  }
  const std::size_t n = std::min(probabilities->size(), features.size());
  for (std::size_t j = 0; j < n; ++j) {
    const auto index = static_cast<std::size_t>(features[j].TrackIndex);
    if (index < tracks.size())
      tracks[index].confidenceClass = ClassFromSvmProbability((*probabilities)[j], limits);
  }
}

}  // namespace review
