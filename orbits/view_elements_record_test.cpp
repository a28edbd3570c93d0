// The heliocentric elements record: its file at the documented offsets, the form a fitted
// orbit gives, and which fields an ephemeris request carries.

#include "orbits/view_elements_record.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

using varnu::test::Put;

TEST(ViewElementsRecordTest, FileFieldsSitAtTheirOffsets) {
  varnu::test::ScopedDataDir data;
  std::vector<unsigned char> bytes(4 + kViewElementsBytes, 0);
  Put<std::int32_t>(bytes, 0, 0x1FFFF);
  Put(bytes, 4 + 0, 1.5);          // x
  Put(bytes, 4 + 40, -0.0125);     // vz
  Put(bytes, 4 + 48, 2460400.5);   // epoch
  Put(bytes, 4 + 56, 0.25);        // e
  Put(bytes, 4 + 88, 2.75);        // a
  Put(bytes, 4 + 96, 33.0);        // M
  Put(bytes, 4 + 128, 2460410.0);  // Tp
  Put<std::int32_t>(bytes, 4 + 136, 102);
  Put(bytes, 4 + 144, 2460390.5);  // state-vector epoch
  varnu::test::WriteFileBytes(data.path() / "settings_view_elements.dat", bytes);
  const ViewElementsRecord r = LoadViewElements();
  EXPECT_EQ(r.state[0], 1.5);
  EXPECT_EQ(r.state[5], -0.0125);
  EXPECT_EQ(r.epoch, 2460400.5);
  EXPECT_EQ(r.e, 0.25);
  EXPECT_EQ(r.a, 2.75);
  EXPECT_EQ(r.m, 33.0);
  EXPECT_EQ(r.tp, 2460410.0);
  EXPECT_EQ(r.type, kElementsStateVector);
  EXPECT_EQ(r.stateEpoch, 2460390.5);

  ASSERT_TRUE(SaveViewElements(r));
  EXPECT_EQ(varnu::test::ReadFileBytes(data.path() / "settings_view_elements.dat"), bytes);
}

TEST(ViewElementsRecordTest, AnotherVersionOrAShortFileGivesTheDefaults) {
  varnu::test::ScopedDataDir data;
  const auto path = data.path() / "settings_view_elements.dat";
  std::vector<unsigned char> bytes(4 + kViewElementsBytes, 0);
  Put<std::int32_t>(bytes, 0, 0x20000);
  Put(bytes, 4 + 56, 0.25);
  varnu::test::WriteFileBytes(path, bytes);
  EXPECT_EQ(LoadViewElements().e, 0.0);
  Put<std::int32_t>(bytes, 0, 0x1FFFF);
  bytes.resize(100);
  varnu::test::WriteFileBytes(path, bytes);
  EXPECT_EQ(LoadViewElements().e, 0.0);
  EXPECT_EQ(LoadViewElements().type, kElementsAsteroid);
}

TEST(ViewElementsRecordTest, AFittedOrbitGivesPerihelionOrMeanAnomalyElements) {
  OrbitSolution o;
  o.values[kElementM] = 12.5;
  o.values[kElementA] = 2.25;
  o.values[kElementQ] = 1.9;
  o.values[kElementE] = 0.15;
  o.perihelionJd = 2460410.0;
  o.stateEpochJd = 2460390.5;
  o.state[2] = 0.5;
  ViewElementsRecord r = ViewElementsFromOrbit(o);
  EXPECT_EQ(r.type, kElementsAsteroid);
  EXPECT_EQ(r.m, 12.5);
  EXPECT_EQ(r.a, 2.25);
  EXPECT_EQ(r.q, 1.9);
  EXPECT_EQ(r.tp, 2460410.0);
  EXPECT_EQ(r.state[2], 0.5);
  EXPECT_EQ(r.stateEpoch, 2460390.5);
  for (const auto& [m, a] : {std::pair{0.0, 2.25}, std::pair{12.5, -3.0}}) {
    o.values[kElementM] = m;
    o.values[kElementA] = a;
    r = ViewElementsFromOrbit(o);
    EXPECT_EQ(r.type, kElementsPerihelion);
    EXPECT_EQ(r.m, 0.0);
    EXPECT_EQ(r.a, 0.0);
  }
}

TEST(ViewElementsRecordTest, TheFormDecidesWhichFieldsReachTheRequest) {
  ViewElementsRecord r;
  r.state = {1, 2, 3, 4, 5, 6};
  r.epoch = 2460400.5;
  r.e = 0.2;
  r.i = 10.0;
  r.argPeri = 20.0;
  r.node = 30.0;
  r.a = 2.5;
  r.m = 40.0;
  r.h = 17.0;
  r.g = 0.15;
  r.q = 2.0;
  r.tp = 2460410.0;
  r.stateEpoch = 2460390.5;

  r.type = kElementsAsteroid;
  OrbitSolution o = EphemerisOrbitOf(r);
  EXPECT_EQ(o.name, "CustomElements");
  EXPECT_EQ(o.epochJd, 2460400.5);
  EXPECT_EQ(o.values[kElementM], 40.0);
  EXPECT_EQ(o.values[kElementA], 2.5);
  EXPECT_EQ(o.values[kElementNode], 30.0);
  EXPECT_EQ(o.values[kElementQ], 0.0);
  EXPECT_EQ(o.perihelionJd, 0.0);
  EXPECT_EQ(o.h, 17.0);

  r.type = kElementsPerihelion;
  o = EphemerisOrbitOf(r);
  EXPECT_EQ(o.values[kElementQ], 2.0);
  EXPECT_EQ(o.perihelionJd, 2460410.0);
  EXPECT_EQ(o.values[kElementM], 0.0);
  EXPECT_EQ(o.values[kElementA], 0.0);
  EXPECT_EQ(o.values[kElementI], 10.0);
  EXPECT_EQ(o.h, 0.0);
  EXPECT_EQ(o.g, 0.0);

  r.type = kElementsStateVector;
  o = EphemerisOrbitOf(r);
  EXPECT_EQ(o.stateEpochJd, 2460390.5);
  EXPECT_EQ(o.state, (std::array<double, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(o.perihelionJd, 2460410.0);
  EXPECT_EQ(o.values[kElementE], 0.0);
  EXPECT_EQ(o.g, 0.15);
}

}  // namespace
