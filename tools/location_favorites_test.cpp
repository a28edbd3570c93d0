/*
 * Checks the favourites from three sides: list editing and text formatting in memory, the exact
 * byte layout of the saved file, and the altitude and azimuth against astropy run in a Python
 * process. The file test edits saved bytes to imitate damaged or foreign files. The astropy
 * comparison skips itself when Python gives no output.
 */
#include "tools/location_favorites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "tests/python_oracle.h"
#include "tests/test_support.h"

namespace {

// Covers numbering after a deletion, the name cut and the rounding carries of the two text
// functions.
TEST(LocationFavoritesTest, NamesRenamesAndDeletes) {
  std::vector<LocationFavorite> list;
  list.push_back(NewLocationFavorite(list.size(), 100, 10, 20));
  list.push_back(NewLocationFavorite(list.size(), 101, 30, 40));
  EXPECT_EQ(list[0].name, "Fav0001");
  EXPECT_EQ(list[1].name, "Fav0002");
  list[0].selected = true;
  DeleteSelectedFavorites(list);
  // One entry is left after the deletion, so the new one is numbered 2 and shares its name with
  // the survivor.
  list.push_back(NewLocationFavorite(list.size(), 102, 50, 60));
  EXPECT_EQ(list.back().name, "Fav0002");
  for (auto& f : list) f.selected = true;
  RenameSelectedFavorites(list, std::string(100, 'n'));
  EXPECT_EQ(list[0].name, std::string(79, 'n'));
  EXPECT_EQ(list[1].name, list[0].name);
  // Just under a full turn must carry through seconds, minutes and hours and wrap to zero instead
  // of showing 24 hours.
  EXPECT_EQ(FavoriteRaText(359.99999999), "00 00 00.00");
  EXPECT_EQ(FavoriteRaText(-15.0), "23 00 00.00");
  // With zero whole degrees the minus sign has to come from the value, not from the degrees.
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
  // 8 bytes of version and count, then one record.
  ASSERT_EQ(bytes.size(), 8u + 184);
  EXPECT_EQ(varnu::test::Get<std::int64_t>(bytes, 8), 1700000000);
  // Right ascension follows the time (8), the name (80), altitude (8) and azimuth (8), which puts
  // it 104 bytes into the record.
  EXPECT_EQ(varnu::test::Get<double>(bytes, 8 + 104), 123.5);
  const auto back = LoadLocationFavorites(path);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].name, "Fav0001");
  EXPECT_EQ(back[0].dec, -45.25);
  EXPECT_EQ(back[0].altitude, 12.5);
  // Offset 4 is the count; claiming five entries must still yield the one present.
  varnu::test::Put<std::int32_t>(bytes, 4, 5);  // more than the file holds
  varnu::test::WriteFileBytes(path, bytes);
  EXPECT_EQ(LoadLocationFavorites(path).size(), 1u);
  // Offset 0 is the version word, here one below the accepted 0x20000.
  varnu::test::Put<std::int32_t>(bytes, 0, 0x1ffff);
  varnu::test::WriteFileBytes(path, bytes);
  EXPECT_TRUE(LoadLocationFavorites(path).empty());
}

// astropy's ICRS to AltAz without refraction: the place of date seen from the site.
constexpr const char* kAltAzScript = R"(
import sys, warnings
warnings.simplefilter('ignore')
from astropy.utils import iers
iers.conf.auto_download = False
iers.conf.iers_degraded_accuracy = 'ignore'
from astropy.coordinates import SkyCoord, EarthLocation, AltAz
from astropy.time import Time
import astropy.units as u
t = Time(float(sys.argv[1]), format='unix', scale='utc')
site = EarthLocation.from_geodetic(float(sys.argv[3]) * u.deg, float(sys.argv[2]) * u.deg, 0 * u.m)
values = list(map(float, sys.argv[4:]))
for ra, dec in zip(values[::2], values[1::2]):
    a = SkyCoord(ra * u.deg, dec * u.deg).transform_to(AltAz(obstime=t, location=site))
    print(a.alt.deg, a.az.deg)
)";

TEST(LocationFavoritesTest, AltitudeAndAzimuthOfTheSiteAgreeWithAstropy) {
  // Includes a place beside the RA wrap at 359.9 and one half a degree from the celestial pole,
  // where precession changes the right ascension strongly.
  const double places[][2] = {{83.6, 22.0},  {10.0, 20.0},   {359.9, -45.0},
                              {200.0, 89.5}, {120.0, -70.0}, {300.0, 5.0}};
  std::vector<LocationFavorite> list;
  for (const auto& p : places) list.push_back(NewLocationFavorite(list.size(), 0, p[0], p[1]));
  const std::int64_t now = 1792101600;  // 2026-10-15 22:00 UTC
  // One site in each hemisphere and on each side of Greenwich, so a sign error in latitude or
  // longitude shows up.
  for (const FavoriteSite site : {FavoriteSite{48.0, 11.0}, FavoriteSite{-30.24, -70.74}}) {
    RefreshFavoriteAltAz(list, now, site);
    std::vector<std::string> args = {std::to_string(now), std::to_string(site.latitude),
                                     std::to_string(site.longitude)};
    for (const auto& p : places) {
      args.push_back(std::to_string(p[0]));
      args.push_back(std::to_string(p[1]));
    }
    const auto out = varnu::test::PythonOutput("import astropy.coordinates", kAltAzScript, args);
    // Skipping returns from the test, so the pole and no-site checks at the end do not run either.
    if (!out) GTEST_SKIP() << "python3 with astropy is not installed";
    std::istringstream in(*out);
    for (const LocationFavorite& f : list) {
      double altitude = 0, azimuth = 0;
      ASSERT_TRUE(in >> altitude >> azimuth) << *out;
      const double cosAlt = std::cos(altitude * std::numbers::pi / 180);
      EXPECT_NEAR(f.altitude, altitude, 0.01) << f.ra << " " << f.dec << " at " << site.latitude;
      // The remainder folds a difference such as 359.99 to -0.01, and the cosine shrinks azimuth
      // error to true angle on the sky, since azimuth is ill-defined near the zenith.
      EXPECT_NEAR(std::remainder(f.azimuth - azimuth, 360.0) * cosAlt, 0.0, 0.01)
          << f.ra << " " << f.dec << " at " << site.latitude;
    }
  }
  RefreshFavoriteAltAz(list, now, FavoriteSite{90.0, 0.0});  // at the pole the azimuth is 0
  EXPECT_EQ(list[1].azimuth, 0.0);
  // The list still holds values from the previous refresh, so this shows that a missing site
  // clears them.
  RefreshFavoriteAltAz(list, now, std::nullopt);
  EXPECT_EQ(list[0].altitude, 0.0);
  EXPECT_EQ(list[0].azimuth, 0.0);
}

}  // namespace
