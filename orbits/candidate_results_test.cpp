#include "orbits/candidate_results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/printf_text.h"

namespace {

OrbitRecord Object(const std::string& packed, const std::string& name, double ra) {
  OrbitRecord r;
  r.packedDesignation = packed;
  r.name = name;
  r.computedRa = ra;
  return r;
}

OrbitExchangeRecord Answer(const OrbitRecord& object, double ra) {
  OrbitExchangeRecord a = OrbitRecordToExchangeRecord(object);
  a.ra = ra;
  return a;
}

TEST(CandidateResultsTest, EachCandidateTakesItsOwnAnswerOrKeepsItsTwoBodyPlace) {
  const OrbitRecord a = Object("K24A00A", "2024 AA", 1.0), b = Object("K24A00B", "2024 AB", 2.0);
  const OrbitRecord variant = Object("K24A00V", "2024 AV", 3.0);
  const OrbitRecord comet = Object("", "C/2024 G3 (ATLAS)", 4.0);
  const OrbitRecord other = Object("K24A00X", "2024 AX", 5.0);
  const OrbitRecord* candidates[] = {&a, &b, &variant, &variant, &comet};
  const std::vector<OrbitExchangeRecord> answers = {
      Answer(b, 20.0), Answer(other, 50.0),         Answer(variant, 30.0),
      Answer(a, 10.0), Answer(comet, std::nan("")),  // computed nowhere
  };
  const std::vector<CandidateResult> results = PreciseOverTwoBody(candidates, answers);
  const struct {
    const char* name;
    double ra;
    bool precise;
  } expected[] = {{"2024 AA", 10.0, true},
                  {"2024 AB", 20.0, true},
                  {"2024 AV", 30.0, true},
                  {"2024 AV", 3.0, false},
                  {"C/2024 G3 (ATLAS)", 4.0, false}};
  ASSERT_EQ(results.size(), std::size(expected));
  for (std::size_t k = 0; k < results.size(); ++k) {
    EXPECT_EQ(results[k].record.name, expected[k].name) << k;
    EXPECT_EQ(results[k].record.ra, expected[k].ra) << k;
    EXPECT_EQ(results[k].precise, expected[k].precise) << k;
  }
}

TEST(CandidateResultsTest, TheLogLineNamesTheFirstTwentyAndCountsTheRest) {
  std::vector<CandidateResult> results(30);
  for (std::size_t k = 0; k < results.size(); ++k) {
    results[k].record.packedDesignation = PrintfText("K24A%03zu", k);
    if (k != 3) results[k].record.name = PrintfText("Object %zu", k);
    results[k].precise = k < 5;
  }
  const std::string expected =
      "No precise position for 25 of 30 objects; at their two-body positions: Object 5, Object 6, "
      "Object 7, Object 8, Object 9, Object 10, Object 11, Object 12, Object 13, Object 14, "
      "Object 15, Object 16, Object 17, Object 18, Object 19, Object 20, Object 21, Object 22, "
      "Object 23, Object 24 and 5 more";
  EXPECT_EQ(TwoBodyOnlyLine(results), expected);

  results[4].precise = false;
  results[4].record.name += "   ";
  results.resize(6);
  EXPECT_EQ(TwoBodyOnlyLine(results),
            "No precise position for 2 of 6 objects; at their two-body positions: Object 4, "
            "Object 5");
  results[3].precise = false;
  EXPECT_EQ(TwoBodyOnlyLine(results),
            "No precise position for 3 of 6 objects; at their two-body positions: K24A003, "
            "Object 4, Object 5");
  for (CandidateResult& r : results) r.precise = true;
  EXPECT_EQ(TwoBodyOnlyLine(results), std::nullopt);
}

}  // namespace
