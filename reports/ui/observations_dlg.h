#pragma once
// CObservationsDlg: the modeless "Observations -- Single Target" window (template 173). It
// lists the observations measured on one object in the image viewer with their mutual motion,
// shows any of them again in the viewer, and hands them to the observation list under one
// designation.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "reports/ades_designations.h"
#include "reports/obs_record.h"
#include "reports/observation_record_builder.h"

class CImgViewerDlg;
class CObsListADESDlg;
class CSkyloomDlg;
class ImgFrame;

// The stack source of the viewer for the stacks this window shows.
inline constexpr int kObservationStackSource = 3;

// What the window reaches of the rest of the program.
struct ObservationsLinks {
  // The open image viewer; null when there is none.
  std::function<CImgViewerDlg*()> viewer;
  // The viewer, created and shown when missing.
  std::function<CImgViewerDlg*()> showViewer;
  // The observation list window, created when missing, and shown.
  std::function<CObsListADESDlg*()> showObsList;
  // The known-object match of the track navigator's selected track, else of its first track.
  std::function<std::optional<KnownObjectMatch>()> trackMatch;
  // A stacked observation in the viewer: rebuilt from its per-image offsets, or along its
  // motion.
  std::function<void(const ObsRecord&, int stackSource)> showImages;
  std::function<void(const ObsRecord&, int stackSource)> showStack;
};

class CObservationsDlg : public CBaseDialog {
 public:
  CObservationsDlg(CSkyloomDlg& main, ObservationsLinks links, platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  void DoDataExchange() override;

  // The record of a measurement on a stack from stackFirst to stackLast. With out given the
  // record goes there and the window keeps nothing, else it is appended and listed. False when
  // nothing was made.
  bool AddObservation(const ImgFrame& stackFirst, const ImgFrame& stackLast,
                      std::span<const CatalogStar* const> compStars,
                      const ObservationMeasurement& measurement, ObsRecord* out = nullptr);
  // Appends the row of the record at index.
  void AddListRow(std::size_t index);
  // The current observation in the viewer.
  void ShowObservation();
  void DeleteSelected();
  void ResetList();
  void OnAddToTargetList();
  // One label line of the record in the viewer's observation box; false when none was added.
  bool AddOverlayLabel(CImgViewerDlg& viewer, const ObsRecord& record);
  // The next selection change of the list shows nothing.
  void IgnoreNextSelection() { ignoreSelection_ = true; }

  ObsRecordList& Records() { return records_; }
  CMyListCtrlReg& ListCtrl() { return listCtrl_; }
  bool AutoReset() const { return autoReset_ != 0; }

 private:
  void OnSelectionChanged();
  void OnAutoResetToggled();
  void LabelTarget(CImgViewerDlg& viewer, const AdesDesignations& chosen, std::string_view trkSub);

  CSkyloomDlg& main_;
  ObservationsLinks links_;
  ObsRecordList records_;
  CMyListCtrlReg listCtrl_;
  int current_ = -1;
  bool ignoreSelection_ = false;
  std::uint8_t autoReset_ = 1;
};
