#pragma once
// Menus by command id: a window's menu bar, its popups, and context menus.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/win_types.h"

class QWidget;
class QAction;

namespace platform::ui {

class CWnd;

struct MenuTemplateItem {
  std::string text;  // empty with id 0 for a separator
  int id = 0;
  std::vector<MenuTemplateItem> popup;
  bool isPopup = false;
};

inline MenuTemplateItem MenuItem(std::string text, int id) {
  return {std::move(text), id, {}, false};
}
inline MenuTemplateItem MenuSeparator() {
  return {};
}
inline MenuTemplateItem MenuPopup(std::string text, std::vector<MenuTemplateItem> items) {
  return {std::move(text), 0, std::move(items), true};
}

class CMenu {
 public:
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  static std::unique_ptr<CMenu> CreateMenuBar(const std::vector<MenuTemplateItem>& items);
  static std::unique_ptr<CMenu> CreatePopupMenu(const std::vector<MenuTemplateItem>& items);

  int GetMenuItemCount() const;
  // The id of the item at a position: -1 for a popup, 0 for a separator.
  int GetMenuItemID(int position) const;
  std::string GetMenuString(int position) const;
  CMenu* GetSubMenu(int position);
  bool DeleteMenu(int position);
  void AppendMenu(int id, std::string_view text);
  void AppendSeparator();
  CMenu* AppendPopup(std::string_view text);

  // By command id anywhere below this menu.
  bool EnableMenuItem(int id, bool enable);
  bool CheckMenuItem(int id, bool check);
  bool IsMenuItemEnabled(int id) const;
  bool IsMenuItemChecked(int id) const;
  bool HasMenuItem(int id) const;
  std::string GetMenuStringById(int id) const;
  bool SetMenuStringById(int id, std::string_view text);

  // Shows the popup at a screen point; the chosen item reaches the owner as a command.
  void TrackPopupMenu(Point screen, CWnd* owner);

  void SetOwner(CWnd* owner);
  QWidget* GetQtWidget() const;

 private:
  struct Impl;
  explicit CMenu(std::unique_ptr<Impl> impl);
  QAction* FindAction(int id) const;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
