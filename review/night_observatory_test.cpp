#include "review/night_observatory.h"

#include <gtest/gtest.h>

#include "reports/observatory_list.h"
#include "tests/test_support.h"

namespace {

using review::DatasetEntry;
using review::NightSite;

Observatory Site(int id, const char* code, double longitude, int west, double latitude) {
  Observatory o;
  SetDefaultObservatory(o);
  o.uniqueId = id;
  o.mpcCode = code;
  o.longitude = longitude;
  o.lonHemisphere = west;
  o.latitude = latitude;
  o.latHemisphere = 0;
  o.height = 500.0;
  return o;
}

DatasetEntry Night(int id, std::optional<NightSite> site) {
  DatasetEntry e;
  e.observatoryKnown = true;
  e.observatoryId = id;
  if (site) {
    e.site.code = site->code;
    e.site.eastLongitude = site->eastLongitude;
    e.site.northLatitude = site->northLatitude;
    e.site.height = site->height;
  }
  return e;
}

// This list: 1000 is C51 at 8.5 E, 1003 is G96 at 60 E, 1004 is G96 at 110 W.
TEST(NightObservatoryTest, ANightGoesUnderTheEntryAtItsOwnSite) {
  varnu::test::ScopedDataDir data;
  ObservatoryList list;
  list.entries = {Site(1000, "C51", 8.5, 0, 47.3), Site(1003, "G96", 60.0, 0, 40.0),
                  Site(1004, "G96", 110.0, 1, 40.0)};
  list.activeId = 1000;
  list.nextId = 1005;
  list.Save();
  const struct {
    const char* name;
    DatasetEntry night;
    int want;
  } cases[] = {
      {"older file: the id alone", Night(1000, std::nullopt), 1000},
      {"older file, id not listed", Night(1077, std::nullopt), 1077},
      {"site of its id", Night(1000, NightSite{"C51", 8.5, 47.3, 500.0}), 1000},
      {"id means another site here", Night(1000, NightSite{"G96", 60.0, 40.0, 500.0}), 1003},
      {"west as negative east", Night(1000, NightSite{"G96", -110.0, 40.0, 500.0}), 1004},
      {"west as east past 180", Night(1003, NightSite{"G96", 250.0, 40.0, 500.0}), 1004},
      {"same place, other code", Night(1000, NightSite{"Z99", 8.5, 47.3, 500.0}), 0},
      {"other height", Night(1003, NightSite{"G96", 60.0, 40.0, 520.0}), 0},
      {"nowhere in the list", Night(1000, NightSite{"G96", 61.0, 40.0, 500.0}), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(review::LocalObservatoryId(c.night), c.want);
  }
}

}  // namespace
