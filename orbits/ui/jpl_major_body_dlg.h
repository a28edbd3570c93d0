#pragma once
// CJPLMajorBodyDlg: "Major-Body Lookup" (template 660), the major bodies and spacecraft of a
// Horizons major-body answer, filtered by name and alias; a chosen ID goes to the Horizons
// window.

#include <functional>
#include <string_view>
#include <vector>

#include "foundation/ui/my_edit.h"
#include "foundation/ui/resizing_dialog.h"
#include "orbits/horizons_lists.h"
#include "orbits/ui/my_jpl_major_body_list_ctrl.h"

class CJPLMajorBodyDlg : public CResizingDialog {
 public:
  static constexpr int kPlacementVersion = 0x1ffff;
  static constexpr int kTemplate = 660;
  static constexpr int kList = 1545;
  static constexpr int kNameFilter = 1324;
  static constexpr int kAliasFilter = 1325;

  using Apply = std::function<void(int id)>;
  // answer: the text of the major-body answer.
  CJPLMajorBodyDlg(platform::ui::CWnd* parent, std::string_view answer, Apply apply);

  void DoDataExchange() override;
  bool OnInitDialog() override;

  // The rows of the entries that pass both filters, in answer order.
  void FillList();
  void OnApplyTargetId();

  CMyJPLMajorBodyListCtrl& List() { return list_; }
  CMyEdit& NameFilter() { return nameFilter_; }
  const std::vector<MajorBodyEntry>& Entries() const { return entries_; }

 private:
  static void OnFilterKeyUp(platform::ui::CWnd* owner, int key, int repeat, unsigned flags);

  std::vector<MajorBodyEntry> entries_;
  Apply apply_;
  CMyJPLMajorBodyListCtrl list_;
  CMyEdit nameFilter_, aliasFilter_;
};
