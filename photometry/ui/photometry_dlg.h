#pragma once
// CPhotometryDlg: the "Photometry Sets" window (template 474, menu 481). It holds the program's
// photometry session: the sets, the current one, the object data and the open .pho file. Its
// list (1510) shows one row per set; its context menu (476) works on the selected sets.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ui/resizing_dialog.h"
#include "photometry/ephemeris_attach.h"
#include "photometry/photo_set.h"
#include "photometry/photo_set_operations.h"
#include "photometry/ui/context_menu_list_ctrl.h"
#include "reports/obs_file.h"

class CPhotometryDlg;
class CPhotoMeasurementsDlg;
class CLightcurveDlg;
class CSessionPlannerDlg;
class CPhotoRepoDlg;
class CExportSimpleDlg;
class CPhotoMetadataDlg;
class CALCDEFExportDlg;
class CPhotoMagOffsetDlg;
struct OrbitRecord;
struct TargetElements;
class MPCORB;
struct Observatory;

class CMyPhotoObjListCtrl : public CContextMenuListCtrl {
 public:
  CMyPhotoObjListCtrl();
  void SetOwnerWindow(CPhotometryDlg* owner);
  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;
  void UpdateContextMenu() override;
};

class CPhotometryDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 474;
  static constexpr int kList = 1510;
  static constexpr int kTimerSelection = 41;

  explicit CPhotometryDlg(platform::ui::CWnd* parent);
  ~CPhotometryDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void OnDestroy() override;

  // What the main window gives the sets when observations arrive and for downloads.
  std::function<SetMetadataSources()> metadataSources;
  std::function<bool()> stackedSet;
  std::function<ObsBandDefaults()> bandDefaults;
  // Starts the observation query for an object, answered by kMsgObservationsDownloaded to
  // this window; false while one runs.
  std::function<bool(const std::string&)> downloadObservations;
  // The downloaded observations of the query with this tag, shown in the text form.
  std::function<void(platform::LPARAM)> showObservations;
  // The main window's measurements window: built and shown when create is set, else the open
  // one or none.
  std::function<CPhotoMeasurementsDlg*(bool create)> measurementsWindow;

  // The main window's "Lightcurve Database" window, opened by "Search Lightcurve Database...".
  std::function<void()> openLightcurveDatabase;
  // The main window's session planner, opened when there is none; none without a main window.
  std::function<CSessionPlannerDlg*()> sessionPlanner;

  static constexpr unsigned kMsgObservationsDownloaded = 32794;
  // The local orbit-program run for "Apply object data" ended.
  static constexpr unsigned kMsgEphemerisDone = 32852;
  // The online service's answer to "Apply object data" is in the work folder's result file.
  static constexpr unsigned kMsgOnlineEphemeris = 32838;
  // Hands a request of the entries' times to the online compute service; false when it is not
  // started (after a box).
  std::function<bool(std::unique_ptr<TargetElements>)> startOnlineEphemeris;

  // The known-object database the "Apply Object Data" window searches (and loads when empty).
  std::function<MPCORB*()> knownObjects;
  // The limit of the local orbit-program run.
  int findOrbLimitMs = 180'000;
  CPhotoMagOffsetDlg* MagOffsetWindow() { return magOffset_.get(); }
  bool EphemerisRunning() const { return ephemerisWorker_.joinable() && ephemerisBusy_; }
  // The online request came to nothing: the entries it was for get the ephemeris from the
  // object's elements.
  void OnOnlineEphemerisFailed();

  // A .pho file into the session (after its sets when addToExisting), or the session into one;
  // false after the box that says why.
  bool LoadPhoFile(const std::string& path, std::int32_t ident, bool remember, bool addToExisting);
  bool SavePhoFile(const std::string& path, const std::string& name, std::int32_t ident,
                   bool remember);
  // "Load from Repository" (save false) and "&Save to Repository"; one window at a time.
  CPhotoRepoDlg* OpenRepository(bool save);
  CPhotoRepoDlg* Repository() const;
  void CloseRepository();
  CExportSimpleDlg* ExportSimpleWindow() const;
  void CloseExportSimple();
  CPhotoMetadataDlg* MetadataWindow() const;
  CALCDEFExportDlg* AlcdefExportWindow() const;
  // The three-column file of every entry of every set; false when it cannot be written.
  bool ExportSimple(const struct SimpleExportSettings& settings);
  // The box of CheckSetsForExport; false when one was shown.
  bool CheckSetsForExport();
  void ShowError(const std::string& text);

  // The senders of measured observations: each one with a band becomes an entry of the current
  // set, or of a new one; then the set's metadata is filled.
  void AddObservations(std::span<const ObsRecord> records, bool newSet);

  void RefreshSetList();
  void RefreshMeasurements();
  // One row of the measurements window, which is opened when it is closed.
  void ShowInMeasurementsWindow(PhotoEntry& entry);
  // The neighbour of a record among the current set's observations; none without a set.
  const ObsRecord* ListNeighboursInCurrentSet(const ObsRecord& record) const;
  PhotometrySession& Session() { return session_; }
  // "Export AA&VSO": opens the export window on the first set.
  std::function<void(const PhotoSet& first)> exportAavso;
  CMyPhotoObjListCtrl& List() { return list_; }
  PhotoSetSelection CollectSelectedSets() const;
  void MarkSelectedSets();
  void OnSelectionTimer();
  // "Plot &all sets" and "Plot &selected": a new lightcurve window in place of an open one,
  // raw, with the light-time and H-G corrections on when every set in use has object data.
  void PlotLightcurve(bool useAllSets);
  // The open lightcurve window, or none.
  CLightcurveDlg* Lightcurve() const;

 private:
  void OnLoad();
  void OnSave();
  void OnLoadAutoSave();
  void OnImportAlcdef();
  void OnExportAlcdef();
  void OnExportAavso();
  void SelectAll(bool select);
  void OnDownloadObservations();
  void AfterOperation(bool measurements);
  void RegisterExportCommands();
  void OnImportPhotReport();
  void OnExportPhotReport();
  void OnExportSimple();
  void OnExportAlcdefWindow();
  void OnEditMetadata();
  void AddRow(PhotoSet& set, int row);
  void ShowCurrentSetEntries();
  void OnCustomMagOffset();
  void OnApplyObjectData();
  void OnResetObjectData();
  void RunFindOrbForSets(int choice, const OrbitRecord* object);
  void OnEphemerisDone(platform::LPARAM outcome);
  void StartOnlineEphemeris(const OrbitRecord& object);
  void LoadOnlineEphemerisResult();
  void AttachFromElements(const EphemerisTargets& targets, const OrbitRecord& object);
  void ShowEphemerisResults();

  CMyPhotoObjListCtrl list_;
  PhotometrySession session_;
  // Its points refer to this window's entries: it goes with this window.
  std::unique_ptr<CLightcurveDlg> lightcurve_;
  std::vector<PhotoSet*> savedSelection_;
  bool selectionPending_ = false;
  std::unique_ptr<CPhotoRepoDlg> repository_;
  std::unique_ptr<CExportSimpleDlg> exportSimple_;
  std::unique_ptr<CPhotoMetadataDlg> metadata_;
  std::unique_ptr<CALCDEFExportDlg> alcdefExport_;
  std::unique_ptr<CPhotoMagOffsetDlg> magOffset_;
  EphemerisTargets ephemerisTargets_;
  EphemerisTargets onlineTargets_;  // of the online request in flight
  std::optional<OrbitRecord> onlineObject_;
  std::thread ephemerisWorker_;
  LocalEphemerisOutcome ephemerisOutcome_;  // written by the worker before it posts
  bool ephemerisBusy_ = false;
};
