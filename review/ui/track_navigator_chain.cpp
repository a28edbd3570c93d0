// The navigator's post-run chain and its answers to the automatic run and to scripts.
#include <ctime>

#include "foundation/paths.h"
#include "imagemodel/image_set_port.h"
#include "review/post_run_chain.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr platform::WPARAM kAutoRunConfidenceStage = 5;

}  // namespace

TrackerSettings CTrackNavigatorDlg::CompletionSettings() {
  TrackerSettings settings;
  LoadTrackerSettings2(settings);
  return settings;
}

void CTrackNavigatorDlg::StartPostRunChain() {
  postRunChain_ = true;
  PostChainStep(review::kChainStart);
}

void CTrackNavigatorDlg::PostChainStep(int step) {
  platform::PostMessage(GetSafeHwnd(), platform::MakeMessage(review::kMsgPostRunChain,
                                                             static_cast<platform::WPARAM>(step)));
}

void CTrackNavigatorDlg::OnPostRunChainStep(int step) {
  const TrackerSettings settings = CompletionSettings();
  const review::PostRunChainState state{postRunChain_, main_.runMode, main_.trackFileJob.active};
  const review::ChainStep next = review::DecideChainStep(step, state, settings);
  switch (next.action) {
    case review::ChainAction::kComputeConfidence:
      // Nothing to compute (no rows shown): the chain goes on as after the computation.
      if (!ComputeAllConfidence(settings)) PostChainStep(review::kChainAfterConfidence);
      break;
    case review::ChainAction::kMatchKnownObjects:
      if (!StartKnownObjectMatch()) {
        postRunChain_ = false;
        FailTrackFileJob("Known-object match could not start");
      }
      break;
    case review::ChainAction::kSaveTimestampedTracks:
      SaveTimestampedTracks();
      break;
    case review::ChainAction::kEndChain:
      postRunChain_ = false;
      break;
    case review::ChainAction::kFinishTrackFileJob:
      postRunChain_ = false;
      if (links_.finishTrackFileJob) links_.finishTrackFileJob();
      break;
    case review::ChainAction::kNothing:
      break;
  }
  if (next.post != 0) PostChainStep(next.post);
}

void CTrackNavigatorDlg::FailTrackFileJob(std::string_view reason) {
  if (main_.trackFileJob.active && links_.failTrackFileJob) links_.failTrackFileJob(reason);
}

void CTrackNavigatorDlg::OnAutoRunStage(platform::WPARAM stage) {
  if (stage == kAutoRunConfidenceStage) ComputeAllConfidence(CompletionSettings());
}

void CTrackNavigatorDlg::AnswerConfidence(review::ConfidenceAnswer answer) {
  switch (answer) {
    case review::ConfidenceAnswer::kWakeScriptWaiters:
      main_.EndScriptStage(true);
      break;
    case review::ConfidenceAnswer::kAutoRunStage:
      if (MainWindowPort* window = main_.GetWindow())
        window->PostToAutoRun(kAutoRunConfidenceStage, 1);
      break;
    case review::ConfidenceAnswer::kPostRunChain:
      PostChainStep(review::kChainAfterConfidence);
      break;
  }
}

void CTrackNavigatorDlg::SaveTimestampedTracks() {
  if (!main_.imageSet) return;
  const std::vector<RunImageEntry> entries = main_.imageSet->RunEntries();
  if (entries.empty()) return;
  SaveTrackFiles(
      review::TimestampedTrackPath(GetDirectoryPart(entries.front().path), std::time(nullptr)), {},
      {}, -1);
}
