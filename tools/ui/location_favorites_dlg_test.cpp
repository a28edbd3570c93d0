#include "tools/ui/location_favorites_dlg.h"

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <ctime>

#include "reports/observatory.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/img_viewer_program_fixture.h"

namespace {

using platform::ui::LVIS_SELECTED;
using varnu::test::ChooseMenuItem;
using varnu::test::PressButton;

std::vector<std::string> Column(CLocationFavoritesDlg& dlg, int column) {
  std::vector<std::string> cells;
  for (int row = 0; row < dlg.List().GetItemCount(); ++row)
    cells.push_back(dlg.List().GetItemText(row, column));
  return cells;
}

void Select(CLocationFavoritesDlg& dlg, std::initializer_list<int> rows) {
  for (int row = 0; row < dlg.List().GetItemCount(); ++row) {
    const bool chosen = std::find(rows.begin(), rows.end(), row) != rows.end();
    dlg.List().SetItemState(row, chosen ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
}

// The viewer's "Add to Favorites" and "View Favorites" as a user takes them: the viewer's
// centre bookmarked and named by count, its altitude at the site, renamed, deleted and read
// back from location_favorites.dat by a new window.
TEST(LocationFavoritesUiTest, ViewerBookmarksItsCentreAndTheWindowKeepsTheList) {
  varnu::test::ProgramViewer p(true);
  varnu::test::MessageBoxRecorder boxes;
  CSkyloomDlg& main = p.program.main;
  main.activeObservatoryFlag = true;
  main.observatory.latitude = 40.0;
  main.observatory.longitude = 105.0;
  main.observatory.lonHemisphere = 1;  // west
  double ra = 0, dec = 0;
  ASSERT_TRUE(p.viewer->GetCenterSky(ra, dec));
  ASSERT_FALSE(ra == 0 && dec == 0);

  EXPECT_EQ(p.program.window.LocationFavorites(), nullptr);
  ChooseMenuItem(*p.viewer, "&View", "Add to Favorites");
  CLocationFavoritesDlg* favorites = p.program.window.LocationFavorites();
  ASSERT_NE(favorites, nullptr);
  ChooseMenuItem(*p.viewer, "&View", "Add to Favorites");
  ASSERT_EQ(Column(*favorites, 1), (std::vector<std::string>{"Fav0001", "Fav0002"}));
  EXPECT_EQ(Column(*favorites, 0), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(favorites->List().GetItemText(0, 2), FavoriteRaText(ra));
  EXPECT_EQ(favorites->List().GetItemText(0, 3), FavoriteDecText(dec));
  // The altitude at the western site, as the engine gives it for now (a second apart at most).
  std::vector<LocationFavorite> expected = favorites->Favorites();
  RefreshFavoriteAltAz(expected, std::time(nullptr), FavoriteSite{40.0, -105.0});
  EXPECT_NEAR(std::stod(favorites->List().GetItemText(0, 4)), expected[0].altitude, 0.02);
  EXPECT_NEAR(std::stod(favorites->List().GetItemText(0, 5)), expected[0].azimuth, 0.05);

  // Choosing one shows its place and centres the viewer on it; Delete and Update Name follow
  // the selection.
  EXPECT_FALSE(favorites->GetDlgItem(CLocationFavoritesDlg::kDelete)->IsWindowEnabled());
  p.viewer->CenterOnPixel(5, 5);
  Select(*favorites, {1});
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return favorites->GetDlgItem(CLocationFavoritesDlg::kDelete)->IsWindowEnabled(); },
      60000));
  EXPECT_EQ(favorites->GetDlgItemText(CLocationFavoritesDlg::kCoordinates),
            "[" + FavoriteRaText(ra) + "] [" + FavoriteDecText(dec) + "]");
  double shownRa = 0, shownDec = 0;
  ASSERT_TRUE(p.viewer->GetCenterSky(shownRa, shownDec));
  EXPECT_NEAR(shownRa, ra, 0.01);
  EXPECT_NEAR(shownDec, dec, 0.01);

  // Both renamed at once; the first deleted; the next added is numbered by the count again.
  Select(*favorites, {0, 1});
  favorites->SetDlgItemText(CLocationFavoritesDlg::kName, "Comet field");
  PressButton(*favorites, "Update Name");
  EXPECT_EQ(Column(*favorites, 1), (std::vector<std::string>{"Comet field", "Comet field"}));
  EXPECT_EQ(favorites->GetDlgItemText(CLocationFavoritesDlg::kName), "");
  Select(*favorites, {0});
  PressButton(*favorites, "Delete");
  ChooseMenuItem(*p.viewer, "&View", "Add to Favorites");
  EXPECT_EQ(Column(*favorites, 1), (std::vector<std::string>{"Comet field", "Fav0002"}));

  // Without a site the altitudes are 0 at the next refresh.
  main.activeObservatoryFlag = false;
  PressButton(*favorites, "Refresh");
  EXPECT_EQ(Column(*favorites, 4), (std::vector<std::string>{"0.00", "0.00"}));

  // A new window reads the list back from the file.
  ChooseMenuItem(*p.viewer, "&View", "View Favorites");
  CLocationFavoritesDlg* reopened = p.program.window.LocationFavorites();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(Column(*reopened, 1), (std::vector<std::string>{"Comet field", "Fav0002"}));
  EXPECT_EQ(Column(*reopened, 2), (std::vector<std::string>(2, FavoriteRaText(ra))));
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST(LocationFavoritesUiTest, TextsFitTheirControls) {
  varnu::test::ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(824);
}

}  // namespace
