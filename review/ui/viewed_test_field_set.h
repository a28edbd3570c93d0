#pragma once
// Window tests: frames of the observation test field added through the image manager and shown
// with View Images, every loaded frame plate-solved by the field's solution and the field's stars
// the loaded catalog.

#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "reports/observation_test_field.h"
#include "shell/ui/test_program.h"

namespace varnu::test {

inline void ViewTestFieldSet(Program& program, const std::vector<std::string>& paths,
                             const CatalogStarList& stars) {
  CImageManagerDlg* manager = program.window.ImageManager();
  EXPECT_TRUE(manager->AddFiles(program.window.GetSafeHwnd(), 0, paths, true));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return manager->entries().size() == paths.size() && !manager->IsAdding(); }, 20000));
  program.window.SendCommand(32806);  // View Images
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return program.window.ImageViewer() != nullptr &&
               program.main.runFrames.size() == paths.size() && !program.main.runActive;
      },
      30000));
  CSkyloomDlg& main = program.main;
  for (auto& frame : main.runFrames) {
    frame->plateSolution() = ObservationTestField::Solution(0.0, 0.0);
    frame->SetPlateSolutionValid(true);
    frame->UpdatePlateGeometry();
  }
  main.starCatalog.settings.valid = true;
  main.starCatalog.stars = stars;
  main.starCatalog.RebuildLists();
}

}  // namespace varnu::test
