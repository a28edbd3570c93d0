#pragma once
// CObsListADESDlg: the modeless "Observations -- All Targets" window (template 268). It owns the
// observation list and the run list, shows the list sorted and numbered by object, takes the
// records worker code sends it, saves and loads the list and writes the reports of the list.

#include <functional>
#include <string>
#include <string_view>

#include "foundation/ui/base_dialog.h"
#include "reports/ades_psv_report.h"
#include "reports/mpc1992_report.h"
#include "reports/obs_list_ades_settings.h"
#include "reports/obs_record.h"
#include "reports/ui/obs_ades_list_ctrl.h"

class StarCatalog;

// wParam: the ObsRecord to copy; lParam bit 0 also copies it to the run list, bit 1 is the
// known-object flag.
inline constexpr unsigned MSG_OBS_LIST_ADD = 32804;
inline constexpr unsigned MSG_OBS_LIST_REFILL = 32805;
inline constexpr unsigned MSG_OBS_LIST_RESET = 32808;

// What the main dialog gives the window at the moment it needs it.
struct ObsListReportSource {
  std::function<AdesReportContext()> context;
  std::function<std::string()> settingsCatalogName;  // NET of an empty list
  std::function<void(std::string_view)> showInfo;    // the main window's information line
  std::function<bool()> runActive;                  // an automatic or script-driven run is going on
  std::function<bool()> bringToFront;               // raise the window after its file choosers
  std::function<const StarCatalog*()> mainCatalog;  // the band defaults of records read
};

class CObsListADESDlg : public CBaseDialog {
 public:
  static constexpr int kTimerAutoSave = 50;
  static constexpr int kTimerShowSelected = 32;

  // A command of the list's context menu by its kind code.
  using ListCommandHandler = std::function<void(CObsListADESDlg&, int kind)>;
  // Shows a record in the image viewer with its neighbour (null for none).
  using ObservationViewer =
      std::function<void(const ObsRecord& record, const ObsRecord* neighbour)>;

  CObsListADESDlg(platform::ui::CWnd* parent, ObsListReportSource source);

  bool OnInitDialog() override;
  void DoDataExchange() override;
  void OnTimer(int id) override;

  // Sorts the list, rebuilds the rows and selects the stored row.
  void RefillList();
  // False when the user keeps the list; the run list is not touched.
  bool Reset(bool ask);
  // Sets the mark of the records of the selected rows and clears the others; true when a row
  // is selected.
  bool MarkSelected();
  void DeleteSelected();
  // The record of the first selected row, null when none is selected.
  ObsRecord* GetSelectedRecord();
  const ObsRecord* RecordOfRow(int row) const;
  bool SaveObsFile(std::string_view path);
  bool WriteAdesReport();
  bool WriteMpc1992Report();

  void OnSaveObsFile();
  void OnLoadObsFile();
  void OnLoadAutoSave();
  void OnSaveCsv();

  void OnListCommand(int kind);
  void SetListCommandHandler(ListCommandHandler handler) { listCommand_ = std::move(handler); }
  void SetObservationViewer(ObservationViewer viewer) { viewer_ = std::move(viewer); }
  void ShowSelectedObservation();
  void ShowRecordAt(int index);

  const ObsListAdesSettings& Settings() const { return settings_; }
  // Set when a quality analysis has classified the records; rows then show their class.
  bool QualityColours() const { return qualityColours_; }
  void SetQualityColours(bool on);

  ObsRecordList& Records() { return records_; }
  ObsRecordList& RunRecords() { return runRecords_; }
  CMyObsADESListCtrl& ListCtrl() { return listCtrl_; }

 private:
  // records_.size() for a row without a record.
  std::size_t RecordIndexOfRow(int row) const;
  void SelectAndShowRow(int row);
  void SelectAll(bool selected);
  void ShowFailure(std::string_view text, std::string_view caption);
  MpcReportInputs ReportInputs(const AdesReportContext& context) const;
  void ToggleSetting(bool ObsListAdesSettings::*setting);
  void ShowSettingChecks();
  void BringToFrontAfterChooser();
  bool LoadObsFile(std::string_view path);
  void AutoSave();

  ObsListReportSource source_;
  ObsRecordList records_;
  ObsRecordList runRecords_;
  CMyObsADESListCtrl listCtrl_;
  ObsListAdesSettings settings_;
  ListCommandHandler listCommand_;
  ObservationViewer viewer_;
  int rowToSelect_ = -1;
  int recordToShow_ = -1;
  bool qualityColours_ = false;
};
