#include "tools/location_favorites.h"

#include <gtest/gtest.h>

#include "foundation/horizon_coordinates.h"
#include "tests/test_support.h"

namespace {

TEST(LocationFavoritesTest, NamesRenamesAndDeletes) {
  std::vector<LocationFavorite> list;
  list.push_back(NewLocationFavorite(list.size(), 100, 10, 20));
  list.push_back(NewLocationFavorite(list.size(), 101, 30, 40));
  EXPECT_EQ(list[0].name, "Fav0001");
  EXPECT_EQ(list[1].name, "Fav0002");
  list[0].selected = true;
  DeleteSelectedFavorites(list);
  list.push_back(NewLocationFavorite(list.size(), 102, 50, 60));
  EXPECT_EQ(list.back().name, "Fav0002");
  for (auto& f : list) f.selected = true;
  RenameSelectedFavorites(list, std::string(100, 'n'));
  EXPECT_EQ(list[0].name, std::string(79, 'n'));
  EXPECT_EQ(list[1].name, list[0].name);
  EXPECT_EQ(FavoriteRaText(359.99999999), "00 00 00.00");
  EXPECT_EQ(FavoriteRaText(-15.0), "23 00 00.00");
  EXPECT_EQ(FavoriteDecText(-0.5), "-00 30 00.0");
  EXPECT_EQ(FavoriteDecText(10.99999999), "+11 00 00.0");
}

TEST(LocationFavoritesTest, FileKeepsEveryFieldAndIgnoresOtherVersions) {
  varnu::test::TempDir dir;
  const std::string path = (dir.path() / "location_favorites.dat").string();
  std::vector<LocationFavorite> list = {NewLocationFavorite(0, 1700000000, 123.5, -45.25)};
  list[0].altitude = 12.5;
  ASSERT_TRUE(SaveLocationFavorites(path, list));
  auto bytes = varnu::test::ReadFileBytes(path);
  ASSERT_EQ(bytes.size(), 8u + 184);
  EXPECT_EQ(varnu::test::Get<std::int64_t>(bytes, 8), 1700000000);
  EXPECT_EQ(varnu::test::Get<double>(bytes, 8 + 104), 123.5);
  const auto back = LoadLocationFavorites(path);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].name, "Fav0001");
  EXPECT_EQ(back[0].dec, -45.25);
  EXPECT_EQ(back[0].altitude, 12.5);
  varnu::test::Put<std::int32_t>(bytes, 4, 5);  // more than the file holds
  varnu::test::WriteFileBytes(path, bytes);
  EXPECT_EQ(LoadLocationFavorites(path).size(), 1u);
  varnu::test::Put<std::int32_t>(bytes, 0, 0x1ffff);
  varnu::test::WriteFileBytes(path, bytes);
  EXPECT_TRUE(LoadLocationFavorites(path).empty());
}

TEST(LocationFavoritesTest, AltitudeAndAzimuthOfTheSite) {
  std::vector<LocationFavorite> list = {NewLocationFavorite(0, 0, 83.6, 22.0),
                                        NewLocationFavorite(1, 0, 10.0, 90.0)};
  const std::int64_t now = 1710428966;  // 2024-03-14 15:09:26 UTC
  RefreshFavoriteAltAz(list, now, FavoriteSite{48.0, 11.0});
  const HorizonPosition p = ComputeAltAz(2024, 3, 14, 15, 9, 26, 83.6, 22.0, 48.0, 11.0);
  EXPECT_EQ(list[0].altitude, p.altitude);
  EXPECT_EQ(list[0].azimuth, p.azimuth);
  RefreshFavoriteAltAz(list, now, FavoriteSite{90.0, 0.0});  // at the pole the azimuth is 0
  EXPECT_EQ(list[1].azimuth, 0.0);
  RefreshFavoriteAltAz(list, now, std::nullopt);
  EXPECT_EQ(list[0].altitude, 0.0);
  EXPECT_EQ(list[0].azimuth, 0.0);
}

}  // namespace
