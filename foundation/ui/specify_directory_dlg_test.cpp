/*
 * Drives the folder dialog through its own commands while it runs modally, and checks the field
 * text, the result and the stored path. DoModal blocks, so each test queues its steps beforehand,
 * and the last step has to end the dialog. The numbers 1180, 1133, 1002 and 1041 are the path
 * field, the browse button, OK and Cancel.
 */
#include "foundation/ui/specify_directory_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "foundation/specify_directory_file.h"
#include "platform/ui/choosers.h"
#include "tests/test_support.h"

namespace {

using namespace platform::ui;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

// Runs the dialog modally; steps act on it once it is up and must end it.
int RunModal(CSpecifyDirectoryDlg& dlg, const std::function<void()>& steps) {
  // A zero delay does not run the steps here: they wait for an event loop, which DoModal supplies
  // on the next line.
  QTimer::singleShot(0, steps);
  return dlg.DoModal();
}

// Ask keeps its dialog in a local variable, so a test can reach it only through the application's
// windows. Widgets of another kind fail the cast and are passed over.
CSpecifyDirectoryDlg* OpenChooserWindow() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* dlg = dynamic_cast<CSpecifyDirectoryDlg*>(CWnd::FromWidget(w))) return dlg;
  }
  return nullptr;
}

class ChooserAnswer {
 public:
  // The handler writes into this object through the captured pointer, so the object has to stay in
  // place until the destructor restores the previous handler.
  explicit ChooserAnswer(std::optional<std::string> answer)
      : previous_(SetChooserHandler([this, answer](const ChooserRequest& r) {
          request = r;
          return answer;
        })) {}
  ~ChooserAnswer() { SetChooserHandler(previous_); }
  ChooserRequest request;

 private:
  ChooserHandler previous_;
};

TEST(SpecifyDirectoryUiTest, AcceptedPathIsOfferedNextTime) {
  ScopedDataDir data;
  CSpecifyDirectoryDlg first(nullptr);
  int result = RunModal(first, [&] {
    EXPECT_EQ(first.GetDlgItemText(1180), "");
    first.SetDlgItemText(1180, "/data/linker");
    first.SendCommand(1002);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(first.GetPath(), "/data/linker");
  EXPECT_EQ(LoadSpecifyDirectoryPath(), "/data/linker");

  CSpecifyDirectoryDlg second(nullptr);
  std::string offered;
  RunModal(second, [&] {
    offered = second.GetDlgItemText(1180);
    second.SetDlgItemText(1180, "/elsewhere");
    second.SendCommand(1041);
  });
  EXPECT_EQ(offered, "/data/linker");
  EXPECT_EQ(LoadSpecifyDirectoryPath(), "/data/linker");  // Cancel saves nothing
}

TEST(SpecifyDirectoryUiTest, EmptyPathIsRefusedAndTheWindowStays) {
  ScopedDataDir data;
  ASSERT_TRUE(SaveSpecifyDirectoryPath("/old"));
  MessageBoxRecorder boxes;
  CSpecifyDirectoryDlg dlg(nullptr);
  int result = RunModal(dlg, [&] {
    dlg.SetDlgItemText(1180, "");
    dlg.SendCommand(1002);
    EXPECT_TRUE(dlg.IsWindowVisible());
    // The refused OK left the modal loop running; without this Cancel, DoModal would not return.
    dlg.SendCommand(1041);
  });
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Please specify a path");
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  EXPECT_EQ(LoadSpecifyDirectoryPath(), "/old");
}

TEST(SpecifyDirectoryUiTest, BrowsedFolderCanBeEditedBeforeOk) {
  ScopedDataDir data;
  ChooserAnswer chooser("/mnt/images");
  std::optional<std::string> path;
  QTimer::singleShot(0, [] {
    auto* dlg = OpenChooserWindow();
    ASSERT_NE(dlg, nullptr);
    dlg->SendCommand(1133);
    EXPECT_EQ(dlg->GetDlgItemText(1180), "/mnt/images");
    dlg->SetDlgItemText(1180, "/mnt/images/night2");
    dlg->SendCommand(1002);
  });
  path = CSpecifyDirectoryDlg::Ask(nullptr);
  EXPECT_EQ(chooser.request.kind, ChooserRequest::Kind::Folder);
  EXPECT_EQ(chooser.request.title, "Select Folder");
  EXPECT_EQ(path, "/mnt/images/night2");
}

}  // namespace
