#include "reports/ui/object_name_dlg.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <string>

#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

constexpr int kNameEdit = 1324, kOk = 1002, kCancel = 1041;

// Runs the window modally; inside runs while it is open. A window inside leaves open is
// cancelled.
int RunModal(CObjectNameDlg& dlg, const std::function<bool(CObjectNameDlg&)>& inside) {
  QTimer::singleShot(0, [&] {
    if (!inside(dlg)) dlg.OnCancel();
  });
  return dlg.DoModal();
}

TEST(ObjectNameUiTest, TemplateTextsFit) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(645);
}

TEST(ObjectNameUiTest, OkTakesTheNameAndRefusesAnEmptyOne) {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  CObjectNameDlg dlg(nullptr);
  dlg.name = "C/2023 A1";
  EXPECT_EQ(RunModal(dlg,
                     [](CObjectNameDlg& d) {
                       EXPECT_EQ(d.GetWindowText(), "Object Name");
                       EXPECT_EQ(d.GetDlgItemText(kNameEdit), "C/2023 A1");
                       d.SetDlgItemText(kNameEdit, "");
                       d.SendCommand(kOk);  // refused: stays open
                       d.SetDlgItemText(kNameEdit, std::string(300, 'n'));
                       d.SendCommand(kOk);
                       return true;
                     }),
            IDOK);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Please specify an object name");
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  EXPECT_EQ(dlg.name, std::string(255, 'n'));

  CObjectNameDlg cancelled(nullptr);
  cancelled.name = "433";
  EXPECT_EQ(RunModal(cancelled,
                     [](CObjectNameDlg& d) {
                       d.SetDlgItemText(kNameEdit, "other");
                       d.SendCommand(kCancel);
                       return true;
                     }),
            IDCANCEL);
  EXPECT_EQ(cancelled.name, "433");
}

}  // namespace
