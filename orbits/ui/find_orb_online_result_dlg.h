#pragma once
// CFindOrbOnlineResultDlg: the "Orbit Computation" window (template 754, menu 756). It shows
// the result of one orbit computation, lets the user leave observations out and compute the
// orbit again, and sends the orbit as an ephemeris request to the windows with image times.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ui/my_list_ctrl.h"
#include "foundation/ui/my_rich_edit_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "orbits/orbit_result.h"
#include "orbits/ui/ephemeris_links.h"
#include "reports/observatory_codes.h"

constexpr int kFindOrbOnlineResultTemplate = 754;
constexpr int kFindOrbOnlineResultPlacementVersion = 0x1FFFF;

struct OrbitWindowLinks {
  EphemerisLinks ephemeris;
  std::function<void(OrbitRecomputeRequest)> startOrbit;
  // The heliocentric elements window opened or raised and filled from the orbit.
  std::function<void(const OrbitSolution&)> viewElements;
  // True once when an automatic run awaits this orbit (its marker goes from 1 to 2).
  std::function<bool()> claimAutoRunOrbit;
};

class CFindOrbOnlineResultDlg : public CResizingDialog {
 public:
  static constexpr int kTimerSelection = 19;
  static constexpr int kList = 1145, kOrbitBox = 1808, kSelectionBox = 1873;

  CFindOrbOnlineResultDlg(OrbitRequestOrigin origin, OrbitWindowLinks links,
                          platform::ui::CWnd* parent);
  ~CFindOrbOnlineResultDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;

  void UpdateSelectionText();
  void SetSelectedUsed(const std::function<bool(bool)>& change);
  void Recompute();
  void AttachToDataset();
  void AttachToSessionPlanner();
  void AttachToImageViewer();
  void AttachToPhotometry();
  void SaveElements();
  // The data folder's received_elements.txt to target; false after its box when not copied.
  bool SaveReceivedElements(const std::string& target);

  const OrbitResult& Result() const { return result_; }
  const OrbitRequestOrigin& Origin() const { return origin_; }
  CMyListCtrlMFC& List() { return list_; }

 private:
  void RegisterCommands();
  void LoadObservatoryCodes();
  void FillOrbitText();
  void AddResidualRow(int row, ResidualObs& record);
  void SetResidualStationCell(int row);
  std::vector<int> SelectedRows() const;
  void StartEphemeris(std::int32_t kind, PlannerTimeRange range = {});

  OrbitRequestOrigin origin_;
  OrbitWindowLinks links_;
  std::optional<ObsCodeList> codes_;
  bool selectionPending_ = false;
  OrbitResult result_;
  CMyListCtrlMFC list_;
  CMyRichEditCtrl orbitBox_;
  CMyRichEditCtrl selectionBox_;
};
