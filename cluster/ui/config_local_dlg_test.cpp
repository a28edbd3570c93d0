/*
 * Takes the local configuration window through adding, refusing, listing and launching nodes, with
 * the list file and the message boxes as witnesses. The launch at the end starts a real node
 * process, which the test finds again through its log and ends itself.
 */
#include "cluster/ui/config_local_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "cluster/node_process_fixture.h"
#include "shell/ui/test_program.h"
#include "tests/menu_choice.h"
#include "tests/modal_answer.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"

namespace {

// The window is not modal and is reached through no accessor here, so it is looked for among the
// top-level widgets; one that has been closed is passed over.
CConfigLocalDlg* OpenWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<CConfigLocalDlg*>(platform::ui::CWnd::FromWidget(w));
        d && d->IsWindow())
      return d;
  return nullptr;
}

TEST(ConfigLocalUiTest, NodesForThisMachineAreListedWithTheirDevicesAndTheirCommandLines) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  varnu::test::ChooseMenuItem(p.window, "&Network", "Manage worker nodes for this machine");
  CConfigLocalDlg* w = OpenWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetWindowText(), "Local Configuration");
  EXPECT_EQ(w->GetDlgItemText(1164), "4500");

  auto* threads = w->Item<platform::ui::CComboBox>(1361);
  ASSERT_NE(threads, nullptr);
  ASSERT_GE(threads->GetCount(), 1);
  // The first row is one thread, which the list shows as "CPU (threads=1)" and the file keeps as
  // -1.
  threads->SetCurSel(0);
  varnu::test::PressButton(*w, "Add to List");
  ASSERT_EQ(w->List().GetItemCount(), 1);
  EXPECT_EQ(w->List().GetItemText(0, 2), "CPU (threads=1)");
  EXPECT_EQ(w->GetDlgItemText(1164), "4501");

  w->SetDlgItemText(1164, "65536");
  varnu::test::PressButton(*w, "Add to List");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Port number must be at least 1 and less than 65536");

  // GPU mode without a chosen device is refused instead of becoming a CPU node.
  w->SetDlgItemText(1164, "4600");
  w->SendCommand(1204);
  auto* gpus = w->Item<platform::ui::CComboBox>(1417);
  ASSERT_NE(gpus, nullptr);
  // Clears the choice whatever devices the machine has, so the refusal does not depend on its
  // hardware.
  gpus->SetCurSel(-1);
  // Without an OpenCL driver, the change to GPU mode has already shown a box of its own.
  boxes.clear();
  varnu::test::PressButton(*w, "Add to List");
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().back().text, "Please choose a GPU device for this worker node");
  EXPECT_EQ(w->List().GetItemCount(), 1);
  EXPECT_EQ(LoadLocalWorkerNodes(LocalWorkerListPath()),
            (std::vector<LocalWorkerNode>{{4500, -1}}));

  std::string syntax;
  varnu::test::ModalAnswers answers;
  answers.Next<CCmdSyntaxDlg>([&](CCmdSyntaxDlg& d) {
    syntax = d.Text();
    varnu::test::PressModalButton(d, "OK");
  });
  varnu::test::PressButton(*w, "View Command Line Syntax");
  EXPECT_NE(syntax.find("(mode must always be 2 to launch Varnu as a worker node)"),
            std::string::npos);
  // The numbers are the mode, the node's index, its port and its device, here one CPU thread.
  EXPECT_NE(syntax.find("\" 2 0 4500 -1 &\r\n"), std::string::npos) << syntax;

  // The launched node is the program itself, in mode 2 on the listed port.
  w->SendCommand(1204);  // back to the CPU
  varnu::test::PressButton(*w, "Delete All");
  EXPECT_EQ(w->List().GetItemCount(), 0);
  // The probe is ended and waited for before its port is handed to the node launched below, which
  // could not listen there otherwise.
  cluster_test::NodeProcess probe(data.path(), 5);  // finds a free port by itself
  const int port = probe.WaitForPort();
  ASSERT_NE(port, 0);
  probe.process().Kill();
  probe.process().Wait(30000);
  w->SetDlgItemText(1164, std::to_string(port));
  varnu::test::PressButton(*w, "Add to List");
  // By default the window launches its own process's executable, which here is the test.
  w->SetProgram(varnu::test::BinDir() + "/bin/varnu");
  varnu::test::PressButton(*w, "Launch Worker Nodes");
  EXPECT_EQ(w->GetDlgItemText(1725), "1 worker nodes launched (in background)");
  const auto log = data.path() / "worker_node" / "node_00000" / "log.txt";
  const std::string listening = "Listening on port " + std::to_string(port) + "...";
  // Kept and checked later: an assertion that failed here would leave the launched node running.
  const bool up = cluster_test::Eventually(
      [&] { return cluster_test::ReadText(log).find(listening) != std::string::npos; });
  // The launched node outlives its window by design: the test ends it.
  const std::string text = cluster_test::ReadText(log);
  // The last such line is the newest start in the log; 20 is the length of the text before the
  // process number.
  const auto at = text.rfind("Worker node process ");
  const int pid = at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 20);
  // A pid of 0 would signal the test's own process group, so nothing is sent when no number was
  // found.
  if (pid > 0) ::kill(pid, SIGKILL);
  EXPECT_TRUE(up) << text;
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(varnu::test::ProcessEnded(pid));
}

}  // namespace
