#include "shell/ui/node_job_handler.h"

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

#include "imagemodel/fits_test_files.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "shell/node_job_test_record.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"

namespace {

using varnu::test::FitsCardText;
using varnu::test::FitsHeaderBytes;
using varnu::test::ImageCards;

TEST(NodeJobUiTest, AReceivedJobAddsItsFilesAndStartsTheTracker) {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir job;
  varnu::test::MessageBoxRecorder boxes;
  Program p;
  p.main.interactive = false;
  p.main.computeNode = true;
  CImageManagerDlg* manager = p.window.ImageManager();
  ASSERT_NE(manager, nullptr);

  auto request = std::make_shared<NodeJobRequest>();
  request->record = EncodeNodeJobRecord(ThreeNodeJobRecord());
  request->jobFolder = job.str();
  for (int i = 0; i < 2; ++i) {
    const auto path = job.path() / ("n" + std::to_string(i) + ".fits");
    varnu::test::WriteFileBytes(
        path, FitsHeaderBytes(ImageCards(
                  16, 100, 80,
                  {FitsCardText("DATE-OBS", "'2024-01-14T03:0" + std::to_string(i) + ":00'")})));
    request->paths.push_back(path.string());
  }
  platform::Message m = platform::MakeMessage(MSG_NODE_JOB_RECEIVED);
  m.data = request;
  ASSERT_TRUE(HandleNodeJobMessage(p.main, manager, m));
  EXPECT_EQ(p.main.nodeIndex, 1);
  EXPECT_EQ(p.main.nodeCount, 3);
  EXPECT_EQ(p.main.nodeShares[2], 2000);

  ASSERT_TRUE(QTest::qWaitFor([&] { return p.main.runMode == 3; }, 60000));
  EXPECT_TRUE(p.main.runThread.Started());
  EXPECT_EQ(manager->entries().size(), 2u);
  p.main.JoinRunThreads();

  platform::Message other = platform::MakeMessage(32788);
  EXPECT_FALSE(HandleNodeJobMessage(p.main, manager, other));
}

}  // namespace
