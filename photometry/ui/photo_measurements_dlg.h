#pragma once
// CPhotoMeasurementsDlg: the "Photometry Measurements" window (template 520, menu 684). Its
// list (1509) shows the entries of the Photometry Sets window's current set, one row each, in
// the columns the user chose; the entries stay owned by their set.

#include <functional>
#include <span>
#include <vector>

#include "foundation/ui/resizing_dialog.h"
#include "photometry/photo_measurement_columns.h"
#include "photometry/photo_set.h"
#include "photometry/ui/context_menu_list_ctrl.h"

class CPhotoMeasurementsDlg;
class CPhotometryDlg;

class CMyPhotoEntryListCtrl : public CContextMenuListCtrl {
 public:
  CMyPhotoEntryListCtrl();
  void SetOwnerWindow(CPhotoMeasurementsDlg* owner);
  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;
  void UpdateContextMenu() override;

 private:
  CPhotoMeasurementsDlg* owner_ = nullptr;
};

class CPhotoMeasurementsDlg : public CResizingDialog {
 public:
  static constexpr int kTemplate = 520;
  static constexpr int kList = 1509;
  static constexpr int kTimerSelection = 42;
  static constexpr int kTimerRestore = 52;

  explicit CPhotoMeasurementsDlg(platform::ui::CWnd* parent);
  ~CPhotoMeasurementsDlg() override;

  // The open Photometry Sets window, or none.
  std::function<CPhotometryDlg*()> photometry;
  // The first selected entry's observation with its nearest neighbour in the set.
  std::function<void(const ObsRecord&, const ObsRecord*)> showInViewer;
  // The comparison stars of the entries into the active list; none: "View Comp Stars" is grey.
  std::function<void(std::span<PhotoEntry* const>)> viewCompStars;

  void InitColumns();
  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void OnDestroy() override;

  void AddEntryRow(PhotoEntry& entry);
  void ClearRows();
  CMyPhotoEntryListCtrl& List() { return list_; }
  const MeasurementColumns& Columns() const { return columns_; }
  // The column kind at a list position; -1 past the shown ones.
  int KindAt(int position) const;
  std::vector<PhotoEntry*> SelectedEntries() const;
  bool CanViewCompStars() const { return static_cast<bool>(viewCompStars); }

 private:
  void BuildColumns();
  void UpdateMenuChecks();
  void ToggleColumn(int kind);
  void OnExportCsv();
  void MarkSelection(PhotoSet& set);
  void OnDelete();
  void OnMoveToNewSet();
  void OnViewCompStars();
  void OnSelectionTimer();
  void OnRestoreTimer();
  PhotoSet* CurrentSet() const;

  CMyPhotoEntryListCtrl list_;
  MeasurementColumns columns_;
  std::vector<int> kindOfPosition_;
  int rowToSelect_ = 0;
  bool selectionPending_ = false;
};
