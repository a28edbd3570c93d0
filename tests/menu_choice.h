#pragma once
// Scenario steps as a user takes them: a menu item chosen by its texts, the boxes seen so far.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/ui/menu.h"
#include "platform/ui/wnd.h"
#include "tests/test_support.h"

namespace varnu::test {

// Chooses popup > item of the window's menu bar; fails when it is missing or greyed.
inline void ChooseMenuItem(platform::ui::CWnd& window, std::string_view popup,
                           std::string_view item) {
  platform::ui::CMenu* bar = window.GetMenu();
  ASSERT_NE(bar, nullptr);
  for (int p = 0; p < bar->GetMenuItemCount(); ++p) {
    if (bar->GetMenuString(p) != popup) continue;
    platform::ui::CMenu* sub = bar->GetSubMenu(p);
    for (int i = 0; i < sub->GetMenuItemCount(); ++i) {
      if (sub->GetMenuString(i) != item) continue;
      const int id = sub->GetMenuItemID(i);
      ASSERT_TRUE(sub->IsMenuItemEnabled(id)) << item;
      window.SendCommand(id);
      return;
    }
  }
  FAIL() << "no menu item " << popup << " > " << item;
}

// "caption: text" of every box shown, a line each.
inline std::string BoxTexts(const MessageBoxRecorder& boxes) {
  std::string texts;
  for (const auto& box : boxes.boxes()) texts += box.caption + ": " + box.text + "\n";
  return texts;
}

}  // namespace varnu::test
