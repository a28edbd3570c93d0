/*
 * Builds fixed-record lists byte by byte and checks what the migration makes of them. FixedList
 * lays out a valid two-entry file for a given version, and the tests then use it whole or
 * overwrite single fields to reach one particular case. Some tests call ParseFixedObservatoryList
 * on the bytes directly; those about files go through ObservatoryList::Load, so they also cover
 * which file is chosen. The layout table is written out separately from the decoder's offsets, so
 * a slip in either one shows up as a mismatch.
 */
#include "reports/observatory_migration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::PutText;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

// Where a version keeps the fields after the shared part; 0 for one it lacks.
struct VersionLayout {
  std::int32_t version;
  std::size_t entryBytes;
  // Zero can stand for an absent field because offset 0 belongs to the shared part. The decoder
  // marks absence with -1 instead.
  std::size_t includeRms, rms, includeUnc, unc, gain, readout, thermal, positionPrecision, id;
  bool trailingNextId;
};

// Ordered from oldest to newest. Other tests pick index 0 for a list without ids and index 4 for
// the newest layout, so a new row should not shift these.
constexpr VersionLayout kLayouts[] = {
    {0x1ffff, 1816, 0, 0, 0, 0, 0, 0, 0, 0, 0, false},
    {0x20000, 1840, 0, 0, 0, 0, 744, 752, 760, 800, 0, false},
    {0x20001, 1912, 736, 744, 0, 0, 816, 824, 832, 872, 876, false},
    {0x20002, 1912, 736, 744, 0, 0, 816, 824, 832, 872, 876, true},
    {0x20003, 1928, 736, 744, 752, 760, 832, 840, 848, 888, 892, true},
};

// One entry: every field the layout holds, with values unlike the defaults; id 0 = none stored.
void PutEntry(std::vector<unsigned char>& bytes, std::size_t at, const VersionLayout& layout,
              int index, std::int32_t id) {
  Put<std::int32_t>(bytes, at + 0, 3);
  PutText(bytes, at + 4, "f/4.5");
  // The index goes into the value so that the entries differ: 0.2 in the first and 1.2 in the
  // second. Reading the wrong entry then fails.
  Put<double>(bytes, at + 104, 0.2 + index);
  PutText(bytes, at + 112, "0.20-m f/4.5 astrograph");
  Put<double>(bytes, at + 216, 512.0);
  Put<std::int32_t>(bytes, at + 224, 1);
  Put<double>(bytes, at + 232, 33.25);
  Put<std::int32_t>(bytes, at + 240, 0);
  Put<double>(bytes, at + 248, 151.5);
  PutText(bytes, at + 256, "Site " + std::to_string(index));
  PutText(bytes, at + 356, index == 0 ? "E12" : "XXX");
  PutText(bytes, at + 456, "label \xC3\xA9" + std::to_string(index));
  Put<std::int32_t>(bytes, at + 712, 2);
  Put<double>(bytes, at + 720, -2.5);
  // Flags take a single byte, unlike the 32-bit integers around them.
  bytes[at + 728] = 1;
  Put<std::int32_t>(bytes, at + 732, 1);
  if (layout.includeRms) bytes[at + layout.includeRms] = 1;
  if (layout.rms) Put<double>(bytes, at + layout.rms, 0.25);
  if (layout.includeUnc) bytes[at + layout.includeUnc] = 1;
  if (layout.unc) Put<double>(bytes, at + layout.unc, 0.75);
  if (layout.gain) Put<double>(bytes, at + layout.gain, 1.6);
  if (layout.readout) Put<double>(bytes, at + layout.readout, 7.5);
  if (layout.thermal) Put<double>(bytes, at + layout.thermal, 0.05);
  if (layout.positionPrecision) Put<std::int32_t>(bytes, at + layout.positionPrecision, 1);
  if (layout.id) Put<std::int32_t>(bytes, at + layout.id, id);
}

// Two entries, the second active; the first has id 1200 where the version stores ids, the
// second none. The trailing next id, where there is one, is 1300.
std::vector<unsigned char> FixedList(const VersionLayout& layout) {
  // The vector starts out as zeros, which fill the gaps between fields and the rest of each text
  // field. The newest layout comes to 12 + 2 * 1928 + 4 = 3872 bytes.
  std::vector<unsigned char> bytes(12 + 2 * layout.entryBytes + (layout.trailingNextId ? 4 : 0));
  Put<std::int32_t>(bytes, 0, layout.version);
  // The active position counts from 0, so 1 means the second entry.
  Put<std::int32_t>(bytes, 4, 1);
  Put<std::int32_t>(bytes, 8, 2);
  PutEntry(bytes, 12, layout, 0, 1200);
  PutEntry(bytes, 12 + layout.entryBytes, layout, 1, 0);
  if (layout.trailingNextId) Put<std::int32_t>(bytes, 12 + 2 * layout.entryBytes, 1300);
  return bytes;
}

TEST(ObservatoryMigrationTest, EveryVersionMigrates) {
  for (const VersionLayout& layout : kLayouts) {
    SCOPED_TRACE(layout.version);
    ScopedDataDir data;
    WriteFileBytes(data.path() / "list_observatories_conf2.dat", FixedList(layout));
    ObservatoryList list;
    // The folder has no text list, so Load falls through to the migration.
    ASSERT_TRUE(list.Load());
    ASSERT_EQ(list.entries.size(), 2u);
    // Loading alone must not create the text list; that is left to Save.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "list_observatories.txt"));

    // Ids: the stored one, else handed out from the stored next id (1000 without one).
    const int firstNew = layout.trailingNextId ? 1300 : 1000;
    const int firstId = layout.id ? 1200 : firstNew;
    // Version 0x1ffff has no ids, so the entries get 1000 and 1001. Version 0x20001 stores 1200
    // but no next id, so the second gets 1000. Version 0x20003 gives 1200 and 1300. In each case
    // the next id ends one past the second entry's.
    const int secondId = layout.id ? firstNew : firstNew + 1;
    EXPECT_EQ(list.entries[0].uniqueId, firstId);
    EXPECT_EQ(list.entries[1].uniqueId, secondId);
    EXPECT_EQ(list.nextId, secondId + 1);
    // The active entry had no stored id in any layout, so this holds just when ids are handed out
    // before the active position is resolved.
    EXPECT_EQ(list.activeId, secondId);

    // The second entry is the one examined because its place depends on the entry size; a wrong
    // size would shift all its fields.
    const Observatory& o = list.entries[1];
    EXPECT_EQ(o.status, kObsStatusRoving);
    EXPECT_EQ(o.focalRatio, "f/4.5");
    EXPECT_DOUBLE_EQ(o.aperture, 1.2);
    EXPECT_EQ(o.telescopeDesign, "0.20-m f/4.5 astrograph");
    EXPECT_DOUBLE_EQ(o.height, 512.0);
    EXPECT_EQ(o.latHemisphere, 1);
    EXPECT_DOUBLE_EQ(o.latitude, 33.25);
    EXPECT_EQ(o.lonHemisphere, 0);
    EXPECT_DOUBLE_EQ(o.longitude, 151.5);
    EXPECT_EQ(o.name, "Site 1");
    EXPECT_EQ(o.mpcCode, "XXX");
    EXPECT_EQ(list.entries[0].mpcCode, "E12");
    EXPECT_EQ(o.label, u"label \u00E91");
    const CameraTiming& t = o.timing;
    EXPECT_EQ(t.timestampPrecision, 2);
    EXPECT_DOUBLE_EQ(t.dateObsOffset, -2.5);
    EXPECT_TRUE(t.enableDateObsOffset);
    EXPECT_EQ(t.dateObsReference, 1);
    EXPECT_EQ(t.includeRmsTime, layout.includeRms != 0);
    // Where the layout lacks a field, the expected value is the default, such as 1.0 for the gain
    // and 13.0 for the readout noise, and not a zero read from some other place.
    EXPECT_DOUBLE_EQ(t.rmsTime, layout.rms ? 0.25 : 0.0);
    EXPECT_EQ(t.includeUncTime, layout.includeUnc != 0);
    EXPECT_DOUBLE_EQ(t.uncTime, layout.unc ? 0.75 : 0.0);
    EXPECT_DOUBLE_EQ(t.cameraGain, layout.gain ? 1.6 : 1.0);
    EXPECT_DOUBLE_EQ(t.readoutNoise, layout.readout ? 7.5 : 13.0);
    EXPECT_DOUBLE_EQ(t.thermalNoise, layout.thermal ? 0.05 : 0.0);
    EXPECT_EQ(t.positionPrecision, layout.positionPrecision ? 1 : 0);
    // Fields no fixed-record list holds.
    EXPECT_EQ(t.magnitudePrecision, 0);
    EXPECT_EQ(t.cameraType, kCameraTypeCcd);
    EXPECT_FALSE(t.applyQFactor);
    EXPECT_DOUBLE_EQ(t.qFactor, 1.0);
    EXPECT_DOUBLE_EQ(t.bzero, 32768.0);
  }
}

// Each case spoils a valid file of 3872 bytes in one way. A count of 3 calls for 12 + 3 * 1928 + 4
// = 5800 bytes. Cutting 2 bytes leaves both entries whole but splits the next id, and that is
// refused too; cutting 100 reaches into the second entry.
TEST(ObservatoryMigrationTest, RefusedFixedLists) {
  const VersionLayout& newest = kLayouts[4];
  const struct {
    const char* name;
    std::int32_t version;
    std::int32_t count;
    std::size_t cut;  // bytes taken from the end
  } cases[] = {
      {"unknown version", 0x20004, 2, 0},
      {"count 0", 0x20003, 0, 0},
      {"count past the limit", 0x20003, 100000, 0},
      {"count larger than the file", 0x20003, 3, 0},
      {"file ends within the next id", 0x20003, 2, 2},
      {"file ends within an entry", 0x20003, 2, 100},
      {"negative count", 0x20003, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> bytes = FixedList(newest);
    Put<std::int32_t>(bytes, 0, c.version);
    Put<std::int32_t>(bytes, 8, c.count);
    bytes.resize(bytes.size() - c.cut);
    ObservatoryList list;
    // An entry is put in beforehand so that the empty list afterwards proves that a refusal clears
    // old content.
    list.entries.emplace_back();
    EXPECT_FALSE(ParseFixedObservatoryList(bytes, list));
    EXPECT_TRUE(list.entries.empty());
    EXPECT_EQ(list.activeId, -1);
  }
  ObservatoryList list;
  // Eight bytes hold a version and a position but no count, so the header itself is incomplete.
  EXPECT_FALSE(ParseFixedObservatoryList(std::vector<unsigned char>(8, 0), list));
}

TEST(ObservatoryMigrationTest, TextsInASingleByteCodePage) {
  std::vector<unsigned char> bytes = FixedList(kLayouts[4]);
  const std::size_t entry = 12;
  // The whole field is zeroed first so that nothing of the longer text before it can remain behind
  // the new one.
  std::fill_n(bytes.begin() + entry + 256, 100, 0);
  PutText(bytes, entry + 256, "K\xF6ln");  // o-umlaut in Latin-1
  std::fill_n(bytes.begin() + entry + 456, 100, 0);
  PutText(bytes, entry + 456, "Caf\xE9 \xB0");
  std::fill_n(bytes.begin() + entry + 112, 100, 0);
  // Fills 99 of the 100 bytes and leaves the last one zero. Each character needs two bytes in
  // UTF-8, so 49 of them, 98 bytes, fit under the limit of 99.
  PutText(bytes, entry + 112, std::string(99, '\xE9'));  // twice as long once converted
  ObservatoryList list;
  ASSERT_TRUE(ParseFixedObservatoryList(bytes, list));
  const Observatory& o = list.entries[0];
  EXPECT_EQ(o.name, "K\xC3\xB6ln");
  EXPECT_EQ(o.label, u"Caf\u00E9 \u00B0");
  std::string cut;
  for (int i = 0; i < 49; ++i) cut += "\xC3\xA9";
  EXPECT_EQ(o.telescopeDesign, cut);  // 99 bytes at the most, characters whole
}

TEST(ObservatoryMigrationTest, ActivePositionOutsideTheListNamesNone) {
  std::vector<unsigned char> bytes = FixedList(kLayouts[4]);
  // With two entries the valid positions are 0 and 1, so 2 is the first one outside. The list
  // still loads, just without an active entry.
  Put<std::int32_t>(bytes, 4, 2);
  ObservatoryList list;
  ASSERT_TRUE(ParseFixedObservatoryList(bytes, list));
  EXPECT_EQ(list.activeId, -1);
}

// The order of preference is the text list, then the conf2 file, then the conf file. The first
// entry's id tells which binary file was read: 1000 is handed out for the oldest layout, which
// stores none, and 1200 is stored in the newest.
TEST(ObservatoryMigrationTest, WhichFileIsRead) {
  const VersionLayout& v0 = kLayouts[0];
  const VersionLayout& v3 = kLayouts[4];
  {
    SCOPED_TRACE("only the predecessor");
    ScopedDataDir data;
    WriteFileBytes(data.path() / "list_observatories_conf.dat", FixedList(v0));
    ObservatoryList list;
    ASSERT_TRUE(list.Load());
    EXPECT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].uniqueId, 1000);
  }
  {
    SCOPED_TRACE("both: the newer one");
    ScopedDataDir data;
    WriteFileBytes(data.path() / "list_observatories_conf.dat", FixedList(v0));
    WriteFileBytes(data.path() / "list_observatories_conf2.dat", FixedList(v3));
    ObservatoryList list;
    ASSERT_TRUE(list.Load());
    EXPECT_EQ(list.entries[0].uniqueId, 1200);
  }
  {
    SCOPED_TRACE("a file shorter than its count");
    ScopedDataDir data;
    std::vector<unsigned char> bytes = FixedList(v3);
    // The count is at its limit and so passes the range check, but it calls for 192,798,088 bytes.
    // The file is refused on its size.
    Put<std::int32_t>(bytes, 8, kMaxFixedObservatoryCount);
    WriteFileBytes(data.path() / "list_observatories_conf2.dat", bytes);
    ObservatoryList list;
    EXPECT_FALSE(list.Load());
    EXPECT_TRUE(list.entries.empty());
  }
  {
    SCOPED_TRACE("the text list wins");
    ScopedDataDir data;
    WriteFileBytes(data.path() / "list_observatories_conf2.dat", FixedList(v3));
    // A valid text list with no entries, no byte order mark and plain line feeds. It loads as an
    // empty list, and the two entries in the binary file must not be brought back.
    const std::string text = "<version>131071</version>\n";
    WriteFileBytes(data.path() / "list_observatories.txt",
                   std::vector<unsigned char>(text.begin(), text.end()));
    ObservatoryList list;
    ASSERT_TRUE(list.Load());
    EXPECT_TRUE(list.entries.empty());
  }
}

}  // namespace
