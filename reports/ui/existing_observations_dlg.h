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
#include "reports/neocp_batch.h"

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

  // The text as submit_findorb.txt of the data folder, handed to the engine with this window
  // as owner; false when nothing was started (after a box where one is due).
  bool ComputeOrbit(bool showResult);
  // The orbit that the last computation without the show-result flag left here.
  const OrbitResult& Orbit() const { return orbit_; }
  // The NEOCP batch downloads and the element refresh this window hosts.
  NeocpBatch& NeocpJobs() { return neocpJobs_; }

  // The text becomes response_mpc_existing_obs.txt of the data folder; empty without it.
  void ShowQueryResponse(long long tag);
  void ClearText();
  // Appends a file's whole content to the text.
  void InsertFileText(std::string_view path);
  std::string Text() const;
  // Every 80-column observation of the text under one 12-column designation field: the given
  // one, else the first observation's. False, with its "Error" box, when the text holds none.
  bool ApplyCommonDesignation(std::optional<std::string_view> designation);

 private:
  void OnOrbitResult(const platform::Message& message);

  OrbitLinks orbitLinks_;
  OrbitResult orbit_;
  NeocpBatch neocpJobs_;
};
