#include "reports/obs_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "astrometry/catalog_bands.h"
#include "astrometry/star_catalog.h"
#include "astrometry/star_catalog_settings.h"
#include "tests/test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;
using varnu::test::Put;
using varnu::test::PutText;

constexpr unsigned char kFiller = 0x41;  // bytes a reader must not take for a field

void Append(Bytes& to, const Bytes& part) {
  to.insert(to.end(), part.begin(), part.end());
}

Bytes FileHead(std::int32_t version, std::int32_t count) {
  Bytes bytes(8);
  Put(bytes, 0, version);
  Put(bytes, 4, count);
  return bytes;
}

void PutTerminated(Bytes& bytes, std::size_t offset, const std::string& text) {
  PutText(bytes, offset, text + '\0');
}

// A current record with every field at its documented offset: doubles hold offset + 0.5, the
// int32 fields their offset.
Bytes CurrentRecord(const std::string& permID, std::int16_t band) {
  Bytes r(480, 0);
  PutTerminated(r, 0, permID);
  PutTerminated(r, 50, "2024 AB12");
  PutTerminated(r, 100, "vk0042");
  PutTerminated(r, 150, "12 34 56.78");
  PutTerminated(r, 200, "+12 34 56.7");
  r[60] = 'j';  // after the terminator: kept as it is
  for (std::size_t at = 256; at <= 432; at += 8) Put(r, at, at + 0.5);
  for (std::size_t at = 440; at <= 456; at += 4) Put(r, at, static_cast<std::int32_t>(at));
  Put(r, 460, band);
  Put(r, 462, std::int16_t{103});
  Put(r, 464, std::int16_t{102});
  Put(r, 466, std::uint16_t{0x25});
  r[468] = 1;
  return r;
}

Bytes CurrentStar(int n) {
  Bytes s(144, 0);
  PutTerminated(s, 0, "UCAC4 " + std::to_string(n));
  PutTerminated(s, 24, "id2");
  for (std::size_t at = 32; at <= 96; at += 8) Put(s, at, n * 1000.0 + at);
  for (int slot = 0; slot < 12; ++slot) Put(s, 104 + 2 * slot, std::int16_t(12000 + slot));
  Put(s, 128, std::int16_t{4});
  Put(s, 130, std::uint16_t{0x380});
  Put(s, 132, std::int32_t{100 + n});
  Put(s, 136, std::int32_t{-1});
  return s;
}

// A record of a version with comparison stars: count stored, entries of entryBytes written.
Bytes RecordWithStars(const std::string& permID, std::int32_t count, std::size_t entryBytes,
                      int written) {
  Bytes r = CurrentRecord(permID, 101);
  Bytes countBytes(4);
  Put(countBytes, 0, count);
  Append(r, countBytes);
  for (int i = 0; i < written; ++i)
    Append(r, entryBytes == 144 ? CurrentStar(i) : Bytes(entryBytes, kFiller));
  return r;
}

class ObsFileTest : public ::testing::Test {
 protected:
  // Records stored without codes get them from these settings on disk.
  void SetUp() override {
    StarCatalogSettings settings;
    settings.catalogIndex = kCatalogGaiaEdr3;
    settings.bandIndex = 2;    // BP
    settings.filterIndex = 2;  // V
    ASSERT_TRUE(SaveStarCatalogSettings(settings));
    catalog_.gaiaColour = true;
  }

  ObsRecordList Read(const Bytes& file, bool expectRead = true) {
    const std::filesystem::path path = dir_.path() / "list.obs";
    varnu::test::WriteFileBytes(path, file);
    ObsRecordList list;
    EXPECT_EQ(ReadObsFile(path.string(), catalog_, list, false), expectRead);
    return list;
  }

  varnu::test::ScopedDataDir data_;
  varnu::test::TempDir dir_;
  varnu::test::MessageBoxRecorder boxes_;
  StarCatalog catalog_{nullptr};
};

TEST_F(ObsFileTest, CurrentFileReadsBackAndIsWrittenIdentically) {
  Bytes file = FileHead(0x20006, 2);
  Append(file, RecordWithStars("433", 3, 144, 3));
  Append(file, RecordWithStars("1036", 0, 144, 0));
  const ObsRecordList list = Read(file);
  ASSERT_EQ(list.size(), 2u);

  const ObsRecord& r = list[0];
  EXPECT_EQ(FieldText(r.permID), "433");
  EXPECT_EQ(FieldText(r.provID), "2024 AB12");
  EXPECT_EQ(FieldText(r.trkSub), "vk0042");
  EXPECT_EQ(FieldText(r.raText), "12 34 56.78");
  EXPECT_EQ(FieldText(r.decText), "+12 34 56.7");
  const std::pair<std::size_t, double ObsRecordFields::*> doubles[] = {
      {256, &ObsRecordFields::motionX},
      {264, &ObsRecordFields::motionY},
      {272, &ObsRecordFields::motionX2},
      {280, &ObsRecordFields::motionY2},
      {288, &ObsRecordFields::exposureFirst},
      {296, &ObsRecordFields::exposureLast},
      {304, &ObsRecordFields::ra},
      {312, &ObsRecordFields::dec},
      {320, &ObsRecordFields::mag},
      {328, &ObsRecordFields::rmsRA},
      {336, &ObsRecordFields::rmsDec},
      {344, &ObsRecordFields::rmsFit},
      {352, &ObsRecordFields::rmsMag},
      {360, &ObsRecordFields::flux},
      {368, &ObsRecordFields::snr},
      {376, &ObsRecordFields::x},
      {384, &ObsRecordFields::y},
      {392, &ObsRecordFields::timeFirst},
      {400, &ObsRecordFields::timeLast},
      {408, &ObsRecordFields::pixelScale},
      {416, &ObsRecordFields::magDifference},
      {424, &ObsRecordFields::fwhm},
      {432, &ObsRecordFields::photAperture}};
  for (const auto& [offset, field] : doubles) EXPECT_EQ(r.*field, offset + 0.5) << offset;
  const std::pair<std::size_t, std::int32_t ObsRecordFields::*> ints[] = {
      {440, &ObsRecordFields::referenceStars},
      {444, &ObsRecordFields::firstIndex},
      {448, &ObsRecordFields::lastIndex},
      {452, &ObsRecordFields::kind},
      {456, &ObsRecordFields::mark}};
  for (const auto& [offset, field] : ints) EXPECT_EQ(r.*field, offset) << offset;
  EXPECT_EQ(r.band, 101);
  EXPECT_EQ(r.band2, 103);
  EXPECT_EQ(r.catalog, 102);
  EXPECT_EQ(r.flags, 0x25);
  EXPECT_EQ(r.known, 1);

  ASSERT_TRUE(r.compStars);
  ASSERT_EQ(r.compStars->size(), 3u);
  for (int n = 0; n < 3; ++n) {
    const CompStarEntry& s = (*r.compStars)[n];
    EXPECT_EQ(FieldText(s.id), "UCAC4 " + std::to_string(n));
    EXPECT_EQ(FieldText(s.id2), "id2");
    EXPECT_EQ(s.ra, n * 1000.0 + 32);
    EXPECT_EQ(s.measured[4], n * 1000.0 + 96);
    EXPECT_EQ(s.bandMilli[11], 12011);
    EXPECT_EQ(s.kind, 4);
    EXPECT_EQ(s.flags, 0x380);
    EXPECT_EQ(s.pixelX, 100 + n);
    EXPECT_EQ(s.pixelY, -1);
  }
  EXPECT_FALSE(list[1].compStars);

  EXPECT_EQ(EncodeObsFile(list), file);
  const std::filesystem::path copy = dir_.path() / "copy.obs";
  ASSERT_TRUE(WriteObsFile(copy.string(), list));
  EXPECT_EQ(varnu::test::ReadFileBytes(copy), file);
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(ObsFileTest, StoredListWordIsIgnored) {
  Bytes file = FileHead(0x20006, 1);
  Bytes record = RecordWithStars("433", 0, 144, 0);
  Put(record, 472, std::uint64_t{0x00007fff12345678});
  Append(file, record);
  const ObsRecordList list = Read(file);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FALSE(list[0].compStars);
  Put(file, 8 + 472, std::uint64_t{0});
  EXPECT_EQ(EncodeObsFile(list), file);
}

// Where each field of an older record is stored (-1: not stored).
struct OldLayoutCase {
  std::int32_t version;
  std::size_t bytes;
  int motion2, exposureFirst, exposureLast, ra, mag, rmsRA, rmsFit, rmsMag, flux, xy, times, extra,
      referenceStars, images, kindMark, known;
};

constexpr OldLayoutCase kOldLayouts[] = {
    {0x1ffff, 376, 256, 272, 272, 280, 296, 304, -1, 320, -1, 328, 344, -1, 360, 364, -1, 372},
    {0x20000, 392, 272, 288, 288, 296, 312, 320, -1, 336, -1, 344, 360, -1, 376, 380, -1, 388},
    {0x20001, 448, 272, 288, 288, 296, 312, 320, 336, 344, -1, 368, 384, -1, 432, 436, -1, 444},
    {0x20002, 464, 272, 288, 288, 296, 312, 320, 336, 344, 352, 368, 384, 400, 432, 436, 444, 460},
    {0x20003, 472, 272, 288, 296, 304, 320, 328, 344, 352, 360, 376, 392, 408, 440, 444, 452, 468},
};

// Unnamed bytes hold the filler; each stored double holds its file offset + 0.5.
Bytes OldRecord(const OldLayoutCase& c, const std::string& permID) {
  Bytes r(c.bytes, kFiller);
  PutTerminated(r, 0, permID);
  auto doubles = [&r](int at, int n) {
    for (int i = 0; at >= 0 && i < n; ++i) Put(r, at + 8 * i, at + 8 * i + 0.5);
  };
  auto ints = [&r](int at, int n) {
    for (int i = 0; at >= 0 && i < n; ++i) Put(r, at + 4 * i, std::int32_t(at + 4 * i));
  };
  doubles(256, 2);
  doubles(c.motion2, 2);
  doubles(c.exposureFirst, 1);
  doubles(c.exposureLast, 1);
  doubles(c.ra, 2);
  doubles(c.mag, 1);
  doubles(c.rmsRA, 2);
  doubles(c.rmsFit, 1);
  doubles(c.rmsMag, 1);
  doubles(c.flux, 2);
  doubles(c.xy, 2);
  doubles(c.times, 2);
  doubles(c.extra, 4);
  ints(c.referenceStars, 1);
  ints(c.images, 2);
  ints(c.kindMark, 2);
  r[c.known] = 1;
  return r;
}

double Stored(int at, double absent) {
  return at < 0 ? absent : at + 0.5;
}

TEST_F(ObsFileTest, OlderVersionsConvertToTheCurrentLayout) {
  for (const OldLayoutCase& c : kOldLayouts) {
    SCOPED_TRACE(c.version);
    Bytes file = FileHead(c.version, 2);
    Append(file, OldRecord(c, "first"));
    Append(file, OldRecord(c, "second"));
    const ObsRecordList list = Read(file);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(FieldText(list[1].permID), "second");
    const ObsRecord& r = list[1];
    EXPECT_EQ(r.motionX, 256.5);
    EXPECT_EQ(r.motionY2, c.motion2 + 8.5);
    EXPECT_EQ(r.exposureFirst, c.exposureFirst + 0.5);
    EXPECT_EQ(r.exposureLast, c.exposureLast + 0.5);
    EXPECT_EQ(r.ra, c.ra + 0.5);
    EXPECT_EQ(r.dec, c.ra + 8.5);
    EXPECT_EQ(r.mag, c.mag + 0.5);
    EXPECT_EQ(r.rmsRA, c.rmsRA + 0.5);
    EXPECT_EQ(r.rmsDec, c.rmsRA + 8.5);
    EXPECT_EQ(r.rmsFit, Stored(c.rmsFit, 0.05));
    EXPECT_EQ(r.rmsMag, c.rmsMag + 0.5);
    EXPECT_EQ(r.flux, Stored(c.flux, 100.0));
    EXPECT_EQ(r.snr, c.flux < 0 ? 2.0 : c.flux + 8.5);
    EXPECT_EQ(r.x, c.xy + 0.5);
    EXPECT_EQ(r.y, c.xy + 8.5);
    EXPECT_EQ(r.timeFirst, c.times + 0.5);
    EXPECT_EQ(r.timeLast, c.times + 8.5);
    EXPECT_EQ(r.pixelScale, Stored(c.extra, 0.0));
    EXPECT_EQ(r.photAperture, c.extra < 0 ? 0.0 : c.extra + 24.5);
    EXPECT_EQ(r.referenceStars, c.referenceStars);
    EXPECT_EQ(r.firstIndex, c.images);
    EXPECT_EQ(r.lastIndex, c.images + 4);
    EXPECT_EQ(r.kind, std::max(c.kindMark, 0));
    EXPECT_EQ(r.mark, c.kindMark < 0 ? 0 : c.kindMark + 4);
    EXPECT_EQ(r.known, 1);
    EXPECT_EQ(r.flags, 0);
    EXPECT_EQ(r.band, kBandGaiaBP);  // from the settings on disk
    EXPECT_EQ(r.catalog, 104);
    EXPECT_EQ(r.band2, 102);
    EXPECT_FALSE(r.compStars);
  }
}

TEST_F(ObsFileTest, OlderStarEntriesConvert) {
  Bytes old4(72, kFiller);
  Put(old4, 0, 12.5);
  Put(old4, 8, -3.25);
  Put(old4, 24, 14.75);

  Bytes old5(136, kFiller);
  PutTerminated(old5, 0, "U123");
  PutTerminated(old5, 24, "x7");
  for (std::size_t at = 32; at <= 96; at += 8) Put(old5, at, at + 0.25);
  for (int slot = 0; slot < 10; ++slot) Put(old5, 104 + 2 * slot, std::int16_t(10000 + slot));
  Put(old5, 124, std::int16_t{7});
  Put(old5, 126, std::uint16_t{0x280});
  Put(old5, 128, std::int32_t{321});
  Put(old5, 132, std::int32_t{654});

  struct Case {
    std::int32_t version;
    const Bytes& entry;
  };
  for (const Case c : {Case{0x20004, old4}, Case{0x20005, old5}}) {
    Bytes file = FileHead(c.version, 1);
    Append(file, CurrentRecord("433", 101));
    Append(file, Bytes{1, 0, 0, 0});
    Append(file, c.entry);
    const ObsRecordList list = Read(file);
    ASSERT_EQ(list.size(), 1u);
    ASSERT_TRUE(list[0].compStars);
    ASSERT_EQ(list[0].compStars->size(), 1u);
    const CompStarEntry& s = list[0].compStars->front();
    if (c.version == 0x20004) {
      EXPECT_EQ(s.ra, 12.5);
      EXPECT_EQ(s.dec, -3.25);
      EXPECT_EQ(s.magnitude, 14.75);
      EXPECT_EQ(s.flags, 3);
      EXPECT_EQ(s.id[0], '\0');
      EXPECT_EQ(s.instrumentalMagnitude, 0.0);
      EXPECT_EQ(s.measured[0], 0.0);
      EXPECT_EQ(s.bandMilli[0], 0);
      EXPECT_EQ(s.pixelX, 0);  // a zeroed entry
      EXPECT_EQ(s.pixelY, 0);
    } else {
      EXPECT_EQ(FieldText(s.id), "U123");
      EXPECT_EQ(s.id[5], '\0');  // what followed the terminator is not copied
      EXPECT_EQ(FieldText(s.id2), "x7");
      EXPECT_EQ(s.ra, 32.25);
      EXPECT_EQ(s.measured[4], 96.25);
      for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(s.bandMilli[slot], 10000 + slot);
      EXPECT_EQ(s.bandMilli[kSlotRP], 0);
      EXPECT_EQ(s.bandMilli[kSlotBP], 0);
      EXPECT_EQ(s.kind, 7);
      EXPECT_EQ(s.flags, 0x280);
      EXPECT_EQ(s.pixelX, 321);
      EXPECT_EQ(s.pixelY, 654);
      EXPECT_EQ(s.reserved, 0u);
    }
  }
}

TEST_F(ObsFileTest, StarCountsOutsideTheirRangeMeanNoList) {
  struct Case {
    std::int32_t version;
    std::size_t entryBytes;
    std::int32_t count;
    bool list;
  };
  const Case cases[] = {
      {0x20004, 72, 99, true},      {0x20004, 72, 100, false},    {0x20005, 136, 9999, true},
      {0x20005, 136, 10000, false}, {0x20006, 144, 10000, false}, {0x20006, 144, -1, false},
      {0x20006, 144, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " " << c.count);
    Bytes file = FileHead(c.version, 2);
    Append(file, RecordWithStars("first", c.count, c.entryBytes, c.list ? c.count : 0));
    Append(file, RecordWithStars("second", 1, c.entryBytes, 1));
    const ObsRecordList list = Read(file);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].compStars.has_value(), c.list);
    if (c.list) {
      EXPECT_EQ(list[0].compStars->size(), static_cast<std::size_t>(c.count));
    }
    EXPECT_EQ(FieldText(list[1].permID), "second");  // the entries were not read past
  }
}

TEST_F(ObsFileTest, FilesThatEndEarlyKeepTheRecordsReadSoFar) {
  const Bytes whole = RecordWithStars("whole", 2, 144, 2);
  Bytes cutInRecord = FileHead(0x20006, 3);
  Append(cutInRecord, whole);
  Append(cutInRecord, Bytes(300, 0));
  Bytes cutInStars = FileHead(0x20006, 2);
  Append(cutInStars, whole);
  Append(cutInStars, RecordWithStars("cut", 2, 144, 1));
  Bytes cutInCount = FileHead(0x20006, 2);
  Append(cutInCount, whole);
  Append(cutInCount, CurrentRecord("cut", 101));
  Bytes oldCut = FileHead(0x1ffff, 2);
  Append(oldCut, OldRecord(kOldLayouts[0], "whole"));
  Append(oldCut, Bytes(375, 0));

  struct Case {
    const char* name;
    Bytes file;
    std::size_t records;
  };
  const Case cases[] = {
      {"count beyond the file", cutInRecord, 1},
      {"stars cut", cutInStars, 1},
      {"star count missing", cutInCount, 1},
      {"old record cut", oldCut, 1},
      {"no record count", Bytes{0x06, 0x00, 0x02, 0x00}, 0},
      {"negative count", FileHead(0x20006, -5), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ObsRecordList list = Read(c.file);
    ASSERT_EQ(list.size(), c.records);
    if (c.records) {
      EXPECT_EQ(FieldText(list[0].permID), "whole");
    }
  }
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(ObsFileTest, ReadingAppendsToTheList) {
  Bytes file = FileHead(0x20006, 1);
  Append(file, RecordWithStars("433", 0, 144, 0));
  const std::filesystem::path path = dir_.path() / "one.obs";
  varnu::test::WriteFileBytes(path, file);
  ObsRecordList list(1);
  ASSERT_TRUE(ReadObsFile(path.string(), catalog_, list, true));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(FieldText(list[1].permID), "433");
}

TEST_F(ObsFileTest, RefusedFilesTellWhyUnlessSilent) {
  const std::filesystem::path missing = dir_.path() / "missing.obs";
  const std::string unable = "Unable to open '" + missing.string() + "'";
  const std::string folderText = "Unable to open '" + dir_.str() + "'";
  const std::string incompatible = "Incompatible file version";
  struct Case {
    std::optional<Bytes> file;  // nothing: the path is not a readable file
    std::string path;
    bool silent;
    std::string box;  // empty: none
  };
  const Case cases[] = {
      {std::nullopt, missing.string(), false, unable},
      {std::nullopt, missing.string(), true, ""},
      {std::nullopt, dir_.str(), false, folderText},
      {FileHead(0x1fffe, 0), "", true, incompatible},
      {FileHead(0x20007, 0), "", false, incompatible},
      {Bytes{0x06, 0x00}, "", false, incompatible},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    boxes_.clear();
    std::string path = c.path;
    if (c.file) {
      path = (dir_.path() / "refused.obs").string();
      varnu::test::WriteFileBytes(path, *c.file);
    }
    ObsRecordList list;
    EXPECT_FALSE(ReadObsFile(path, catalog_, list, c.silent));
    EXPECT_TRUE(list.empty());
    if (c.box.empty()) {
      EXPECT_TRUE(boxes_.boxes().empty());
    } else {
      ASSERT_EQ(boxes_.boxes().size(), 1u);
      EXPECT_EQ(boxes_.boxes()[0].text, c.box);
      EXPECT_EQ(boxes_.boxes()[0].caption, "Error");
    }
  }
}

TEST_F(ObsFileTest, RecordsWithoutBandCodeTakeTheSettingsCodes) {
  Bytes file = FileHead(0x20006, 2);
  Append(file, RecordWithStars("unset", 0, 144, 0));
  Put(file, 8 + 460, std::int16_t{-1});
  Append(file, RecordWithStars("set", 0, 144, 0));
  catalog_.gaiaColour = false;  // the tiles read had G only
  const ObsRecordList list = Read(file);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].band, kBandGaiaG);
  EXPECT_EQ(list[0].band2, 102);
  EXPECT_EQ(list[0].catalog, 104);
  EXPECT_EQ(list[1].band, 101);
  EXPECT_EQ(list[1].band2, 103);
  EXPECT_EQ(list[1].catalog, 102);
}

TEST_F(ObsFileTest, WriterStoresAtMostTheStarsAReaderAccepts) {
  ObsRecordList list(1);
  list[0].compStars.emplace(kMaxStoredCompStars + 1);
  list[0].compStars->back().ra = 99.0;  // the one left out
  const Bytes file = EncodeObsFile(list);
  ASSERT_EQ(file.size(), 8u + 480 + 4 + kMaxStoredCompStars * 144u);
  const ObsRecordList back = Read(file);
  ASSERT_EQ(back.size(), 1u);
  ASSERT_TRUE(back[0].compStars);
  EXPECT_EQ(back[0].compStars->size(), static_cast<std::size_t>(kMaxStoredCompStars));
  EXPECT_EQ(back[0].compStars->back().ra, 0.0);
}

TEST_F(ObsFileTest, WriteReplacesAnExistingFileAndFailsWithoutItsFolder) {
  const std::filesystem::path path = dir_.path() / "list.obs";
  varnu::test::WriteFileBytes(path, Bytes(5000, 0xEE));
  ObsRecordList list(1);
  SetFieldText(list[0].trkSub, "t1");
  ASSERT_TRUE(WriteObsFile(path.string(), list));
  EXPECT_EQ(varnu::test::ReadFileBytes(path), EncodeObsFile(list));
  EXPECT_FALSE(WriteObsFile((dir_.path() / "no" / "list.obs").string(), list));
}

}  // namespace
