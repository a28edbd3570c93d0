// The viewer's catalog stars in the running program: loaded automatically for a plate-solved
// set when the settings ask for it, never for an unsolved one or during an automatic run.

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

#include "astrometry/star_catalog_settings.h"
#include "tracker/eval_star_night.h"
#include "viewer/ui/viewer_session_fixture.h"

namespace {

void SetAutoLoad(bool on) {
  StarCatalogSettings s;
  ASSERT_TRUE(LoadStarCatalogSettings(s));
  s.autoLoad = on;
  ASSERT_TRUE(SaveStarCatalogSettings(s));
}

struct StarNight : varnu::test::ViewerSession {
  explicit StarNight(bool autoLoad, bool solved = true)
      : ViewerSession([&](const std::string& folder) {
          const auto catalog = std::filesystem::path(folder) / "ucac4";
          std::filesystem::create_directories(catalog);
          std::vector<std::string> files = varnu::test::WriteEvalStarNight(folder, 2, 0.0, catalog);
          SetAutoLoad(autoLoad);
          if (!solved) {
            std::filesystem::create_directories(folder + "/plain");
            files = WriteFitsFrames(folder + "/plain", varnu::test::EvalStarFrames(2, 0.0),
                                    {2, varnu::test::kEvalNightSize}, false);
          }
          return files;
        }) {}
};

TEST(ImgViewerCatalogStarsUiTest, AutoLoadDrawsTheCatalogStarsOfASolvedSet) {
  StarNight s(true);
  ASSERT_NE(s.viewer, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return s.viewer->CatalogStarMarks().size() == 36; }, 60000))
      << s.viewer->CatalogStarMarks().size();
  EXPECT_EQ(s.program.main.starCatalog.stars.size(), 36u);
  for (const OverlayStar& mark : s.viewer->CatalogStarMarks()) {
    EXPECT_GE(mark.x, 0.0);
    EXPECT_LT(mark.x, varnu::test::kEvalNightSize);
  }
  EXPECT_TRUE(s.boxes.boxes().empty());
}

TEST(ImgViewerCatalogStarsUiTest, NoAutomaticLoadWhenSwitchedOffUnsolvedOrUnattended) {
  for (const bool solved : {true, false}) {
    StarNight s(solved ? false : true, solved);
    ASSERT_NE(s.viewer, nullptr);
    if (solved) {
      // Switched on again but an automatic run is going.
      SetAutoLoad(true);
      s.program.main.autoRunActive = true;
      s.viewer->AutoLoadStarCatalog();
      s.program.main.autoRunActive = false;
    }
    QTest::qWait(200);
    s.program.main.catalogThread.Join();
    EXPECT_TRUE(s.program.main.starCatalog.stars.empty()) << solved;
    EXPECT_TRUE(s.viewer->CatalogStarMarks().empty());
    EXPECT_TRUE(s.boxes.boxes().empty()) << s.boxes.boxes()[0].text;
  }
}

}  // namespace
