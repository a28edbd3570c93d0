#include <gtest/gtest.h>

#include <QTreeWidget>
#include <memory>
#include <string>

#include "imagemodel/fits_test_files.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "shell/skyloom_dlg.h"
#include "tests/list_columns.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

using namespace varnu::test;

// Every heading reads whole, and so does the longest file name once the list is filled.
TEST(ImageManagerColumnsUiTest, ShowWholeHeadingsAndFileNames) {
  ScopedDataDir data;
  TempDir files;
  CSkyloomDlg main;
  MessageBoxRecorder boxes;
  CImageManagerDlg dlg(&main, nullptr, ImageFileAdderOptions{});
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(platform::ui::SW_SHOW);
  auto* list = qobject_cast<QTreeWidget*>(dlg.list().GetWidget());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ElidedHeadings(*list), std::vector<std::string>{});

  const std::string names[] = {
      "short.fits", "2024-01-14_comet_field_north_of_the_galactic_plane_L_120s_0001.fits"};
  for (int i = 0; i < 2; ++i) {
    const auto path = files.path() / names[i];
    WriteFileBytes(path, FitsHeaderBytes(ImageCards(16, 100, 80, {})));
    dlg.AppendEntry(i, path.string());
  }
  dlg.RefreshEntries();
  ASSERT_EQ(dlg.list().GetItemCount(), 2);
  EXPECT_EQ(ElidedHeadings(*list), std::vector<std::string>{});
  EXPECT_EQ(ElidedCells(*list, 1), std::vector<std::string>{});
  SaveWindowShot(*dlg.GetWidget(), "image_manager_whole_file_names");
}

}  // namespace
