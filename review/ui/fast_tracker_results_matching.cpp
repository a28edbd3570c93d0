// The results window's matching and follow-up commands: known objects, artificial satellites,
// the top matches, the TLE propagator and the fast follow-up. Not carried out yet: their
// commands are greyed and do nothing.
#include "foundation/ui/progress_compare_dlg.h"
#include "review/known_object_matching.h"
#include "review/track_observations.h"
#include "review/ui/fast_tracker_results_dlg.h"

void CFastTrackerResultsDlg::RegisterMatchingHandlers() {
  AddCommandHandler(33896, [this] { StartKnownObjectMatch(); });
  AddCommandHandler(33898, [this] { StartArtSatMatch(); });
  AddMessageHandler(review::kMsgKnownObjectProgressWindow, [this](platform::Message& m) {
    OnKnownObjectProgress(m.lParam != 0);
    return platform::LRESULT{0};
  });
}

bool CFastTrackerResultsDlg::MatchingCommandBuilt(int) {
  return false;
}

bool CFastTrackerResultsDlg::StartKnownObjectMatch() {
  return false;
}

void CFastTrackerResultsDlg::StartPositionComputation() {}

void CFastTrackerResultsDlg::OnKnownObjectStep(platform::WPARAM, platform::LPARAM) {}

void CFastTrackerResultsDlg::OnKnownObjectProgress(bool open) {
  knownObjectProgress_.reset();
  if (!open) return;
  knownObjectProgress_ = std::make_unique<CProgressCompareDlg>(this);
}

void CFastTrackerResultsDlg::MatchKnownObjects() {}

void CFastTrackerResultsDlg::StartArtSatMatch() {}

void CFastTrackerResultsDlg::ShowTopMatches() {}

void CFastTrackerResultsDlg::OnAddToTlePropagator() {}
