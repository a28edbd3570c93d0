#pragma once
// CLinkResultsDlg: the "Link Results" window (template 454). It holds the ranked candidate
// links of the last object-linker run, shows them filtered by rank and perihelion distance,
// shows either side's observations or both merged, saves merged sets into a repository,
// deletes rows and hands the observations of the listed links to the observation list.

#include <functional>
#include <string>
#include <vector>

#include "foundation/ui/base_dialog.h"
#include "foundation/ui/my_edit.h"
#include "orbits/link_results.h"
#include "orbits/ui/my_link_list_ctrl.h"
#include "reports/obs_line.h"

class CLinkResultsDlg : public CBaseDialog {
 public:
  static constexpr int kTemplate = 454;
  static constexpr int kPlacementVersionLinkResults = 0x20000;
  static constexpr int kTimerSaveQLimit = 1;

  explicit CLinkResultsDlg(platform::ui::CWnd* parent);
  ~CLinkResultsDlg() override;

  void DoDataExchange() override;
  bool OnInitDialog() override;
  void OnTimer(int id) override;

  void ClearRows() { rows_.clear(); }
  void AddRow(LinkResultRow row);
  // Rebuilds the list: rows by ascending max residual, those the filter passes.
  void Refresh();
  const LinkResultRows& Rows() const { return rows_; }
  // The rows in the order the list shows them.
  std::vector<const LinkResultRow*> ShownRows() const;
  const LinkResultsSettings& Settings() const { return settings_; }

  // Both objects' observations of every row within the links per object (the q filter does
  // not apply), read back from the row's merged file, each tagged with its row.
  ObsLineList CollectObservations();

  // Shows a file in the observation text form, emptied first; then with computeOrbit fits it.
  std::function<void(const std::string& path, bool computeOrbit)> viewFile;

  CMyLinkListCtrl& List() { return list_; }
  void OnQLimitEdited();

 private:
  void OnLinksPerObject();
  void OnExcludeToggled();
  void OnRefreshButton();
  void ReadQLimit();
  void Save();
  void DeleteSelected();
  void Renumber();
  LinkResultRow* RowOfItem(int item) const;
  LinkResultRow* FirstSelectedRow() const;
  void ViewFirstSelected(int which);
  void SaveCombinedToRepository();

  LinkResultsSettings settings_;
  LinkResultRows rows_;
  CMyLinkListCtrl list_;
  platform::ui::CComboBox linksPerObject_;
  CMyEdit qLimit_;
};
