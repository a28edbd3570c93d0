#pragma once
// CModifyObservationDlg: the image viewer's modeless "Modify Observation" window (template 375).
// It holds the position of the observation chosen in the observation list, which the viewer
// shows as a green cross and nudges with its arrow buttons while "Move centroid with arrow
// buttons" is on, and has the viewer measure the observation again.

#include <cstdint>
#include <optional>
#include <utility>

#include "foundation/ui/my_dialog.h"

class CImgViewerDlg;

inline constexpr int kModifyObservationPlacementVersion = 0x20000;
inline constexpr std::int32_t kModifyObsFileVersion = 0x1ffff;

// \conf_modify_obs.dat of the data folder: the version word and the move flag. Another version
// or a missing file leaves the flag as it is.
void LoadModifyObsMoveFlag(std::uint8_t& moveFlag);
bool SaveModifyObsMoveFlag(std::uint8_t moveFlag);

class CModifyObservationDlg : public CMyDialog {
 public:
  explicit CModifyObservationDlg(CImgViewerDlg* viewer);

  // The observation's image position; the window is active from then on.
  void SetPosition(double x, double y);
  // The position while the window is active.
  std::optional<std::pair<double, double>> ActivePosition() const;
  bool IsActive() const { return active_; }
  bool MoveWithArrows() const { return moveFlag_ != 0; }

  bool OnInitDialog() override;
  // Escape and the close box: neither flag stays set.
  void OnCancel() override;

 private:
  void OnMoveFlag();
  void OnCancelButton();
  // The active flag cleared and the viewer redrawn.
  void Deactivate();
  // mode 0 with the window's position, 1 centroided at the view centre.
  void Remeasure(int mode);

  CImgViewerDlg* viewer_;
  bool active_ = false;
  double x_ = 0.0, y_ = 0.0;
  std::uint8_t moveFlag_ = 1;
};
