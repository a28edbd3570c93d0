/*
 * Checks the known-object pass from the name rule to the threaded result. Tables cover the
 * old-comet rule and the search radii, a hand-made list covers the selection and its order, and
 * the elements of Ceres feed the position pass. That pass is run both with a set cancel flag and
 * without one. The threaded test computes each record again by itself with AstrometricPlace and
 * MotionRateAndPA and expects exactly equal values.
 */
#include "orbits/two_body_positions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/positional_astronomy.h"
#include "foundation/time_conversions.h"
#include "orbits/mpcorb_line.h"

namespace {

// (1) Ceres in the MPCORB.DAT columns, epoch 2023-09-13.
const char* const kCeres =
    "00001    3.34  0.15 K239D  60.07966   73.42179   80.25496   10.58688  0.0789126  0.21429641   "
    "2.7656218  0 E2023-Q71  7330 123 1801-2023 0.65 M-v 30k MPCLINUX   0000      (1) Ceres      "
    "           20230913";

// Fills in the place by hand, so that the selection can be tested without computing an orbit. The
// default eccentricity of 0.1 keeps a record clear of the e > 0.9 rule, which admits an object at
// any distance.
OrbitRecord Placed(const char* name, int kind, double ra, double dec, bool valid = true,
                   double e = 0.1) {
  OrbitRecord r;
  r.name = name;
  r.elementType = kind;
  r.computedRa = ra;
  r.computedDec = dec;
  r.positionValid = valid;
  r.eccentricity = e;
  return r;
}

// The year limit falls between P/2010 A2 and C/2011 L4. A negative year, as in C/-146 P1, counts
// as old, and so does a prefix with no year behind it. X/2005 L3, 2005 LC and the lone C lack a
// matching prefix, so an early year does not make them old.
TEST(TwoBodyPositionsTest, OldCometDesignationsAreNeverCandidates) {
  const struct {
    const char* name;
    bool ancient;
  } cases[] = {{"C/2005 L3", true},  {"P/2010 A2", true},  {"D/1993 F2", true},
               {"C/-146 P1", true},  {"C/ ", true},        {"C/2011 L4", false},
               {"C/2023 A3", false}, {"X/2005 L3", false}, {"2005 LC", false},
               {"C", false}};
  for (const auto& c : cases) EXPECT_EQ(IsAncientCometName(c.name), c.ancient) << c.name;
}

// A diagonal of 60 arcminutes is 1 degree. The expected radii agree with half of it plus the
// margin for asteroids, 0.5 + 1.5 = 2.0, and plus 20 or 60 degrees for comets. Without a diagonal
// neither the margin nor the larger window changes the 30 degrees.
TEST(TwoBodyPositionsTest, SearchRadiiFromTheFieldDiagonal) {
  const struct {
    std::optional<double> diagonal;
    bool larger;
    double asteroid, comet;
  } cases[] = {{std::nullopt, false, 30, 30},
               {std::nullopt, true, 30, 30},
               {60.0, false, 2.0, 20.5},
               {60.0, true, 2.0, 60.5}};
  for (const auto& c : cases) {
    const CandidateRadii r = CandidateSearchRadii(c.diagonal, 1.5, c.larger);
    EXPECT_DOUBLE_EQ(r.asteroid, c.asteroid);
    EXPECT_DOUBLE_EQ(r.comet, c.comet);
  }
}

TEST(TwoBodyPositionsTest, CandidatesByTheRulesInTheirOrder) {
  const std::vector<OrbitRecord> records = {
      Placed("C/2005 L3", kElementsComet, 100.0, 10.0),                // ancient, in the field
      Placed("C/2023 A3", kElementsComet, 280.0, -60.0, false, 0.95),  // e > 0.9: anywhere
      Placed("near", kElementsMpcorb, 101.0, 10.0),                    // 1 degree
      Placed("no position", kElementsMpcorb, 100.0, 10.0, false),      //
      Placed("variant", kElementsVariant, 250.0, 40.0),                // no distance test
      Placed("far asteroid", kElementsMpcorb, 100.0, 13.0),            // 3 degrees
      Placed("comet at 15", kElementsComet, 100.0, 25.0),              // inside the comet radius
      Placed("custom near", kElementsCustom, 100.0, 11.5),             // 1.5 degrees
      Placed("far in RA", kElementsMpcorb, 110.0, 10.5),               // 9.9 degrees
      Placed("band edge", kElementsMpcorb, 100.0, 8.01),               // 1.99 degrees
  };
  const CandidateRadii radii = CandidateSearchRadii(60.0, 1.5, false);  // 2.0 and 20.5
  std::vector<std::string> names;
  // The pointers refer to elements of records, which must therefore outlive the result.
  for (const OrbitRecord* r : SelectCandidates(records, 100.0, 10.0, radii))
    names.push_back(r->name);
  // C/2023 A3 gets in with neither a valid position nor nearness, while the ancient comet stays
  // out although it sits on the field centre. "far in RA" has nearly the centre's declination, so
  // a test of declination alone would let it through. At 30 degrees it and "far asteroid" join the
  // six, which makes 8; the ancient comet and "no position" are still missing.
  EXPECT_EQ(names, (std::vector<std::string>{"C/2023 A3", "near", "variant", "comet at 15",
                                             "custom near", "band edge"}));
  // With an unknown field size both radii are 30 degrees.
  EXPECT_EQ(SelectCandidates(records, 100.0, 10.0, CandidateSearchRadii({}, 1.5, false)).size(),
            8u);
}

TEST(TwoBodyPositionsTest, PositionsAndTheirHourlyMotion) {
  std::optional<OrbitRecord> ceres = ParseMpcorbRecord(kCeres, kElementsMpcorb);
  ASSERT_TRUE(ceres);
  OrbitRecord neocp = *ceres;
  neocp.elementType = kElementsNeocp;  // no position for these
  std::vector<OrbitRecord> records = {*ceres, neocp, *ceres};
  // The fraction is there for the whole-second check below, which subtracts it again; 0.75 is
  // exact in binary, so nothing is lost.
  const double mid = static_cast<double>(MakeTime64Utc(2023, 10, 13, 0, 0, 0)) + 0.75;

  std::atomic<bool> cancel{true};
  ComputeTwoBodyPositions(records, mid, std::nullopt, &cancel);
  EXPECT_FALSE(records[0].positionValid);  // stopped before the first

  ComputeTwoBodyPositions(records, mid);
  ASSERT_TRUE(records[0].positionValid);
  // The record without a position lies between two good ones and must not keep the third from
  // being computed.
  EXPECT_FALSE(records[1].positionValid);
  EXPECT_EQ(records[2].computedRa, records[0].computedRa);
  // Ceres a month before its opposition: a few tenths of an arcsecond per minute.
  EXPECT_GT(records[0].computedSpeed, 0.05);
  EXPECT_LT(records[0].computedSpeed, 1.5);
  EXPECT_GE(records[0].computedAngle, 0.0);
  EXPECT_LT(records[0].computedAngle, 360.0);
  // The distance is still 0 after this pass.
  EXPECT_EQ(records[0].computedDistance, 0.0);

  // Whole seconds: the fraction of the mid time does not move the position.
  std::vector<OrbitRecord> whole = {*ceres};
  ComputeTwoBodyPositions(whole, mid - 0.75);
  EXPECT_EQ(whole[0].computedRa, records[0].computedRa);

  // A cancelled pass leaves no position of the earlier pass standing as if it were new.
  ComputeTwoBodyPositions(whole, mid + 86400.0, std::nullopt, &cancel);
  EXPECT_FALSE(whole[0].positionValid);
}

// Enough records for several shares of the threads, each computed as one record alone would
// be; a set cancel flag leaves every share untouched.
TEST(TwoBodyPositionsTest, TheThreadedPassGivesEachRecordItsOwnPosition) {
  std::optional<OrbitRecord> ceres = ParseMpcorbRecord(kCeres, kElementsMpcorb);
  ASSERT_TRUE(ceres);
  // An odd count cannot be divided evenly among 2, 4 or 8 threads, so unequal shares are covered
  // too.
  std::vector<OrbitRecord> records(20'011, *ceres);
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The anomaly repeats after 359 records and the node after 97. Both are prime, so a pair would
    // return only after 359 * 97 = 34823 records, more than there are here. A result stored in the
    // wrong record would therefore show.
    records[i].meanAnomaly = static_cast<double>(i % 359) + 0.5;
    records[i].ascendingNode = static_cast<double>(i % 97) * 3.7;
    // Records 7, 1007 and so on to 20007, 21 in all, spread those without a position over the
    // whole list.
    if (i % 1000 == 7) records[i].elementType = kElementsNeocp;
  }
  // A whole second, because the check hands mid to ObserverAt itself, without the cut that the
  // pass makes.
  const double mid = static_cast<double>(MakeTime64Utc(2023, 10, 13, 21, 30, 5));

  // The cancelled run gets a copy, so that the real pass below starts from fresh records.
  std::vector<OrbitRecord> cancelled = records;
  const std::atomic<bool> cancel{true};
  ComputeTwoBodyPositions(cancelled, mid, std::nullopt, &cancel);
  for (const OrbitRecord& r : cancelled) ASSERT_FALSE(r.positionValid);

  ComputeTwoBodyPositions(records, mid);
  const std::optional<ObserverInstant> a = ObserverAt(mid, std::nullopt);
  const std::optional<ObserverInstant> b = ObserverAt(mid + 3600.0, std::nullopt);
  ASSERT_TRUE(a && b);
  for (std::size_t i = 0; i < records.size(); ++i) {
    OrbitRecord alone = records[i];
    const std::optional<KnownObjectPlace> p = AstrometricPlace(alone, *a);
    // Both ways must agree on a missing position too; such a record has nothing further to
    // compare.
    ASSERT_EQ(records[i].positionValid, p.has_value()) << i;
    if (!p) continue;
    const std::optional<KnownObjectPlace> later = AstrometricPlace(alone, *b, false);
    ASSERT_TRUE(later) << i;
    const SkyMotion motion = MotionRateAndPA(p->ra, p->dec, later->ra, later->dec, 3600.0);
    // Exact comparison, without a tolerance: sharing the work among threads may not alter even the
    // last bit.
    ASSERT_EQ(records[i].computedRa, p->ra) << i;
    ASSERT_EQ(records[i].computedDec, p->dec) << i;
    ASSERT_EQ(records[i].computedMagnitude, p->magnitude) << i;
    ASSERT_EQ(records[i].computedSpeed, motion.rate) << i;
    ASSERT_EQ(records[i].computedAngle, motion.positionAngle) << i;
  }
}

}  // namespace
