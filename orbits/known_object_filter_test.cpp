#include "orbits/known_object_filter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "foundation/obs_data_path.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

OrbitRecord Moving(double pa, int kind = kElementsMpcorb) {
  OrbitRecord r;
  r.elementType = kind;
  r.computedAngle = pa;
  r.computedMagnitude = 18.0;
  r.computedSpeed = 1.0;
  r.computedDistance = 1.5;
  return r;
}

TEST(KnownObjectFilter, RangesAndTheCometException) {
  KnownObjectFilter through0;
  through0.positionAngleOn = 1;
  through0.positionAngleFrom = 350;
  through0.positionAngleTo = 10;
  KnownObjectFilter plain = through0;
  plain.positionAngleFrom = 90;
  plain.positionAngleTo = 200;
  KnownObjectFilter bright;
  bright.magnitudeOn = 1;
  bright.magnitudeFrom = 10;
  bright.magnitudeTo = 15;
  KnownObjectFilter brightButComets = bright;
  brightButComets.excludeComets = 1;
  const struct {
    const KnownObjectFilter& filter;
    OrbitRecord record;
    bool hidden;
  } cases[] = {
      {through0, Moving(355), false},
      {through0, Moving(5), false},
      {through0, Moving(180), true},
      {through0, Moving(350), false},
      {plain, Moving(180), false},
      {plain, Moving(355), true},
      {bright, Moving(0), true},
      {bright, Moving(0, kElementsComet), true},
      {brightButComets, Moving(0, kElementsComet), false},
      {KnownObjectFilter{}, Moving(180), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsFilteredOut(c.filter, c.record), c.hidden)
        << c.record.computedAngle << " kind " << c.record.elementType;
}

TEST(KnownObjectFilter, OlderFileHasNoCometByte) {
  ScopedDataDir data;
  std::vector<unsigned char> bytes(4 + 72, 0);
  Put(bytes, 0, kKnownObjectFilterOldVersion);
  bytes[4 + 3] = 1;
  bytes[4 + 4] = 1;  // in the older record the comet byte does not exist
  Put(bytes, 4 + 56, 350.0);
  Put(bytes, 4 + 64, 10.0);
  WriteFileBytes(data.path() / kKnownObjectFilterFile, bytes);
  KnownObjectFilter f;
  ASSERT_TRUE(LoadKnownObjectFilter(f));
  EXPECT_EQ(f.positionAngleOn, 1);
  EXPECT_EQ(f.excludeComets, 0);
  EXPECT_EQ(f.positionAngleFrom, 350.0);
  EXPECT_EQ(f.positionAngleTo, 10.0);

  Put(bytes, 0, 0x20001);
  WriteFileBytes(data.path() / kKnownObjectFilterFile, bytes);
  f.speedOn = 1;
  EXPECT_FALSE(LoadKnownObjectFilter(f));
  EXPECT_EQ(f.speedOn, 0);
}

TEST(KnownObjectFilter, ObservatoryCopyFallsBackToTheSharedFile) {
  ScopedDataDir data;
  KnownObjectFilter shared;
  shared.speedOn = 1;
  shared.speedTo = 3.0;
  ASSERT_TRUE(SaveKnownObjectFilter(false, shared));
  WriteObsFlag(kKnownObjectFilterFile, 1);
  KnownObjectFilter f;
  ASSERT_TRUE(LoadKnownObjectFilter(f));
  EXPECT_EQ(f.speedTo, 3.0);

  KnownObjectFilter own = shared;
  own.speedTo = 7.0;
  ASSERT_TRUE(SaveKnownObjectFilter(true, own));
  ASSERT_TRUE(LoadKnownObjectFilter(f));
  EXPECT_EQ(f.speedTo, 7.0);
  EXPECT_TRUE(std::filesystem::exists(GetObsDataPath(kKnownObjectFilterFile, false)));
}

}  // namespace
