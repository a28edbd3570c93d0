#include "review/post_run_chain.h"

#include "foundation/printf_text.h"
#include "tracker/tracker_settings.h"

namespace review {

ChainStep DecideChainStep(int step, const PostRunChainState& state,
                          const TrackerSettings& completion) {
  if (!state.active) return {};
  const bool fullRun = state.runMode != kRunModeLoadTrackFile;
  switch (step) {
    case kChainStart:
      if (state.trackFileJob || (completion.autoComputeConfidence && fullRun))
        return {ChainAction::kComputeConfidence, 0};
      return {ChainAction::kNothing, kChainAfterConfidence};
    case kChainAfterConfidence:
      if (state.trackFileJob || completion.autoMatchKnownObjects)
        return {ChainAction::kMatchKnownObjects, 0};
      return {ChainAction::kNothing, kChainSave};
    case kChainAfterKnownObjects:
      if (state.trackFileJob) return {ChainAction::kFinishTrackFileJob, 0};
      return {ChainAction::kNothing, kChainSave};
    case kChainSave:
      if (completion.autoSaveTracks && fullRun)
        return {ChainAction::kSaveTimestampedTracks, kChainEnd};
      return {ChainAction::kNothing, kChainEnd};
    default:
      return {ChainAction::kEndChain, 0};
  }
}

std::string TimestampedTrackPath(std::string_view folder, std::time_t now) {
  std::tm utc{};
  gmtime_r(&now, &utc);
  return PrintfText("%s/tracks_%i%02i%02i_%02i%02i%02i.trk", std::string(folder).c_str(),
                    utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                    utc.tm_sec);
}

}  // namespace review
