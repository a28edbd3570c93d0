#pragma once
// CMyListCtrlEvalImg: the table of the Image Evaluation Report, one row per result set. Rows of
// images flagged in the image manager are red; the Match and Shift cells take the colour of
// their range. Its context menu (747) flags the images of the selected rows.

#include <memory>
#include <optional>

#include "foundation/ui/my_list_ctrl.h"
#include "tracker/eval_report_judgement.h"

class CEvalImagesReportDlg;
namespace platform::ui {
class CMenu;
}

constexpr int kEvalCmdFlag = 33802;
constexpr int kEvalCmdClearFlags = 33803;
constexpr int kEvalCmdResetAllFlags = 33804;

constexpr platform::ui::COLORREF kEvalGoodColor = 0x646414;
constexpr platform::ui::COLORREF kEvalWarningColor = 0x008080;
constexpr platform::ui::COLORREF kEvalFailedColor = 0x000080;
constexpr platform::ui::COLORREF kEvalFlaggedColor = 0x0000E0;

// The good, warning or failed colour.
platform::ui::COLORREF EvalRangeColor(EvalRange range);

class CMyListCtrlEvalImg : public CMyListCtrlMFC {
 public:
  CMyListCtrlEvalImg();
  ~CMyListCtrlEvalImg() override;

  void SetOwner(const CEvalImagesReportDlg* owner) { owner_ = owner; }
  void InsertColumns();
  // Columns grow to show their cells whole; none becomes narrower.
  void WidenColumnsToCells();

  void PreSubclassWindow() override;
  platform::ui::COLORREF OnGetCellTextColor(int row, int column) override;
  platform::ui::COLORREF OnGetCellBkColor(int row, int column) override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;

 private:
  bool RowFlagged(int row) const;
  // The range colour of a Match or Shift cell; none for the other cells.
  std::optional<platform::ui::COLORREF> RangeColor(int row, int column) const;
  // Sets or clears the flags of the image entries of these rows (all rows, or the selected).
  void ChangeFlags(bool flag, bool allRows);

  const CEvalImagesReportDlg* owner_ = nullptr;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};
