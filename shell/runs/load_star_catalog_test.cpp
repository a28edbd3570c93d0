#include <gtest/gtest.h>

#include <optional>

#include "astrometry/catalog_loading.h"
#include "astrometry/catalog_test_frame.h"
#include "astrometry/star_catalog_settings.h"
#include "astrometry/ucac4_zone_test_support.h"
#include "shell/runs/recording_main_window.h"
#include "shell/skyloom_dlg.h"
#include "tests/synthetic_star_field.h"

namespace {

using namespace varnu::test;
using CatalogTestFrame = CatalogTestFrameOf<CSkyloomDlg>;

// The main window as far as a catalog load reaches it: the results of the loads it was told.
class CatalogWindow : public RecordingMainWindow {
 public:
  using RecordingMainWindow::RecordingMainWindow;
  platform::LRESULT HandleMessage(platform::Message& m) override {
    if (m.id == MSG_CATALOG_LOADED) loaded.push_back(m.lParam);
    return RecordingMainWindow::HandleMessage(m);
  }
  std::vector<platform::LPARAM> loaded;
};

// The test frame with its window and an offline UCAC4 copy of count stars in the settings file.
struct CatalogLoad {
  explicit CatalogLoad(int count) {
    std::vector<ZoneStar> stars;
    for (int k = 0; k < count; ++k) {
      const SkyPosition at = t.Sky(50.0 + 100 * k, 200);
      stars.push_back({at.ra, at.dec});
    }
    WriteZone(copy.path(), 451, stars);
    StarCatalogSettings s;
    s.online = false;
    s.ucac4Path = copy.str();
    s.minimumStarCount = 3;
    EXPECT_TRUE(SaveStarCatalogSettings(s));
  }

  CatalogTestFrame t{10.0, 0.1};
  CatalogWindow window{t.main};
  TempDir copy;
};

TEST(LoadStarCatalogTest, TheCatalogThreadLoadsAndTellsTheWindow) {
  for (int count : {4, 2}) {
    SCOPED_TRACE(count);
    CatalogLoad f(count);
    f.t.main.abortRequested = true;
    f.t.main.SetStatusText("Loading");
    ASSERT_TRUE(f.t.main.LoadStarCatalog(true));
    f.window.Flush();
    const bool enough = count >= 3;
    EXPECT_EQ(f.window.loaded, std::vector<platform::LPARAM>{enough ? 1 : 0});
    EXPECT_EQ(f.t.main.starCatalog.stars.size(), std::size_t(count));
    EXPECT_EQ(f.t.main.starCatalog.photometryStars.size(), std::size_t(count));
    EXPECT_EQ(f.t.main.starCatalog.settings.ucac4Path, f.copy.str());
    EXPECT_FALSE(f.t.main.abortRequested);
    EXPECT_EQ(f.t.main.GetRunProgress().status, "Ready");
    EXPECT_EQ(f.t.BoxTexts(),
              enough ? std::vector<std::string>{}
                     : std::vector<std::string>{"2 star(s) returned -- calibration aborted"});
  }
}

TEST(LoadStarCatalogTest, RefusalsSayWhy) {
  const char* busy = "Processing in progress -- star catalog not (re)loaded";
  const struct {
    const char* name;
    void (*spoil)(CatalogLoad&);
    std::vector<std::string> texts;
  } cases[] = {
      {"no frames",
       [](CatalogLoad& f) { f.t.main.runFrames.clear(); },
       {"No images have been processed"}},
      {"no first frame",
       [](CatalogLoad& f) { f.t.main.runFrames.front().reset(); },
       {"Invalid first image"}},
      {"no plate solution",
       [](CatalogLoad& f) { f.t.main.FirstFrame()->SetPlateSolutionValid(false); },
       {"First image must have World Coordinate System (WCS) information in the FITS header"}},
      {"no settings",
       [](CatalogLoad& f) {
         std::filesystem::remove(f.t.data.path() / "settings_starcatalog.dat");
       },
       {"Unable to load star catalog settings\r\nPlease go to Settings->Star Catalog"}},
      {"a run is busy",
       [](CatalogLoad& f) { f.t.main.runActive = true; },
       {"Image processing already in progress; please wait", busy}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CatalogLoad f(4);
    c.spoil(f);
    EXPECT_FALSE(f.t.main.LoadStarCatalog(true));
    f.t.main.runActive = false;
    std::erase_if(f.t.main.runFrames, [](const auto& frame) { return !frame; });
    f.window.Flush();
    EXPECT_EQ(f.t.BoxTexts(), c.texts);
    EXPECT_TRUE(f.window.loaded.empty());
    EXPECT_FALSE(f.t.main.catalogThread.Started());
  }
}

TEST(LoadStarCatalogTest, ZeroPointsOfEveryFrameWhenTheSettingsAskForThem) {
  for (bool ask : {true, false}) {
    SCOPED_TRACE(ask);
    SyntheticStarField field(20.0);
    CatalogTestFrame t{150.0, 20.0, field.width, field.height};
    CatalogWindow window{t.main};
    TempDir copy;
    std::vector<ZoneStar> stars;
    for (const CatalogStar& s : field.stars) {
      const auto milli = static_cast<std::uint16_t>(std::lround(s.magnitude * 1000.0));
      stars.push_back({s.ra, s.dec, milli, 1, {milli, milli, milli, milli, milli}});
    }
    WriteZone(copy.path(), 551, stars);
    StarCatalogSettings settings;
    settings.online = false;
    settings.ucac4Path = copy.str();
    settings.zeroPointsFromGlobalSolution = ask;
    ASSERT_TRUE(SaveStarCatalogSettings(settings));
    for (int k = 0; k < 2; ++k) {
      if (k > 0) t.main.runFrames.push_back(std::make_unique<ImgFrame>());
      ImgFrame& frame = *t.main.runFrames.back();
      frame.SetPixelSlice(field.pixels, field.width, field.height);
      frame.plateSolution() = field.solution;
      frame.SetPlateSolutionValid(true);
      frame.SetOwner(&t.main);
    }

    ASSERT_TRUE(t.main.LoadStarCatalog(true));
    window.Flush();
    EXPECT_EQ(window.loaded, std::vector<platform::LPARAM>{1});
    const std::vector<std::string> lines = {"Computing Zero Points...", "Zero Points Computed OK"};
    EXPECT_EQ(window.logLines, ask ? lines : std::vector<std::string>{});
    for (const auto& frame : t.main.runFrames) {
      if (ask) {
        EXPECT_NEAR(frame->zeroPoint, SyntheticStarField::zeroPoint, 0.03);
        EXPECT_LT(frame->zeroPointSpread, 0.01);
      } else {
        EXPECT_EQ(frame->zeroPoint, 0.0);
      }
    }
  }
}

}  // namespace
