#pragma once
// CFilterTranslatorDlg: the "Filter Translator" window (template 748). It edits its own copy of
// the translator table; OK saves it and rebuilds the main window's translator, Cancel drops it.

#include <functional>

#include "foundation/ui/my_dialog.h"
#include "foundation/ui/my_list_ctrl.h"
#include "photometry/filter_translator.h"

class CFilterTranslatorDlg : public CMyDialog {
 public:
  static constexpr int kTemplate = 748;
  static constexpr int kPlacementVersion = 0x1FFFF;

  // apply: takes the saved table into the program's translator.
  CFilterTranslatorDlg(std::function<void(const FilterTable&)> apply, platform::ui::CWnd* parent);

  bool OnInitDialog() override;
  void DoDataExchange() override;
  void OnOK() override;

  const FilterTable& Table() const { return table_; }
  CMyListCtrlMFC& List() { return list_; }

 private:
  void RefreshList();
  void RestoreDefaults();
  void AddEntry();
  void RemoveSelected();
  void ResetChoices();

  std::function<void(const FilterTable&)> apply_;
  FilterTable table_;
  CMyListCtrlMFC list_;
};
