#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPixmap>
#include <QWidget>
#include <filesystem>
#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/wnd.h"
#include "resources/resource_tables.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;

// Every label and button shows its whole text; one screenshot per window.
TEST(ProgressTemplatesUiTest, TextsFitTheirControls) {
  varnu::test::ScopedDataDir data;
  const std::string shots = std::string(VARNU_TEST_BIN_DIR) + "/screenshots";
  std::filesystem::create_directories(shots);
  for (int id : {165, 234, 236, 287, 311, 333, 390, 442, 448, 540, 560}) {
    const DialogTemplate* t = resources::FindDialogTemplate(id);
    ASSERT_NE(t, nullptr) << id;
    CDialog dlg(id, nullptr);
    ASSERT_TRUE(dlg.Create(id, nullptr));
    dlg.ShowWindow(SW_SHOW);
    for (const ControlTemplate& c : t->controls) {
      EXPECT_LE(c.rect.right, t->width) << id;
      EXPECT_LE(c.rect.bottom, t->height) << id;
    }
    for (CWnd* child : dlg.GetChildren()) {
      std::string text = child->GetWindowText();
      if (text.empty() || child->GetClassName() == "RichEdit20W") continue;
      QWidget* w = child->GetWidget();
      int needed = QFontMetrics(w->font()).horizontalAdvance(QString::fromStdString(text));
      EXPECT_LE(needed + 8, w->width()) << id << " " << text;
    }
    dlg.GetWidget()->grab().save(
        QString::fromStdString(shots + "/dialog_" + std::to_string(id) + ".png"));
  }
}

}  // namespace
