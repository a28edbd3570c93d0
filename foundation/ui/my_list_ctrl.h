#pragma once
// The two list bases of the program's windows. CMyListCtrlMFC and CMyListCtrlReg are siblings
// with the same behaviour: cell colours from the appearance, Ctrl+A, the Delete key and row
// selection. Both keep their state in a ListCtrlBehaviour.

#include <string_view>

#include "platform/messages.h"
#include "platform/ui/controls.h"

// Posted to a list's parent when Delete is released in it; lParam is the list's handle value.
constexpr unsigned MSG_LIST_DELETE_KEY = platform::WM_APP + 61;

class ListCtrlBehaviour {
 public:
  using COLORREF = platform::ui::COLORREF;

  COLORREF CellTextColor(const platform::ui::CListCtrl& list) const;
  COLORREF CellBkColor(const platform::ui::CListCtrl& list) const;
  // From now on the cells use these colours instead of the control's own.
  void UseColours(COLORREF text, COLORREF background);
  // The list now owns a font of this character-cell height.
  void SetOwnFont(int height);

  bool HasOwnFont() const { return ownFont_; }
  int OwnFontHeight() const { return ownFontHeight_; }
  bool UsesControlColours() const { return useControlColours_; }

  static void SelectRow(platform::ui::CListCtrl& list, int row);
  static void KeyDown(platform::ui::CListCtrl& list, int key);
  static void KeyUp(platform::ui::CListCtrl& list, int key, unsigned flags);

 private:
  bool ownFont_ = false;
  int ownFontHeight_ = 0;
  bool useControlColours_ = true;
  COLORREF textColor_ = 0;
  COLORREF bkColor_ = 0;
};

class CMyListCtrlMFC : public platform::ui::CMFCListCtrl {
 public:
  platform::ui::COLORREF OnGetCellTextColor(int row, int column) override;
  platform::ui::COLORREF OnGetCellBkColor(int row, int column) override;
  // Selects only this row and scrolls it to the fifth visible line at most.
  void SelectRow(int row);
  void OnKeyDown(int key, int repeat, unsigned flags) override;
  void OnKeyUp(int key, int repeat, unsigned flags) override;

  ListCtrlBehaviour& Behaviour() { return behaviour_; }
  const ListCtrlBehaviour& Behaviour() const { return behaviour_; }

 private:
  ListCtrlBehaviour behaviour_;
};

class CMyListCtrlReg : public platform::ui::CMFCListCtrl {
 public:
  platform::ui::COLORREF OnGetCellTextColor(int row, int column) override;
  platform::ui::COLORREF OnGetCellBkColor(int row, int column) override;
  void SelectRow(int row);
  void OnKeyDown(int key, int repeat, unsigned flags) override;
  void OnKeyUp(int key, int repeat, unsigned flags) override;

  ListCtrlBehaviour& Behaviour() { return behaviour_; }
  const ListCtrlBehaviour& Behaviour() const { return behaviour_; }

 private:
  ListCtrlBehaviour behaviour_;
};

// The row a context menu at screen point opens on, -1 for none; point becomes where the menu
// shows. (-1, -1), the keyboard's menu key, takes the current row.
int ContextMenuRowAt(const platform::ui::CWnd& list, platform::ui::Point screen,
                     platform::ui::Point& point);

// From now on right clicks on the list reach its OnContextMenu with the screen point.
void RouteContextMenuRequests(platform::ui::CWnd& list);

// The behaviour of a window that is one of the two list bases, else null.
ListCtrlBehaviour* ListBehaviourOf(platform::ui::CWnd* window);

// Column widths in <data folder>/prefs_list_ctrl/list_<name>.dat. Saving writes nothing unless
// the list has 1 to 999 columns; loading ignores a file of another version or column count.
bool SaveListColumnWidths(const platform::ui::CListCtrl& list, std::string_view name);
bool LoadListColumnWidths(platform::ui::CListCtrl& list, std::string_view name);
