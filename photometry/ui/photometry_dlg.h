#pragma once
// CPhotometryDlg: the "Photometry Sets" window (template 474, menu 481). It holds the program's
// photometry session: the sets, the current one, the object data and the open .pho file. Its
// list (1510) shows one row per set; its context menu (476) works on the selected sets.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/ui/resizing_dialog.h"
#include "photometry/photo_set.h"
#include "photometry/photo_set_operations.h"
#include "photometry/ui/context_menu_list_ctrl.h"
#include "reports/obs_file.h"

class CPhotometryDlg;
class CPhotoMeasurementsDlg;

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

  static constexpr unsigned kMsgObservationsDownloaded = 32794;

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
  void ShowError(const std::string& text);
  void AddRow(PhotoSet& set, int row);
  void ShowCurrentSetEntries();

  CMyPhotoObjListCtrl list_;
  PhotometrySession session_;
  std::vector<PhotoSet*> savedSelection_;
  bool selectionPending_ = false;
};
