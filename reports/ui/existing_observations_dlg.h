#pragma once
// CExistingObservationsDlg: the "Text Form -- Observations" window (template 271). It holds
// observations as the lines of an MPC 80-column or ADES file, such as the answer of an
// existing-observation query.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/ui/resizing_dialog.h"
#include "orbits/orbit_result.h"

class CExistingObservations;
struct ComputeRequest;

class CExistingObservationsDlg : public CResizingDialog {
 public:
  static constexpr int kPlacementVersionExistingObs = 0x1FFFF;
  static constexpr int kTextControl = 1311;

  // What the window asks of the compute-request engine and of the main window.
  struct OrbitLinks {
    // False when the engine refused it.
    std::function<bool(std::unique_ptr<ComputeRequest>)> startOrbit;
    // A finished computation with the show-result flag.
    std::function<void(const ComputeRequest&)> openOrbitResult;
  };

  explicit CExistingObservationsDlg(platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  platform::LRESULT WindowProc(platform::Message& message) override;
  void SetOrbitLinks(OrbitLinks links) { orbitLinks_ = std::move(links); }

  // The text becomes response_mpc_existing_obs.txt of the data folder; empty without it.
  void ShowQueryResponse(long long tag);
  void ClearText();
  // Appends a file's whole content to the text.
  void InsertFileText(std::string_view path);
  std::string Text() const;
  // Every 80-column observation of the text under one 12-column designation field: the given
  // one, else the first observation's. False, with its "Error" box, when the text holds none.
  bool ApplyCommonDesignation(std::optional<std::string_view> designation);

  // Orbit, elements and outside-program hand-offs.
  struct HandoffLinks {
    // The orbital elements window on a file of a kind (300: the custom elements).
    std::function<void(const std::string& path, int kind)> openOrbitalElements;
    // Replaces the main window's satellite match window by a new one showing text.
    std::function<void(const std::string& text)> showSatMatches;
  };
  void SetHandoffLinks(HandoffLinks links) { handoffLinks_ = std::move(links); }
  // The text as submit_findorb.txt of the data folder, handed to the engine with this window
  // as owner, or in the legacy mode shown in the legacy program; false when nothing was started
  // (after a box where one is due). A request without showResult ends by adding its elements.
  bool ComputeOrbit(bool showResult);
  // The orbit that the last computation without the show-result flag left here.
  const OrbitResult& Orbit() const { return orbit_; }
  void AddToCustomElements();
  void ShowCustomElements();
  // referenceTime: seconds since 1970, the middle of the analysed observations (0: the latest
  // observation). The residual run goes to the job of queries; its end goes to notify.
  bool StartQualityAnalysis(std::string_view objectName, platform::WindowHandle notify,
                            double referenceTime, CExistingObservations& queries);
  bool RunSatIdOnText();

 private:
  void AddOrbitCommands();
  void OnOrbitResult(const platform::Message& message);
  bool SaveSubmitFile();
  void AddReceivedElements();
  bool AppendElements(std::string_view line, bool comet);

  OrbitLinks orbitLinks_;
  OrbitResult orbit_;
  HandoffLinks handoffLinks_;
};
