#pragma once
// CKnownObjectsDlg: the modeless "Known Objects" window (template 408, menu 604). It asks the
// known-object database for the objects on the first frame at the set's mid time once, when it
// opens, lists them (control 1145) and feeds the image viewer's known-object overlay. A CSV
// request of the main dialog (command-line mode 18) gets the list written as CSV.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/orbit_record.h"
#include "foundation/ui/my_list_ctrl.h"
#include "foundation/ui/resizing_dialog.h"
#include "orbits/known_objects_view_settings.h"
#include "viewer/view_overlays.h"

class CSkyloomDlg;
class CKnownObjectsDlg;
struct PositionRequest;
namespace platform::ui {
class CMenu;
}

constexpr int kKnownObjectsTemplate = 408;
constexpr int kKnownObjectsPlacementVersion = 0x20000;
constexpr int kKnownObjectsList = 1145;

// The list: each row's item data is its OrbitRecord; toggled rows are orange.
class CMyKnownListCtrl : public CMyListCtrlMFC {
 public:
  static constexpr platform::ui::COLORREF kToggledColour = 0x0064FF;

  CMyKnownListCtrl();
  ~CMyKnownListCtrl() override;
  void SetOwner(CKnownObjectsDlg* owner) { owner_ = owner; }
  OrbitRecord* RecordAt(int row) const;

  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;
  platform::ui::COLORREF OnGetCellBkColor(int row, int column) override;
  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  // The context menu (410) with its items enabled for the selection.
  platform::ui::CMenu* PrepareContextMenu();

 private:
  CKnownObjectsDlg* owner_ = nullptr;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};

// The start of a position computation: false when it was refused.
using PositionStarter = std::function<bool(std::unique_ptr<PositionRequest>)>;

// Commands whose engines live elsewhere; an unset one does nothing.
struct KnownObjectsHooks {
  // The existing observations of an object (neocp 0 or 1); the answer comes as 32794.
  std::function<void(const std::string& object, int neocp)> queryObservations;
  // "Apply Object Information" for a record.
  std::function<void(const OrbitRecord& record)> applyObject;
  // "Options": the known-object filter window.
  std::function<void()> openFilterOptions;
};

class CKnownObjectsDlg : public CResizingDialog {
 public:
  static constexpr int kTimerSelection = 35;
  static constexpr unsigned kMsgObservationsDownloaded = 32794;

  CKnownObjectsDlg(CSkyloomDlg& main, platform::ui::CWnd* parent, PositionStarter starter,
                   KnownObjectsHooks hooks = {});
  ~CKnownObjectsDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;

  // A request of kind 300 for the first and last frames; false when none was started.
  bool RequestPositions();
  void OnPositionsComputed(PositionRequest& request);
  void ApplyFilter();
  void RefreshList();
  void UpdateMenuChecks();
  // The viewer centred on where the object stands on the frame it shows.
  void CenterOnObject(const OrbitRecord& record);
  // The frames stacked along the object's motion, centred on it.
  void ShowStackedImage(const OrbitRecord& record);
  void ToggleSelected();
  void ResetToggle();
  // The list as CSV at path; false when nothing was written.
  bool ExportCsv(const std::string& path);
  void AddSelectedToTrackNavigator();
  void QueryObservations(int neocp);
  void ApplyObjectInformation();

  std::vector<int> SelectedRows() const;
  const KnownObjectsViewSettings& Settings() const { return settings_; }
  std::span<const OrbitRecord> Records() const { return records_; }
  CMyKnownListCtrl& List() { return list_; }
  bool CsvRequested() const { return csvRequested_; }
  // What the viewer's overlay draws: the records not filtered, toggled ones excluded.
  std::vector<KnownObjectMark> OverlayMarks() const;
  KnownObjectLabelOptions LabelOptions() const;

 private:
  void RegisterCommands();
  void ToggleDisplayFlag(std::uint8_t KnownObjectsViewSettings::*flag);
  void SetLabelOffset(std::uint32_t offset);
  void SettingsChanged(bool redraw);
  void OnExportCommand();
  void OnObservationsDownloaded(const platform::Message& answer);
  void RedrawViewer() const;
  // The motion of a record in seconds per pixel on the first frame.
  std::optional<std::pair<double, double>> MotionRates(const OrbitRecord& record) const;
  // False, after a box naming the file, when the list could not be written.
  bool WriteRequestedCsv(std::span<const OrbitRecord> converted);
  void FinishCsvRequest(int exitCode);

  CSkyloomDlg& main_;
  PositionStarter starter_;
  KnownObjectsHooks hooks_;
  KnownObjectsViewSettings settings_;
  std::vector<OrbitRecord> records_;
  CMyKnownListCtrl list_;
  bool csvRequested_ = false;
  bool timerPending_ = false;
};
