#include "tracker/reference_stars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/observation_test_field.h"

namespace {

using varnu::test::ObservationTestField;
using Field = ObservationTestField;

std::vector<std::string> Ids(const CatalogStarRefs& stars) {
  std::vector<std::string> ids;
  for (const CatalogStar* s : stars) ids.emplace_back(s->id);
  return ids;
}

CatalogStarRefs Select(Field& field, const SkyPosition& object, double radius = 900.0,
                       int xLimit = Field::width, int yLimit = Field::height) {
  return SelectReferenceStars(field.Render(), field.frame().solution, Field::width, Field::height,
                              xLimit, yLimit, field.catalog.usableStars, object.ra, object.dec,
                              radius);
}

TEST(ReferenceStarsTest, NearestFirstWithoutTheObjectOrTheFrameEdges) {
  Field field;
  const SkyPosition object = Field::Truth(200.5, 150.5);
  field.AddStar(260.5, 150.5, 14.0);                       // s0, 90"
  field.AddStar(200.5 + 0.3 / Field::scale, 150.5, 14.0);  // s1, the object itself
  field.AddStar(14.6, 150.5, 14.0);                        // s2, 14 px from the left
  field.AddStar(Field::width - 14.6, 150.5, 14.0);         // s3, 14 px from the right
  field.AddStar(200.5, Field::height - 14.6, 14.0);        // s4, 14 px from the top
  field.AddStar(230.5, 150.5, 14.0);                       // s5, 45"
  field.AddStar(200.5, 15.5, 14.0);                        // s6, 15 px in: kept
  const CatalogStarRefs chosen = Select(field, object);
  EXPECT_EQ(Ids(chosen), (std::vector<std::string>{"s5", "s0", "s6"}));
  ASSERT_EQ(chosen.size(), 3u);
  EXPECT_NEAR(chosen[0]->measured[kMeasuredDistance], 45.0, 0.1);
  EXPECT_NEAR(chosen[0]->measured[kMeasuredCentroidX], 230.5, 0.1);
  EXPECT_NEAR(chosen[0]->measured[kMeasuredCentroidY], 150.5, 0.1);
  EXPECT_EQ(chosen[0]->pixelX, 230);
  EXPECT_EQ(chosen[0]->pixelY, 150);
}

TEST(ReferenceStarsTest, RadiusAndLimitsBoundTheChoice) {
  struct Case {
    const char* name;
    double radius;
    int xLimit;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {"all", 900.0, Field::width, {"s0", "s1"}},
      {"radius below the far star", 100.0, Field::width, {"s0"}},
      {"x limit left of the far star", 900.0, 300, {"s0"}},
  };
  for (const Case& c : cases) {
    Field field;
    field.AddStar(240.5, 150.5, 14.0);  // 60"
    field.AddStar(320.5, 150.5, 14.0);  // 180"
    EXPECT_EQ(Ids(Select(field, Field::Truth(200.5, 150.5), c.radius, c.xLimit)), c.ids) << c.name;
  }
}

}  // namespace
