#pragma once
// CMyObservatoryListCtrl: the list of the observatory window. Each row's item data is the
// position of its entry in the window's list; the active entry's row is highlighted.

#include <array>
#include <memory>
#include <string>

#include "foundation/ui/my_list_ctrl.h"
#include "reports/observatory.h"

class CObservatoryDlg;
namespace platform::ui {
class CMenu;
}

inline constexpr int kObservatoryColumns = 7;

// "Num", "ID", "ObsCode", "Label", "Telescope", "Time Reference", "Time Offset (s)".
std::array<std::string, kObservatoryColumns> ObservatoryRowTexts(const Observatory& entry);
// Ascending order of two rows by a column; -1, 0 or 1.
int CompareObservatoryRows(const Observatory& a, const Observatory& b, int column);

class CMyObservatoryListCtrl : public CMyListCtrlMFC {
 public:
  static constexpr platform::ui::COLORREF kActiveBackground = platform::ui::RGB(226, 247, 115);

  CMyObservatoryListCtrl();
  ~CMyObservatoryListCtrl() override;

  void SetOwner(CObservatoryDlg* owner) { owner_ = owner; }
  void InsertColumns();

  int OnCompareItems(std::intptr_t data1, std::intptr_t data2, int column) override;
  platform::ui::COLORREF OnGetCellTextColor(int row, int column) override;
  platform::ui::COLORREF OnGetCellBkColor(int row, int column) override;
  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  // The first popup of menu 512, null without one.
  platform::ui::CMenu* ContextMenu() const;

 private:
  bool IsActiveRow(int row) const;

  CObservatoryDlg* owner_ = nullptr;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};
