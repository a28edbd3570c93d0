#pragma once
// The program with generated FITS frames added to its image manager and the image viewer opened
// on them by "View Images", as a user gets there.

#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "imagemodel/ui/image_manager_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "viewer/ui/img_viewer_dlg.h"

namespace varnu::test {

constexpr int kViewImagesCommand = 32806;

struct ViewerSession {
  ScopedDataDir data;
  TempDir dir;
  TempDir out;
  MessageBoxRecorder boxes;
  Program program;
  std::vector<std::string> paths;
  CImgViewerDlg* viewer = nullptr;

  // write makes the frames (in the folder given) after the data folder exists.
  explicit ViewerSession(const std::function<std::vector<std::string>(const std::string&)>& write) {
    paths = write(dir.str());
    CImageManagerDlg* manager = program.window.ImageManager();
    EXPECT_NE(manager, nullptr);
    if (!manager) return;
    EXPECT_TRUE(manager->AddFiles(program.window.GetSafeHwnd(), 0, paths, true));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return manager->entries().size() == paths.size() && !manager->IsAdding(); }, 60000));
    program.window.SendCommand(kViewImagesCommand);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return program.window.ImageViewer() != nullptr || !boxes.boxes().empty(); }, 60000));
    viewer = program.window.ImageViewer();
  }
  CImageManagerDlg& Manager() { return *program.window.ImageManager(); }
  // The rows first .. first + count - 1 selected; the viewer follows.
  void Select(int first, int count) {
    Manager().SelectRange(first, count, true);
    const int last = count < 0 ? static_cast<int>(paths.size()) - 1 : first + count - 1;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return viewer->firstIndex == first && viewer->lastIndex == last; }, 60000));
  }
  void Command(int id) { viewer->SendCommand(id); }
};

}  // namespace varnu::test
