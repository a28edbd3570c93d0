// "Find Matching ArtSat" of the IOD report window.
#include "platform/message_box.h"
#include "review/ui/fast_tracker_results_dlg.h"
#include "satellites/artsat_search_pair.h"
#include "satellites/iod_site_observations.h"
#include "satellites/ui/report_iod_dlg.h"
#include "shell/skyloom_dlg.h"
#include "tracker/fast_tracker.h"

namespace {

FastTrackFixedObservations FixedOf(const ArtSatSearchPair& pair) {
  FastTrackFixedObservations fixed;
  fixed.active = true;
  fixed.latitude = pair.siteLatitude;
  fixed.longitude = pair.siteLongitude;
  fixed.height = pair.siteElevation;
  fixed.time1 = pair.time1;
  fixed.ra1 = pair.rightAscension1;
  fixed.dec1 = pair.declination1;
  fixed.time2 = pair.time2;
  fixed.ra2 = pair.rightAscension2;
  fixed.dec2 = pair.declination2;
  return fixed;
}

}  // namespace

void CReportIODDlg::FindMatchingArtSat() {
  CFastTrackerResultsDlg* results =
      links_.fastTrackerResults ? links_.fastTrackerResults() : nullptr;
  if (!results) return;
  // A running match holds the tracks that the search would replace.
  if (results->MatchingArtSats() || results->MatchingKnownObjects()) {
    platform::MessageBox({}, "Matching in progress -- please wait", "Error");
    return;
  }
  const IodSiteObservations read = ReadIodObservationsWithSites(*this);
  if (read.error) {
    platform::MessageBox(GetSafeHwnd(), *read.error, "Error");
    return;
  }
  const std::optional<ArtSatSearchPair> pair = ChooseArtSatSearchPair(read.observations);
  if (!pair) {
    platform::MessageBox(GetSafeHwnd(), kNoArtSatSearchPairText, "Error");
    return;
  }
  results->FixedObservations() = FixedOf(*pair);
  results->List().DeleteAllItems();
  FastTrackList& tracks = results->Main().fastTracks;
  FastTracker::ClearTracks(tracks);
  FastTrackRecord& track = tracks.emplace_back(ArtSatSearchTrack(*pair));
  results->FillRow(track);
  results->FormatTrackCounter(1, results->List().GetItemCount());
  results->SelectLastRow();
  results->RefreshList();
  results->StartArtSatMatch();
}
