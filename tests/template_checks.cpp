#include "tests/template_checks.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <filesystem>
#include <string>

#include "platform/ui/dialog.h"
#include "resources/resource_tables.h"
#include "tests/test_paths.h"

namespace varnu::test {

using namespace platform::ui;

void ExpectTemplateTextsFit(int id) {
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
    const QString text = QString::fromStdString(child->GetWindowText());
    if (text.isEmpty() || child->GetClassName() == "RichEdit20W") continue;
    QWidget* w = child->GetWidget();
    const QFontMetrics metrics(w->font());
    if (qobject_cast<QLabel*>(w)) {
      const QRect needed =
          metrics.boundingRect(QRect(0, 0, w->width(), 1000), Qt::TextWordWrap, text);
      EXPECT_LE(needed.height(), w->height()) << id << " " << text.toStdString();
    } else {
      EXPECT_LE(metrics.horizontalAdvance(text) + 8, w->width()) << id << " " << text.toStdString();
    }
  }
  const std::string shots = varnu::test::BinDir() + "/screenshots";
  std::filesystem::create_directories(shots);
  dlg.GetWidget()->grab().save(
      QString::fromStdString(shots + "/dialog_" + std::to_string(id) + ".png"));
}

}  // namespace varnu::test
