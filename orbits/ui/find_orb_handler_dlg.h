#pragma once
// CFindOrbHandlerDlg: the "Select FindOrb Instance" window (template 504). It lists the running
// Find_Orb instances, asks the chosen one for an ephemeris at the times of its target (the image
// set, photometry sets, the viewer's object or the session planner) and hands the answer on.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "orbits/find_orb_ephemeris_request.h"
#include "orbits/ui/ephemeris_links.h"

class FindOrbInstanceChannel;
struct Observatory;

inline constexpr int kFindOrbHandlerTemplate = 504;
inline constexpr int kFindOrbHandlerPlacementVersion = 0x20000;

// EphemerisTargetKind
inline constexpr int kInstanceTargetImageSet = 1;
inline constexpr int kInstanceTargetPhotometry = 2;
inline constexpr int kInstanceTargetViewer = 4;
inline constexpr int kInstanceTargetPlanner = 6;

// What the window reaches; an unset link means its target is not there.
struct FindOrbInstanceLinks {
  FindOrbInstanceChannel* channel = nullptr;
  std::function<const Observatory*()> observatory;
  // The image manager's mid-exposure times in set order.
  std::function<std::vector<double>()> imageTimes;
  // The first selected photometry set's Julian Dates and site.
  std::function<std::optional<std::pair<std::vector<double>, EphemerisObserverOverride>>()>
      photometrySet;
  // The viewer's one time (Julian Date); nothing after its own message.
  std::function<std::optional<double>()> viewerTime;
  std::function<std::optional<PlannerTimeRange>()> plannerRange;
  // The times of the planner's own rows (seconds since 1970); empty when it lists none.
  std::function<std::vector<double>()> plannerRowTimes;
  // Hands the answer file to the target of kind; false when the target is not there.
  std::function<bool(int kind, const std::string& path)> attach;
  std::function<void(std::string_view)> status;
};

class CFindOrbHandlerDlg : public CMyDialog {
 public:
  static constexpr int kTimerRelist = 46;

  CFindOrbHandlerDlg(FindOrbInstanceLinks links, platform::ui::CWnd* parent);
  ~CFindOrbHandlerDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange() override;
  void OnTimer(int id) override;

  void SetTargetKind(int kind) { targetKind_ = kind; }
  int TargetKind() const { return targetKind_; }
  int LastInstance() const { return lastInstance_; }

  void ListInstances();
  void RetrieveEphemerisData(int instance);
  // The instance's answer is ready.
  void AttachEphemeris(int kind);
  // The instance's answer to "when were you opened".
  void SetOpened(int instance, std::int64_t startTime);

  CMyListCtrlReg& List() { return list_; }

 private:
  void RegisterCommands();
  int SelectedInstance() const;
  void UpdateButtons();
  void ErrorBox(const char* text);
  bool PrepareRequest(const std::string& folder);

  FindOrbInstanceLinks links_;
  CMyListCtrlReg list_;
  int targetKind_ = kInstanceTargetImageSet;
  int lastInstance_ = 0;
};
