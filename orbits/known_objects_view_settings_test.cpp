/*
 * Checks the settings file byte by byte, then the texts, sort order and filter flags of the
 * records. Most cases start from one sample record made by Object and change only the fields under
 * test. The file test goes through the real save and load functions in a scoped data folder, so
 * that scope has to exist before the first save.
 */
#include "orbits/known_objects_view_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/test_support.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

// The values are picked to show rounding and cutting: pixelX 10.9 must print as 10, and the
// declination has a fraction that rounds in its last digit.
OrbitRecord Object(double pa, double magnitude = 18.0, double distance = 1.25) {
  OrbitRecord r;
  r.elementType = kElementsMpcorb;
  r.numberText = "(433)";
  r.name = "Eros";
  r.computedSpeed = 0.5;
  r.computedAngle = pa;
  r.computedMagnitude = magnitude;
  r.computedDistance = distance;
  r.computedRa = 187.5;
  r.computedDec = -12.3456;
  r.pixelX = 10.9;
  r.pixelY = 20.2;
  return r;
}

TEST(KnownObjectsViewSettings, FileHoldsTheVersionAndTheWholeRecord) {
  ScopedDataDir data;
  KnownObjectsViewSettings defaults;
  const std::vector<unsigned char> bytes = EncodeKnownObjectsViewFile(defaults);
  ASSERT_EQ(bytes.size(), 52u);
  // These 17 bytes are the version word with its low byte first, ten one-byte switches, two
  // padding bytes and the low byte of labelOffset, which lies at 4 + 12 = 16.
  EXPECT_EQ(
      std::vector<unsigned char>(bytes.begin(), bytes.begin() + 17),
      (std::vector<unsigned char>{0xff, 0xff, 0x01, 0x00, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 5}));

  KnownObjectsViewSettings changed;
  changed.magnitude = 1;
  changed.labelOffset = 240;
  changed.plainPaSort = 1;
  changed.stackOptions = 1;
  ASSERT_TRUE(SaveKnownObjectsViewSettings(changed));
  EXPECT_EQ(ReadFileBytes(data.str() + kKnownObjectsViewFile).size(), 52u);
  KnownObjectsViewSettings read;
  ASSERT_TRUE(LoadKnownObjectsViewSettings(read));
  // Compares the padding and reserved bytes as well, since the whole struct is stored.
  EXPECT_EQ(std::memcmp(&read, &changed, sizeof read), 0);

  std::vector<unsigned char> foreign = EncodeKnownObjectsViewFile(changed);
  // One changed byte of the version word is enough for a refusal. The file still holds a
  // labelOffset of 240, so reading 5 afterwards proves that nothing was copied.
  foreign[0] = 0;
  WriteFileBytes(data.str() + kKnownObjectsViewFile, foreign);
  KnownObjectsViewSettings kept;
  EXPECT_FALSE(LoadKnownObjectsViewSettings(kept));
  EXPECT_EQ(kept.labelOffset, 5u);
}

TEST(KnownObjectsViewSettings, SkyTexts) {
  // Covers a negative angle, a value that rounds up to a full turn and must wrap to 0, and one
  // with hundredths.
  const struct {
    double ra;
    const char* text;
  } ras[] = {{0.0, "00 00 00.00"},
             {-15.0, "23 00 00.00"},
             {187.5, "12 30 00.00"},
             {359.99999, "00 00 00.00"},
             {10.123456, "00 40 29.63"}};
  for (const auto& c : ras) EXPECT_EQ(KnownObjectRaText(c.ra), c.text) << c.ra;
  const struct {
    double dec;
    const char* text;
  } decs[] = {{12.3456, "+12 20 44.2"},
              {-0.5, "-00 30 00.0"},
              {0.0, "+00 00 00.0"},
              {-89.99999, "-90 00 00.0"}};
  for (const auto& c : decs) EXPECT_EQ(KnownObjectDecText(c.dec), c.text) << c.dec;
}

TEST(KnownObjectsViewSettings, RowsOfTheListAndOfBothCsvFiles) {
  const OrbitRecord r = Object(90.126);
  EXPECT_EQ(KnownObjectRowTexts(r, 3), (std::array<std::string, kKnownListColumns>{
                                           "3", "0.500000", "90.13", "18.0", "1.250", "(433)",
                                           "Eros", "10", "20", "12 30 00.00", "-12 20 44.2"}));
  EXPECT_EQ(KnownObjectRequestedCsvRow(r, 3),
            "3,0.500000,90.13,18.0,1.250,(433),Eros,10,20,12 30 00.00,-12 20 44.2\r\n");
  EXPECT_EQ(KnownObjectExportCsvRow(r),
            "0.500000,90.13,18.0,1.250,\"(433)\",\"Eros\",10,20,12 30 00.00,-12 20 44.2\r\n");

  // 999 is above the limit of 100 and the distance is 0, so both count as absent: dashes in the
  // list and the requested CSV, empty fields in the export.
  const OrbitRecord none = Object(90.126, 999.0, 0.0);
  const auto cells = KnownObjectRowTexts(none, 1);
  EXPECT_EQ(cells[3], "---");
  EXPECT_EQ(cells[4], "---");
  EXPECT_EQ(KnownObjectRequestedCsvRow(none, 1),
            "1,0.500000,90.13,---,---,(433),Eros,10,20,12 30 00.00,-12 20 44.2\r\n");
  EXPECT_EQ(KnownObjectExportCsvRow(none),
            "0.500000,90.13,,,\"(433)\",\"Eros\",10,20,12 30 00.00,-12 20 44.2\r\n");
}

TEST(KnownObjectsViewSettings, PositionAngleOrder) {
  std::vector<OrbitRecord> records = {Object(90), Object(10), Object(350)};
  auto sorted = [&records](bool plain) {
    std::vector<const OrbitRecord*> order;
    for (const OrbitRecord& r : records) order.push_back(&r);
    // The sort has to be stable, because 10 and 350 tie when sorted by distance from 0 and their
    // order in the input then decides.
    std::stable_sort(order.begin(), order.end(),
                     [plain](const OrbitRecord* a, const OrbitRecord* b) {
                       return CompareKnownObjects(a, b, 2, plain) < 0;
                     });
    std::vector<double> pas;
    for (const OrbitRecord* r : order) pas.push_back(r->computedAngle);
    return pas;
  };
  // The distances from 0 are 90, 10 and 10 in input order, so 90 moves to the end.
  EXPECT_EQ(sorted(false), (std::vector<double>{10, 350, 90}));
  EXPECT_EQ(CompareKnownObjects(&records[1], &records[2], 2, false), 0);
  EXPECT_EQ(sorted(true), (std::vector<double>{10, 90, 350}));
}

TEST(KnownObjectsViewSettings, ColumnOrder) {
  OrbitRecord a = Object(10), b = Object(10);
  // With the flag left in, a would be far larger than 7; masked, it is 2 and sorts first.
  a.displayFlags = 2 | kKnownToggled;
  b.displayFlags = 7;
  b.computedSpeed = 0.25;
  // As a signed char this byte would be negative and sort before "(433)".
  b.numberText = "\xe9";  // above every ASCII byte
  b.name = "Ceres";
  b.computedMagnitude = 20;
  b.pixelX = 5;
  const struct {
    int column;
    int aAgainstB;
  } cases[] = {{0, -1}, {1, 1}, {3, -1}, {5, -1}, {6, 1}, {7, 1}, {8, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(CompareKnownObjects(&a, &b, c.column, false) > 0   ? 1
              : CompareKnownObjects(&a, &b, c.column, false) < 0 ? -1
                                                                 : 0,
              c.aAgainstB)
        << c.column;
  }
  EXPECT_LT(CompareKnownObjects(&a, nullptr, 1, false), 0);
  EXPECT_GT(CompareKnownObjects(nullptr, &a, 1, false), 0);
}

TEST(KnownObjectsViewSettings, FilterMarksOnlyItsOwnFlag) {
  std::vector<OrbitRecord> records = {Object(355), Object(5), Object(180)};
  records[2].displayFlags = kKnownToggled | 2;
  KnownObjectFilter filter;
  filter.positionAngleOn = 1;
  // The range from 350 to 10 runs through 0, so 355 and 5 lie inside and only 180 is marked.
  filter.positionAngleFrom = 350;
  filter.positionAngleTo = 10;
  MarkFilteredKnownObjects(records, &filter);
  EXPECT_EQ(records[0].displayFlags, 0u);
  EXPECT_EQ(records[1].displayFlags, 0u);
  EXPECT_EQ(records[2].displayFlags, kKnownFilteredOut | kKnownToggled | 2);
  // Without a filter the mark goes, while the toggle bit and index 2 must survive.
  MarkFilteredKnownObjects(records, nullptr);
  EXPECT_EQ(records[2].displayFlags, kKnownToggled | 2);
}

}  // namespace
