#include "reports/obs_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "foundation/record_fields.h"

namespace {

CatalogStar Star(double ra, const char* id) {
  CatalogStar star;
  star.ra = ra;
  std::snprintf(star.id, sizeof star.id, "%s", id);
  return star;
}

TEST(ObsRecordTest, SetCompStarsCopiesTheGivenStarsInOrder) {
  const CatalogStar a = Star(10.0, "A"), b = Star(20.0, "B");
  const CatalogStar* given[] = {&b, &a};
  ObsRecord record;
  record.compStars.emplace(3);  // an old list is replaced, not extended
  record.SetCompStars(given);
  ASSERT_TRUE(record.compStars);
  ASSERT_EQ(record.compStars->size(), 2u);
  EXPECT_EQ(FieldText((*record.compStars)[0].id), "B");
  EXPECT_EQ((*record.compStars)[1].ra, 10.0);

  record.SetCompStars({});
  ASSERT_TRUE(record.compStars);  // an empty list, not none
  EXPECT_TRUE(record.compStars->empty());
  record.FreeCompStars();
  EXPECT_FALSE(record.compStars);
}

TEST(ObsRecordTest, CopyKeepsItsStarsWhenTheSourceIsReleased) {
  auto source = std::make_unique<ObsRecord>();
  const CatalogStar star = Star(42.5, "S1");
  const CatalogStar* given[] = {&star};
  source->SetCompStars(given);
  source->ra = 1.5;
  const ObsRecord copy = *source;
  source->FreeCompStars();
  source.reset();
  EXPECT_EQ(copy.ra, 1.5);
  ASSERT_TRUE(copy.compStars);
  ASSERT_EQ(copy.compStars->size(), 1u);
  EXPECT_EQ((*copy.compStars)[0].ra, 42.5);
}

TEST(ObsRecordTest, ListWordIsNeitherWrittenNorRead) {
  ObsRecordFields fields;
  fields.compStarsWord = 0x1122334455667788u;
  fields.known = 1;
  const ObsRecordBytes bytes = EncodeObsRecord(fields);
  EXPECT_EQ(GetField<std::uint64_t>(bytes, 472), 0u);
  EXPECT_EQ(bytes[468], 1);

  ObsRecordBytes stored = bytes;
  PutField(stored, 472, std::uint64_t{0xdeadbeef});
  EXPECT_EQ(DecodeObsRecord(stored).compStarsWord, 0u);
}

TEST(ObsRecordTest, TextFieldsStopAtTheirTerminatorOrEnd) {
  ObsRecordFields fields;
  SetFieldText(fields.trkSub, std::string(60, 'x'));
  EXPECT_EQ(FieldText(fields.trkSub), std::string(49, 'x'));  // cut, still terminated
  EXPECT_EQ(fields.trkSub[49], '\0');

  SetFieldText(fields.permID, "433");
  EXPECT_EQ(FieldText(fields.permID), "433");
  EXPECT_EQ(fields.permID[3], '\0');

  std::fill(std::begin(fields.provID), std::end(fields.provID), 'p');  // no terminator
  EXPECT_EQ(FieldText(fields.provID), std::string(50, 'p'));
}

TEST(ObsRecordTest, CatalogCodesAreTheCatalogIndexPlus100) {
  struct Case {
    int index;
    std::int16_t code;
  };
  for (const Case c : {Case{-1, -1}, {0, 100}, {3, 103}, {5, 105}, {6, -1}})
    EXPECT_EQ(ObsCatalogCode(c.index), c.code) << c.index;
}

}  // namespace
