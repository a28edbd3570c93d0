#pragma once
// CObsListADESDlg: the modeless "Observations -- All Targets" window (template 268). It owns the
// observation list and the run list, shows the list sorted and numbered by object, takes the
// records worker code sends it, saves and loads the list and writes the reports of the list.

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/time_conversions.h"
#include "foundation/ui/base_dialog.h"
#include "platform/ui/choosers.h"
#include "reports/ades_psv_report.h"
#include "reports/iod_report.h"
#include "reports/mpc1992_report.h"
#include "reports/obs_line.h"
#include "reports/obs_list_ades_settings.h"
#include "reports/obs_record.h"
#include "reports/probable_satellite_report.h"
#include "reports/ui/obs_ades_list_ctrl.h"

class CExistingObservations;
class CExistingObservationsDlg;
class CIdentifyDuplicatesDlg;
class CProgressResidualsDlg;
class StarCatalog;
struct QualityAnalysisState;
struct ResidualEntry;
#include "reports/report_submission.h"

// wParam: the ObsRecord to copy; lParam bit 0 also copies it to the run list, bit 1 is the
// known-object flag, bit 2 copies it to the run's list of tracks no satellite list cleared.
inline constexpr unsigned MSG_OBS_LIST_ADD = 32804;
inline constexpr unsigned MSG_OBS_LIST_REFILL = 32805;
// An unattended run files its observations: lParam is the number of the finished track.
inline constexpr unsigned MSG_OBS_LIST_SAVE_TRACK = 32806;
inline constexpr unsigned MSG_OBS_LIST_RUN_REPORTS = 32807;
inline constexpr unsigned MSG_OBS_LIST_RESET = 32808;

// The unattended run that files the list's observations in its output folder.
struct ObsListRunContext {
  bool autoRunWindow = false;  // the automatic-run window exists
  bool autoRunActive = false;
  bool scriptRunActive = false;
  bool crossMatchNames = false;  // the track-file job's "-cm" file names
  std::string outputFolder;
};

// What the main dialog gives the window at the moment it needs it.
struct ObsListReportSource {
  std::function<AdesReportContext()> context;
  std::function<std::string()> settingsCatalogName;  // NET of an empty list
  std::function<void(std::string_view)> showInfo;    // the main window's information line
  IodReportViewer openIodReport;
  std::function<ObsListRunContext()> run;
  std::function<void(int)> endProgram;  // with the exit code
  // A line of a failed run before endProgram: where its caller sees it; showInfo without it.
  std::function<void(std::string_view)> runFailure;
  std::function<bool()> bringToFront;               // raise the window after its file choosers
  std::function<const StarCatalog*()> mainCatalog;  // the band defaults of records read
  // Puts a written report into its report window; false when that window cannot be had.
  std::function<bool(ReportFormat, std::string_view text)> showReport;
  // The main dialog's existing-observation queries; null without them.
  std::function<CExistingObservations*()> existingObservations;
  // The text form, shown; null when it cannot be had.
  std::function<CExistingObservationsDlg*()> textForm;
  // The text form, made when missing but not shown; unset: textForm.
  std::function<CExistingObservationsDlg*()> hiddenTextForm;
  // The main dialog's residuals progress window: opened (when not open) and returned with
  // true, closed with false (null then).
  std::function<CProgressResidualsDlg*(bool open)> residualsProgress;
  std::function<void()> openQualityAnalysis;
  std::function<void(std::string_view)> progressLog;
  // The observations of the link results' listed links, each tagged with its link; nothing
  // without the link results window.
  std::function<std::optional<ObsLineList>()> linkObservations;
};

class CObsListADESDlg : public CBaseDialog {
 public:
  static constexpr int kTimerAutoSave = 50;
  static constexpr int kTimerShowSelected = 32;

  // A command of the list's context menu that the main window carries out.
  using ListCommand = std::function<void(CObsListADESDlg&)>;
  // Shows a record in the image viewer with its neighbour (null for none).
  using ObservationViewer =
      std::function<void(const ObsRecord& record, const ObsRecord* neighbour)>;

  CObsListADESDlg(platform::ui::CWnd* parent, ObsListReportSource source);
  ~CObsListADESDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange() override;
  void OnTimer(int id) override;

  // Sorts the list, rebuilds the rows and selects the stored row.
  void RefillList();
  // False when the user keeps the list; the run list is not touched.
  bool Reset(bool ask);
  // Sets the mark of the records of the selected rows and clears the others; true when a row
  // is selected.
  // A box or file dialog of the window is open (a reset arriving then must not destroy it).
  bool InModalDialog() const { return modalDepth_ > 0; }
  bool MarkSelected();
  void DeleteSelected();
  // A new measurement in place of the selected record, which keeps its designations; its row
  // is selected again. False without a selected record.
  bool ReplaceSelectedRecord(const ObsRecord& measured);
  // The record of the first selected row, null when none is selected.
  ObsRecord* GetSelectedRecord();
  const ObsRecord* RecordOfRow(int row) const;
  bool SaveObsFile(std::string_view path);
  // Both write their file in the data folder; the ADES report is always shown, the 80-column
  // one with show, and then only true when its window could be had.
  bool WriteAdesReport();
  bool WriteIodReport();
  // The IOD report of other records than the list's, with the list's report inputs.
  bool WriteIodReport(ObsRecordList& records);
  // The run's .obs file of one track, and its reports at the end of the run.
  void HandleMsgObsListADESSave(int track);
  void HandleMsgObsListADESGenReport();
  bool WriteMpc1992Report(bool show = false);

  void OnSaveObsFile();
  void OnLoadObsFile();
  void OnLoadAutoSave();
  void OnSaveCsv();

  static constexpr int kListDelete = 4;
  static constexpr int kListPerformLink = 6;
  static constexpr int kListEditDesignation = 7;
  static constexpr int kListCheckResiduals = 0;
  static constexpr int kListCheckResidualsPublished = 1;
  static constexpr int kListCheckPossibleLink = 5;
  static constexpr int kListCheckResidualsNeocp = 15;
  // The selected observations to sat_id through the text form.
  static constexpr int kListCheckSatId = 11;
  static constexpr int kListView = 2;
  static constexpr int kListViewPublished = 3;
  static constexpr int kListViewPublishedNeocp = 14;
  // Delete, Perform Link and Edit Designation act here; the other kinds go to the command
  // installed for them.
  void OnListCommand(int kind);
  // False for a kind that nothing in this build carries out.
  bool ListCommandAvailable(int kind) const;
  // The first selected record keeps its designations and every other selected one takes them.
  void PerformLink();
  // The designation window on the first selected record; OK gives every selected one its texts.
  void EditDesignation();
  // The selected observations into the text form, after the published ones where the kind
  // asks for a query; the query's answer comes back as its message.
  void StartTextFormCommand(int kind);
  void OnObservationsQueried(bool downloaded, int kind);
  void SetListCommand(int kind, ListCommand command) { listCommands_[kind] = std::move(command); }
  void SetObservationViewer(ObservationViewer viewer) { viewer_ = std::move(viewer); }
  void ShowSelectedObservation();
  void ShowRecordAt(int index);

  // The quality analysis, one object at a time: its query answer, then its residual run.
  static constexpr int kQualityQueryTag = 9;
  void OnQualityAnalysis();
  // True when the analysis cannot go on or has nothing more to start.
  bool AnalyzeNextObject();
  void NextQualityStep();
  void OnQualityQueried(bool downloaded);
  void OnResidualRunDone();

  // The duplicate pairs of the list into the duplicates window, opened anew with reopen.
  void IdentifyDuplicates(bool reopen);
  CIdentifyDuplicatesDlg* Duplicates() const { return duplicates_.get(); }
  // Selects exactly the rows of tracks observed at one moment only.
  void OnIdentifySingleObs();
  void OnApplyConfirmedLinks();
  void OnRemoveUnconfirmed();
  void OnExportToRepository();
  void ExportToRepository(std::string_view folder, bool append);

  const ObsListAdesSettings& Settings() const { return settings_; }
  // Set when a quality analysis has classified the records; rows then show their class.
  bool QualityColours() const { return qualityColours_; }
  void SetQualityColours(bool on);

  ObsRecordList& Records() { return records_; }
  ObsRecordList& RunRecords() { return runRecords_; }
  // probable_satellites.txt in the run's output folder, when the run files anything; a file that
  // cannot be written fails the run.
  void WriteProbableSatellites(std::span<ProbableSatelliteTrack> tracks);
  CMyObsADESListCtrl& ListCtrl() { return listCtrl_; }

 private:
  // records_.size() for a row without a record.
  std::size_t RecordIndexOfRow(int row) const;
  void SelectAndShowRow(int row);
  void SelectAll(bool selected);
  void ShowFailure(std::string_view text, std::string_view caption);
  // On the information line: the magnitudes a written report left out.
  void ShowLeftOutMagnitudes(const std::vector<std::string>& notes);
  // Boxes and file dialogs of the window; while one is open the window must not be destroyed.
  int Ask(std::string_view text, std::string_view caption, unsigned type);
  std::optional<std::string> ChooseFileModal(platform::ui::ChooserRequest::Kind kind,
                                             const char* filter);
  // The inputs point into context.
  MpcReportInputs ReportInputs(const AdesReportContext& context) const;
  std::optional<ReportFailure> WriteMpc1992ReportFile(int kind, const std::string& path,
                                                      bool trkSubOnly);
  // The context when the run files anything.
  std::optional<ObsListRunContext> FilingRun() const;
  // The list's records, sorted, become the window's records; the list is left empty.
  void TakeSortedRecords(ObsRecordList& list);
  // False when one could not be written (the run failed then).
  bool WriteRunReport(int kind, const std::string& path);
  bool WriteRunReports(const ObsListRunContext& run);
  // A list this run has nothing for leaves no earlier run's file behind; said in the log.
  void RemoveEarlierRunFile(const std::string& path);
  // Both lines go to the information line (the run's log), then the program ends.
  void FailRun(std::string_view failure, std::string_view pathLine);
  void ToggleSetting(bool ObsListAdesSettings::*setting);
  void ShowSettingChecks();
  void BringToFrontAfterChooser();
  bool LoadObsFile(std::string_view path);
  void AutoSave();
  bool ShowReportFile(ReportFormat format, const std::string& path);
  bool WriteAdesReportFile();
  // The writers sort the list in place; the rows follow it and the selected records stay
  // selected.
  bool KeepRowsOnRecords(const std::function<bool()>& write);
  bool AnalyzeQuality(std::size_t first, std::size_t end, bool last);
  void QualityLog(std::string_view text);
  bool StartResidualRun();
  void AppendObjectResiduals(const std::vector<ResidualEntry>& residuals);
  ObservationTiming ActiveTiming() const;
  bool StackedSet() const;
  // The link results' observations; nothing, after its box, without the window.
  std::optional<ObsLineList> LinkObservations();

  ObsListReportSource source_;
  ObsRecordList records_;
  ObsRecordList runRecords_;
  ObsRecordList notClearedRecords_;
  CMyObsADESListCtrl listCtrl_;
  ObsListAdesSettings settings_;
  std::map<int, ListCommand> listCommands_;
  ObservationViewer viewer_;
  int rowToSelect_ = -1;
  int modalDepth_ = 0;
  int recordToShow_ = -1;
  std::string selectedObsPath_;
  bool selectedKnownObject_ = false;
  bool qualityColours_ = false;
  std::unique_ptr<QualityAnalysisState> quality_;
  std::unique_ptr<CIdentifyDuplicatesDlg> duplicates_;
};
