#pragma once
// CMyObsADESListCtrl: the list of the observation list window (control 1145). Its context menu
// (menu 279) hands each command to the window as a kind code, and while the window shows the
// quality classes each row that is not selected takes the colour of its record's class.

#include <cstdint>
#include <memory>

#include "foundation/ui/my_list_ctrl.h"

class CObsListADESDlg;
namespace platform::ui {
class CMenu;
}

// The background of a record's quality class (flags 0x10 good, else 0x40 bad, else 0x20
// doubtful, else unclassified).
platform::ui::COLORREF ObsQualityBackground(std::uint16_t flags);

class CMyObsADESListCtrl : public CMyListCtrlReg {
 public:
  CMyObsADESListCtrl();
  ~CMyObsADESListCtrl() override;

  void SetOwner(CObsListADESDlg* owner) { owner_ = owner; }

  platform::ui::COLORREF OnGetCellTextColor(int row, int column) override;
  platform::ui::COLORREF OnGetCellBkColor(int row, int column) override;
  void PreSubclassWindow() override;
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  // The first popup of menu 279, null without one.
  platform::ui::CMenu* ContextMenu() const;
  // Greys the commands the owner cannot carry out.
  void UpdateContextMenu();

 private:
  bool QualityColoured(int row) const;

  CObsListADESDlg* owner_ = nullptr;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
};
