#pragma once
// Window tests: frames of the observation test field added through the image manager and shown
// with View Images, every loaded frame plate-solved by the field's solution and the field's stars
// the loaded catalog.

#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_dlg.h"
#include "reports/observation_test_field.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace varnu::test {

// The rendered field as frames plate-solved FITS files of the same pixels, 120 s apart.
inline std::vector<std::string> WriteTestFieldFrames(const std::string& folder,
                                                     const ObservationTestField& field,
                                                     int frames) {
  using Field = ObservationTestField;
  std::vector<std::uint16_t> planes(std::size_t(frames) * Field::width * Field::width, 1000);
  for (int k = 0; k < frames; ++k)
    for (int y = 0; y < Field::height; ++y)
      for (int x = 0; x < Field::width; ++x)
        planes[(std::size_t(k) * Field::width + y) * Field::width + x] =
            field.pixels[std::size_t(y) * Field::width + x];
  return WriteFitsFrames(
      folder, planes, FitsFramesLayout{frames, Field::width, 120.0, Field::width, Field::height});
}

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

// The field with an uncatalogued still object at (objectX, objectY), written as plate-solved FITS
// frames in a folder of its own and shown through the image manager; addStars puts more in.
struct ViewedTestField {
  ViewedTestField(int frames, double objectX, double objectY,
                  const std::function<void(ObservationTestField&)>& addStars = {}) {
    field.AddGrid(3);
    if (addStars) addStars(field);
    field.Draw(objectX, objectY, ObservationTestField::FluxOf(14.0));
    field.Render();
    ViewTestFieldSet(program, WriteTestFieldFrames(dir.str(), field, frames), field.catalog.stars);
  }
  ImgFrame& First() { return *program.main.runFrames[0]; }

  ScopedDataDir data;
  TempDir dir;
  MessageBoxRecorder boxes;
  ObservationTestField field;
  Program program;
};

}  // namespace varnu::test
