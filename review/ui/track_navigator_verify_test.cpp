// Verify Track from the navigator of a plate-solved set whose star catalog is not loaded: the
// box says where to load it, or the local copy of the settings is loaded on the way.

#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "astrometry/star_catalog_settings.h"
#include "astrometry/ucac4_zone_test_support.h"
#include "review/ui/track_navigator_dlg.h"
#include "review/ui/verify_track_dlg.h"
#include "review/ui/viewed_test_field_set.h"
#include "tests/window_shot.h"

namespace {

using namespace varnu::test;

// Sends the verify command to a navigator whose set has a track but no stars, and checks which way
// HaveStarCatalog goes. UncataloguedSet prepares that state and can write the field's stars as a
// local catalog. The first test covers settings that end in the error box, the second the
// automatic load that leads on to the verify window.
constexpr int kVerifyTracks = 32879;
constexpr double kObjectX = 200.8, kObjectY = 140.3;
constexpr const char* kWhere =
    "Please load star catalog first\r\nTrack Navigator: File->Load Star Catalog...";
// Follows kWhere in the box when a local catalog is set up but automatic loading is off.
constexpr const char* kOffer =
    "\r\nOr turn on \"Load catalog automatically\" in Settings->Star Catalog to have the local "
    "catalog loaded when it is needed";

// The set in the navigator with one track on the object, its catalog emptied again.
struct UncataloguedSet : ViewedTestField {
  // The track is in place before the navigator opens, so its list has a row to verify. The catalog
  // is cleared after the base class has built the set, which leaves field.catalog as the source
  // for the local copy.
  UncataloguedSet() : ViewedTestField(3, kObjectX, kObjectY) {
    TrackRecord track;
    track.X = static_cast<int>(kObjectX);
    track.Y = static_cast<int>(kObjectY);
    track.RateX = track.RateY = track.RateXEnd = track.RateYEnd = 1e9;
    First().tracks = {track};
    program.main.starCatalog.Clear();
    navigator = program.window.OpenTrackNavigator();
  }
  // The field's stars as a UCAC4 copy, each in the zone of its declination.
  void WriteLocalCopy() const {
    std::map<int, std::vector<ZoneStar>> zones;
    // Zones are 0.2 degrees high and count from 1 at the south pole: declination -89.9 gives
    // floor(0.5) + 1 = 1, and 10.05 gives floor(500.25) + 1 = 501.
    for (const CatalogStar& s : field.catalog.stars)
      zones[static_cast<int>(std::floor((s.dec + 90.0) / 0.2)) + 1].push_back({s.ra, s.dec});
    for (const auto& [zone, stars] : zones) WriteZone(copy.path(), zone, stars);
  }
  void Verify() {
    // Drops boxes from the setup, so the tests count those of this command alone.
    boxes.clear();
    navigator->SendCommand(kVerifyTracks);
  }

  TempDir copy;
  CTrackNavigatorDlg* navigator = nullptr;
};

TEST(TrackNavigatorVerifyUiTest, WithoutStarsTheBoxSaysWhereToLoadThem) {
  // The online case also has a path, which shows that the path alone does not bring the offer. The
  // last case has automatic loading on but no path, so nothing can be loaded and the plain text
  // appears.
  const struct {
    const char* name;
    bool stored, online, localPath, autoLoad;
    bool offered;
  } cases[] = {
      {"no catalog settings", false, false, false, false, false},
      {"online service", true, true, true, false, false},
      {"local copy", true, false, true, false, true},
      {"local catalog without a path", true, false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UncataloguedSet f;
    ASSERT_NE(f.navigator, nullptr);
    if (c.stored) {
      StarCatalogSettings s;
      s.online = c.online;
      s.autoLoad = c.autoLoad;
      s.catalogIndex = kCatalogUcac4;
      if (c.localPath) s.ucac4Path = f.copy.str();
      ASSERT_TRUE(SaveStarCatalogSettings(s));
    }
    f.Verify();
    ASSERT_EQ(f.boxes.boxes().size(), 1u);
    EXPECT_EQ(f.boxes.boxes()[0].text, std::string(kWhere) + (c.offered ? kOffer : ""));
    EXPECT_EQ(f.boxes.boxes()[0].caption, "Error");
    // OpenVerifyTrack gives up before it asks for the verify window, so a refusal leaves neither a
    // window nor stars behind.
    EXPECT_EQ(f.program.window.VerifyTrack(), nullptr);
    EXPECT_TRUE(f.program.main.starCatalog.stars.empty());
    if (c.offered) SaveWindowShot(*f.navigator->GetWidget(), "track_navigator_verify_no_catalog");
  }
}

TEST(TrackNavigatorVerifyUiTest, LoadCatalogAutomaticallyLoadsTheLocalCopyFirst) {
  UncataloguedSet f;
  ASSERT_NE(f.navigator, nullptr);
  f.WriteLocalCopy();
  StarCatalogSettings s;
  s.online = false;
  s.autoLoad = true;
  s.catalogIndex = kCatalogUcac4;
  s.ucac4Path = f.copy.str();
  ASSERT_TRUE(SaveStarCatalogSettings(s));
  // Results are checked straight after the command without waiting, so the load has to finish
  // within it.
  f.Verify();
  std::string said;
  for (const auto& box : f.boxes.boxes()) said += box.text + "\n";
  EXPECT_TRUE(f.boxes.boxes().empty()) << said;
  // Equal counts show that no star was lost on the way through the zone files, as one filed under
  // the wrong zone might be.
  EXPECT_EQ(f.program.main.starCatalog.stars.size(), f.field.catalog.stars.size());
  CVerifyTrackDlg* verify = f.program.window.VerifyTrack();
  ASSERT_NE(verify, nullptr);
  EXPECT_TRUE(verify->IsWindowVisible());
  SaveWindowShot(*verify->GetWidget(), "verify_track_after_catalog_autoload");
}

}  // namespace
