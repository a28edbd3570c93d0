#pragma once
// CPlotSatTopMatchesDlg: the "Top Matches" window (template 847) with the satellites that best
// match one fast track, and its list CMyListCtrlPlotSatTopMatch (context menu 849), whose
// command hands the selected matches to the TLE propagator.

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "satellites/sat_entry.h"
#include "satellites/tle_propagator_port.h"
#include "satellites/ui/sat_entry_list_ctrl.h"

class CPlotSatTopMatchesDlg;

constexpr int kPlotSatTopMatchesTemplate = 847;
constexpr int kPlotSatTopMatchesPlacementVersion = 0x1ffff;
constexpr int kPlotSatTopMatchesList = 1921;
constexpr int kTopMatchesAddToPropagator = 34031;

class CMyListCtrlPlotSatTopMatch : public CSatEntryListCtrl {
 public:
  CMyListCtrlPlotSatTopMatch();
  void SetOwnerWindow(CPlotSatTopMatchesDlg* owner) { owner_ = owner; }

 private:
  CPlotSatTopMatchesDlg* owner_ = nullptr;
};

class CPlotSatTopMatchesDlg : public CMyDialog {
 public:
  // The TLE propagator, opened when it is closed; null when it cannot be.
  using PropagatorOpener = std::function<TlePropagatorPort*()>;

  CPlotSatTopMatchesDlg(PropagatorOpener openTlePropagator, platform::ui::CWnd* parent);
  ~CPlotSatTopMatchesDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;

  // The whole fill: matches cleared, the track's motion set, a copy of every match kept and
  // one row each.
  void ShowMatches(double trackSpeed, double trackPA, std::span<const SatEntry> matches);
  // Frees the kept matches and removes their rows.
  void ClearMatches();
  void SetTrackMotion(double speed, double pa);
  // A row for a kept match: it takes its row number and the track's motion.
  void AddMatch(SatEntry& entry);
  // 34031: the matches of the selected rows marked and handed to the propagator in list order.
  void AddSelectedToPropagator();

  double TrackSpeed() const { return trackSpeed_; }
  double TrackPA() const { return trackPA_; }
  const std::vector<std::unique_ptr<SatEntry>>& Matches() const { return matches_; }
  CMyListCtrlPlotSatTopMatch& List() { return list_; }

 private:
  PropagatorOpener openTlePropagator_;
  double trackSpeed_ = 0.0;                         // arcsec per minute
  double trackPA_ = 0.0;                            // degrees
  std::vector<std::unique_ptr<SatEntry>> matches_;  // the rows point at them
  CMyListCtrlPlotSatTopMatch list_;
};
