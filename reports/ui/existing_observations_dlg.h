#pragma once
// CExistingObservationsDlg: the "Text Form -- Observations" window (template 271). It holds
// observations as the lines of an MPC 80-column or ADES file, such as the answer of an
// existing-observation query.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/ui/resizing_dialog.h"

class CExistingObservationsDlg : public CResizingDialog {
 public:
  static constexpr int kPlacementVersionExistingObs = 0x1FFFF;
  static constexpr int kTextControl = 1311;

  explicit CExistingObservationsDlg(platform::ui::CWnd* parent);

  bool OnInitDialog() override;

  // The text becomes response_mpc_existing_obs.txt of the data folder; empty without it.
  void ShowQueryResponse(long long tag);
  void ClearText();
  // Appends a file's whole content to the text.
  void InsertFileText(std::string_view path);
  std::string Text() const;
  // Every 80-column observation of the text under one 12-column designation field: the given
  // one, else the first observation's. False, with its "Error" box, when the text holds none.
  bool ApplyCommonDesignation(std::optional<std::string_view> designation);
};
