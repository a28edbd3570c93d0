/*
 * Checks the .pho format at two levels. The PhoFileTest cases work on bytes in memory: older
 * layouts are put together by hand from literal offsets, independent of the reader's own
 * constants, while current files come from EncodePhoFile and are decoded, cut short or encoded
 * again. The SessionFiles cases go through the session functions with real files in a temporary
 * folder. They watch three things together: the sets in the session, the file recorded as open,
 * and the bytes left on disk.
 */
#include "photometry/pho_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "photometry/photometry_files.h"
#include "tests/full_disk.h"
#include "tests/obs_record_fixtures.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Get;
using varnu::test::Put;
using varnu::test::PutText;

// A hand-made file, field by field, for the layouts of older versions.
struct Bytes {
  std::vector<unsigned char> b;
  // The type of the argument decides how many bytes are added: 0.0 adds eight, std::int32_t{0}
  // four and std::uint8_t{0} one. A literal of the wrong type would shift everything after it.
  template <class T>
  Bytes& Add(T value) {
    b.resize(b.size() + sizeof value);
    Put(b, b.size() - sizeof value, value);
    return *this;
  }
  // The field starts zeroed, so whatever the text does not fill is the padding.
  Bytes& Text(const std::string& text, std::size_t width) {
    std::vector<unsigned char> field(width, 0);
    PutText(field, 0, text);
    b.insert(b.end(), field.begin(), field.end());
    return *this;
  }
  Bytes& Raw(const std::vector<unsigned char>& raw) {
    b.insert(b.end(), raw.begin(), raw.end());
    return *this;
  }
};

// Gives 8 + 256 = 264 bytes for versions before 0x20001. From there on the marker and 576 bytes of
// object data bring it to 844, with gSlope at byte 512 of the object.
Bytes Header(std::int32_t version, std::int32_t count, double gSlope = 0.3) {
  Bytes f;
  f.Add(version).Add(count).Text("Night one", 256);
  if (version >= 0x20001) {
    f.Add(std::int32_t{0x1ffff});
    std::vector<unsigned char> object(576, 0);
    Put(object, 512, gSlope);
    f.Raw(object);
  }
  return f;
}

// A set record with metadata whose OBJECTNAME is name, and its entry count.
void SetHead(Bytes& f, const std::string& name, std::int32_t entries, bool metadata = true) {
  f.Add(0.25).Text("X1234AB", 256).Text("", 256).Text("", 256);
  f.Add(12.5).Add(0.0).Add(0.0).Add(std::int32_t{1}).Add(std::int32_t{metadata ? 1 : 0});
  if (metadata) {
    std::vector<unsigned char> block(5032, 0);
    PutText(block, 4064, name);
    // Read back as expJd.
    Put(block, 5012, std::int32_t{2});
    f.Raw(block);
  }
  f.Add(std::int32_t{0}).Add(entries);
}

// The version's entry record with jd, magnitude, its seven flags, imageCount 3 and no
// observation.
std::vector<unsigned char> OldEntry(std::int32_t version, double jd, double mag) {
  // The same offset means different things in the two layouts: 256 is the magnitude in the oldest
  // one and jd in the later one. Taking the wrong branch therefore gives wrong values rather than
  // an error.
  if (version == 0x1ffff) {
    std::vector<unsigned char> e(296, 0);
    PutText(e, 8, "10 00 00.00");
    PutText(e, 136, "V");
    Put(e, 160, jd);
    Put(e, 256, mag);  // the 14th double: magMeasured
    e[280] = 1;        // hasDistances
    e[285] = 1;        // hasJdLtc
    Put(e, 288, std::int32_t{3});
    return e;
  }
  std::vector<unsigned char> e(464, 0);
  PutText(e, 8, "10 00 00.00");
  PutText(e, 136, "V");
  // Lies below 432, in the part that is carried over unmoved.
  Put(e, 256, jd);
  Put(e, 360, mag);
  Put(e, 408, 0.02);  // magError
  // The flags start at 432 here, so 437 is the sixth, hasJdLtc, as 285 is in the oldest layout.
  e[432] = 1;
  e[437] = 1;
  Put(e, 440, std::int32_t{3});
  Put(e, 448, std::int32_t{1});  // hasReducedMag
  return e;
}

struct Versioned {
  std::int32_t version;
  bool hasObjectData;
};

TEST(PhoFileTest, OlderVersionsReadIntoTheCurrentRecord) {
  // One file for each older version; of these only 0x20001 carries object data.
  for (const Versioned v :
       {Versioned{0x1ffff, false}, Versioned{0x20000, false}, Versioned{0x20001, true}}) {
    Bytes f = Header(v.version, 1);
    SetHead(f, "Eros", 2);
    f.Raw(OldEntry(v.version, 2460000.5, 12.25)).Add(std::uint8_t{0});
    f.Raw(OldEntry(v.version, 2460000.6, 12.5)).Add(std::uint8_t{0});
    const PhoReadOutcome read = DecodePhoFile(f.b, {});
    ASSERT_TRUE(read.content) << read.error;
    const PhoFileContent& c = *read.content;
    EXPECT_EQ(c.version, v.version);
    EXPECT_EQ(c.name, "Night one");
    EXPECT_EQ(c.objectData.has_value(), v.hasObjectData);
    if (c.objectData) {
      EXPECT_EQ(c.objectData->gSlope, 0.3);
    }
    ASSERT_EQ(c.sets.size(), 1u);
    const PhotoSet& set = *c.sets[0];
    EXPECT_EQ(set.magOffset, 0.25);
    EXPECT_EQ(set.chartId, "X1234AB");
    EXPECT_EQ(FieldText(set.metadata->objectName), "Eros");
    EXPECT_EQ(set.metadata->expJd, 2);
    ASSERT_EQ(set.entries.size(), 2u);
    // The second entry is the one checked, because it is found only if the first was read at its
    // exact size. In the oldest version it starts 297 bytes after the first: 296 for the record
    // and one for the observation flag.
    const PhotoEntry& e = *set.entries[1];
    EXPECT_EQ(e.jd, 2460000.6);
    EXPECT_EQ(e.magMeasured, 12.5);
    EXPECT_EQ(e.imageCount, 3);
    EXPECT_EQ(e.hasDistances, 1);
    EXPECT_EQ(e.hasJdLtc, 1);
    EXPECT_EQ(FieldText(e.raText), "10 00 00.00");
    EXPECT_EQ(FieldText(e.bandText), "V");
    // The oldest record has no place for the magnitude error or the hasReducedMag flag, so both
    // stay at zero.
    EXPECT_EQ(e.magError, v.version == 0x1ffff ? 0.0 : 0.02);
    EXPECT_EQ(e.hasReducedMag, v.version == 0x1ffff ? 0 : 1);
    EXPECT_FALSE(e.obsRecord);
  }
}

// Tries the values on either side of each limit. The messages print the versions in decimal:
// 0x1ffff is 131071 and 0x20002 is 131074.
TEST(PhoFileTest, HeaderChecks) {
  struct Case {
    std::int32_t version, count;
    const char* error;  // empty: accepted
  } cases[] = {
      {0x1fffe, 0, "Unsupported version '131070'\r\n131070 < 131071"},
      {0x20003, 0, "Unsupported version '131075'\r\n131075 > 131074"},
      {0x20002, 1000000, "Invalid number of sets: '1000000'"},
      {0x20002, -1, "Invalid number of sets: '-1'"},
      {0x20002, 999999, ""},
      {0x20002, 0, ""},
  };
  for (const Case& c : cases) {
    const PhoReadOutcome read = DecodePhoFile(Header(c.version, c.count).b, {});
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(read.content.has_value(), std::string(c.error).empty());
  }
  Bytes badMarker = Header(0x20001, 0);
  // The marker follows the version, the count and the 256-byte name: 4 + 4 + 256 = 264.
  Put(badMarker.b, 264, std::int32_t{0x20000});
  EXPECT_EQ(DecodePhoFile(badMarker.b, {}).error, "Unable to load photometry header");
  // 999999 sets declared, none there: the reading stops at the end.
  const PhoReadOutcome huge = DecodePhoFile(Header(0x20002, 999999).b, {});
  EXPECT_TRUE(huge.content->truncated);
  EXPECT_TRUE(huge.content->sets.empty());
}

// Builds sets that differ in object name, offset and dates, with three kinds of entry in each: a
// plain observation, one with two comparison stars, and one without an observation. Each call
// gives new sets, since a PhotoSetList owns what it holds.
PhotoSetList TwoSets() {
  PhotoSetList sets;
  for (int s = 0; s < 2; ++s) {
    auto set = std::make_unique<PhotoSet>(s + 1);
    SetFieldText(set->metadata->objectName, s == 0 ? "Eros" : "Vesta");
    SetFieldText(set->metadata->observers, "OBSERVERS=J. Doe\r\nOBSERVERS=A. Smith");
    set->metadata->reserved4514[5] = 7;  // reserved bytes travel unchanged
    // For the first set this is -0.0, whose sign bit also has to survive a comparison of bytes.
    set->magOffset = -0.125 * s;
    set->chartId = "X27";
    for (int i = 0; i < 3; ++i) {
      ObsRecord obs = varnu::test::SampleObsRecord("433", "", "");
      obs.mag = 11 + 0.1 * i;
      if (i == 1) {
        CatalogStar star;
        SetFieldText(star.id, "comp");
        star.ra = 150.1;
        star.bandMilli[kSlotV] = 12345;
        obs.compStars = std::vector<CompStarEntry>{star, star};
      }
      PhotoEntry e = CreatePhotoEntry(obs, nullptr, false, "V");
      e.jd = 2460000.5 + i * 0.01 + s;
      // Drops the observation after the entry was made from it, so the entry keeps its own values
      // and is stored with a flag byte of 0.
      if (i == 2) e.obsRecord.reset();
      // A spare byte is filled so that the byte comparison notices if it is lost on the way.
      e.spareText1[3] = 'x';
      set->Add(std::move(e));
    }
    sets.push_back(std::move(set));
  }
  return sets;
}

// Comparing whole files catches a field that is dropped or changed on loading without naming each
// one. The checks in between make sure that stars and absent observations really took part.
TEST(PhoFileTest, SavedReloadedAndSavedAgainGiveTheSameBytes) {
  PhotoObjectData object;
  object.gSlope = 0.24;
  object.reserved0[10] = 3;
  const std::vector<unsigned char> first = EncodePhoFile(TwoSets(), object, "CustomSave");
  EXPECT_EQ(Get<std::int32_t>(first, 0), 0x20002);
  EXPECT_EQ(Get<std::int32_t>(first, 4), 2);
  EXPECT_EQ(Get<std::int32_t>(first, 264), 0x1ffff);
  // Object data starts at 268, right after the marker, and gSlope lies 512 bytes into it.
  EXPECT_EQ(Get<double>(first, 268 + 512), 0.24);
  const PhoReadOutcome read = DecodePhoFile(first, {});
  ASSERT_TRUE(read.content);
  ASSERT_FALSE(read.content->truncated);
  ASSERT_EQ(read.content->sets.size(), 2u);
  const PhotoEntry& withStars = *read.content->sets[1]->entries[1];
  ASSERT_TRUE(withStars.obsRecord && withStars.obsRecord->compStars);
  EXPECT_EQ(withStars.obsRecord->compStars->size(), 2u);
  EXPECT_FALSE(read.content->sets[1]->entries[2]->obsRecord);
  const std::vector<unsigned char> second =
      EncodePhoFile(read.content->sets, *read.content->objectData, read.content->name);
  EXPECT_EQ(first, second);
}

// Every cut of a good file reads without reading past its end, and keeps whole sets only.
TEST(PhoFileTest, ATruncatedFileStopsAtItsEnd) {
  const std::vector<unsigned char> whole = EncodePhoFile(TwoSets(), PhotoObjectData{}, "n");
  const PhoReadOutcome full = DecodePhoFile(whole, {});
  // A file without sets is exactly the header, because the name takes a fixed width. Adding the
  // encoded length of the first set gives the smallest cut that still holds that set whole.
  const std::size_t firstSetEnd =
      EncodePhoFile(PhotoSetList{}, PhotoObjectData{}, "n").size() + [] {
        ByteWriter w;
        WritePhotoSet(w, *TwoSets()[0]);
        return w.bytes().size();
      }();
  // Steps of 7 keep the number of cuts down while still landing at many different places within
  // the fields. The full size is excluded, so each file here really is cut and can hold one whole
  // set at most.
  for (std::size_t size = 0; size < whole.size(); size += 7) {
    const std::vector<unsigned char> cut(whole.begin(), whole.begin() + size);
    const PhoReadOutcome read = DecodePhoFile(cut, {});
    // The header takes 844 bytes, and any cut below that gives an error instead of content.
    if (!read.content) continue;  // cut within the header
    EXPECT_TRUE(read.content->truncated) << size;
    EXPECT_EQ(read.content->sets.size(), size >= firstSetEnd ? 1u : 0u) << size;
  }
  EXPECT_FALSE(full.content->truncated);
}

TEST(PhoFileTest, AStoredSetWithoutMetadataReadsWithAZeroBlock) {
  Bytes f = Header(0x20002, 1);
  // The last argument stores a metadata flag of 0 and leaves the block out.
  SetHead(f, "", 0, false);
  const PhoReadOutcome read = DecodePhoFile(f.b, {});
  ASSERT_TRUE(read.content);
  const PhotoSet& set = *read.content->sets[0];
  ASSERT_TRUE(set.metadata);
  // The set reports metadata although the file had none, so a later save writes the block.
  EXPECT_EQ(set.hasMetadata, 1);
  EXPECT_EQ(EncodeAlcdefMetadata(*set.metadata), EncodeAlcdefMetadata(EmptyAlcdefMetadata()));
}

// GoogleTest builds a new fixture for each test, so no test finds files left in these folders by
// another.
struct SessionFiles : ::testing::Test {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  std::string Path(const char* name) const { return (dir.path() / name).string(); }
};

// Loading an older file upgrades only that file, with its own sets, after a backup copy;
// the sets already in the window stay out of it.
TEST_F(SessionFiles, AnUpgradeOnLoadWritesOnlyThatFilesSets) {
  Bytes f = Header(0x20001, 1, 0.2);
  SetHead(f, "Eros", 1);
  f.Raw(OldEntry(0x20001, 2460000.5, 12.25)).Add(std::uint8_t{0});
  const std::string old = Path("old.pho");
  varnu::test::WriteFileBytes(old, f.b);

  PhotometrySession session;
  session.sets = TwoSets();
  PhoLoadOptions options;
  // Appending leaves two foreign sets in the session beside the loaded one. Without them the test
  // could not tell whether the rewrite saved the file's sets or the whole session.
  options.append = true;
  const PhoLoadResult loaded = LoadPhoIntoSession(session, old, {}, options);
  ASSERT_TRUE(loaded.ok) << loaded.error;
  EXPECT_EQ(session.sets.size(), 3u);
  EXPECT_EQ(session.objectData.gSlope, 0.2);
  EXPECT_TRUE(session.openFile.isOpen);
  EXPECT_EQ(session.openFile.name, "Night one");
  EXPECT_EQ(session.openFile.id, kUserPhoFileId);
  ASSERT_EQ(loaded.backupPath, old + ".bak");
  // The backup holds the bytes from before the upgrade, in the old version.
  EXPECT_EQ(varnu::test::ReadFileBytes(loaded.backupPath), f.b);
  const PhoReadOutcome upgraded = ReadPhoFile(old, {});
  ASSERT_TRUE(upgraded.content);
  EXPECT_EQ(upgraded.content->version, 0x20002);
  // One set on disk against three in the session.
  ASSERT_EQ(upgraded.content->sets.size(), 1u);
  EXPECT_EQ(FieldText(upgraded.content->sets[0]->metadata->objectName), "Eros");
  EXPECT_EQ(upgraded.content->objectData->gSlope, 0.2);
}

TEST_F(SessionFiles, NoRewriteWhenNotRemembered) {
  Bytes f = Header(0x20000, 1);
  SetHead(f, "Eros", 1);
  f.Raw(OldEntry(0x20000, 2460000.5, 12.25)).Add(std::uint8_t{0});
  const std::string old = Path("auto.pho");
  varnu::test::WriteFileBytes(old, f.b);
  PhotometrySession session;
  PhoLoadOptions quiet;
  // With this option the load leaves no trace on disk: the file keeps its old version, no backup
  // appears and no file becomes the open one.
  quiet.dontRemember = true;
  ASSERT_TRUE(LoadPhoIntoSession(session, old, {}, quiet).ok);
  EXPECT_EQ(session.sets.size(), 1u);
  // Version 0x20000 stores no object data, so the session keeps its default.
  EXPECT_EQ(session.objectData.gSlope, kDefaultGSlope);
  EXPECT_EQ(varnu::test::ReadFileBytes(old), f.b);
  EXPECT_FALSE(std::filesystem::exists(old + ".bak"));
  EXPECT_FALSE(session.openFile.isOpen);
}

// A file that ends early says so, is never rewritten and never becomes the open file: the next
// re-save of the open file writes only that file's own sets, or nothing when none is left.
TEST_F(SessionFiles, AFileThatEndsEarlyIsNeverTheOpenFile) {
  Bytes oneOfTwo = Header(0x20000, 2);
  SetHead(oneOfTwo, "Ceres", 1);
  oneOfTwo.Raw(OldEntry(0x20000, 2460000.5, 12.25)).Add(std::uint8_t{0});
  // Its only set declares one entry and then ends, so not even that set is complete. In the file
  // above the first set is whole and the second is absent.
  Bytes noneOfTwo = Header(0x20000, 2);
  SetHead(noneOfTwo, "Ceres", 1);
  const struct {
    const char* name;
    const Bytes& file;
    bool append;
    bool ok;
    const char* text;
    std::size_t sets;
    bool resaved;  // the open file's own sets are left to write again
  } cases[] = {
      {"added to the window", oneOfTwo, true, true, "File ended after 1 of 2 sets", 3, true},
      {"replacing the window's sets", oneOfTwo, false, true, "File ended after 1 of 2 sets", 1,
       false},
      {"ended within its first set", noneOfTwo, false, false, "File ended after 0 of 2 sets", 2,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string open = Path("open.pho");
    const std::string cut = Path("cut.pho");
    varnu::test::WriteFileBytes(cut, c.file.b);
    PhotometrySession session;
    session.sets = TwoSets();
    // Makes open.pho the open file, owning both sets of the session, before the cut file is
    // loaded.
    ASSERT_TRUE(SaveSessionToPho(session, open, "Two", kUserPhoFileId, true).ok);
    const std::vector<unsigned char> saved = varnu::test::ReadFileBytes(open);
    PhoLoadOptions options;
    options.append = c.append;
    const PhoLoadResult loaded = LoadPhoIntoSession(session, cut, {}, options);
    EXPECT_EQ(loaded.ok, c.ok);
    // A partial load succeeds and puts the text in warning; a load without a single whole set
    // fails and puts it in error.
    EXPECT_EQ(c.ok ? loaded.warning : loaded.error, c.text);
    EXPECT_EQ(session.sets.size(), c.sets);
    EXPECT_EQ(session.openFile.path, open);
    EXPECT_EQ(varnu::test::ReadFileBytes(cut), c.file.b);
    EXPECT_FALSE(std::filesystem::exists(cut + ".bak"));

    // Changes something that is stored, so a rewrite shows on disk and can be told from a save
    // that wrote nothing.
    session.objectData.gSlope = 0.33;
    ASSERT_TRUE(ResaveOpenFile(session).ok);
    const PhoReadOutcome reread = ReadPhoFile(open, {});
    ASSERT_TRUE(reread.content);
    // Two sets in each case, even where the session holds three: the set from the cut file is not
    // taken into the open file.
    ASSERT_EQ(reread.content->sets.size(), 2u);
    EXPECT_EQ(FieldText(reread.content->sets[1]->metadata->objectName), "Vesta");
    if (c.resaved) {
      EXPECT_EQ(reread.content->objectData->gSlope, 0.33);
    } else {
      // The replacing load removed the open file's sets from the session, so the save reports
      // success and leaves the bytes as they were.
      EXPECT_EQ(varnu::test::ReadFileBytes(open), saved);
    }
  }
}

TEST_F(SessionFiles, AFailedLoadLeavesTheSession) {
  PhotometrySession session;
  session.sets = TwoSets();
  // A value set by hand shows whether a failed load touches the object data.
  session.objectData.gSlope = 0.4;
  const std::string bad = Path("bad.pho");
  varnu::test::WriteFileBytes(bad, Header(0x20003, 0).b);
  const PhoLoadResult result = LoadPhoIntoSession(session, bad, {}, {});
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "Unsupported version '131075'\r\n131075 > 131074");
  EXPECT_EQ(session.sets.size(), 2u);
  EXPECT_EQ(session.objectData.gSlope, 0.4);
  EXPECT_FALSE(session.openFile.isOpen);
  EXPECT_EQ(LoadPhoIntoSession(session, Path("none.pho"), {}, {}).error,
            "Could not open '" + Path("none.pho") + "' for reading");
}

// A save that fails names the file and the system's reason, and leaves the old file whole.
TEST_F(SessionFiles, AFailedSaveGivesTheSystemsReason) {
  const std::vector<unsigned char> old = {1, 2, 3};
  const std::string file = Path("kept.pho");
  const std::string folder = Path("taken.pho");
  // A folder already standing under the target name makes the save fail without any limit on the
  // disk.
  std::filesystem::create_directory(folder);
  const struct {
    const char* name;
    std::string path;
    bool fullDisk;
    const char* reason;
  } cases[] = {
      {"a full disk", file, true, "File too large"},
      {"a folder in the file's place", folder, false, "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written before the disk is made full, so the old content is there for the failing save to
    // leave alone.
    varnu::test::WriteFileBytes(file, old);
    PhotometrySession session;
    session.sets = TwoSets();
    PhoLoadResult saved;
    {
      // The inner block ends the full disk before the checks below; the optional leaves it out for
      // the folder case.
      std::optional<varnu::test::ScopedFullDisk> full;
      if (c.fullDisk) full.emplace();
      saved = SaveSessionToPho(session, c.path, "Eros", kUserPhoFileId, true);
    }
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.error, "Could not write '" + c.path + "': " + c.reason);
    EXPECT_EQ(varnu::test::ReadFileBytes(file), old);
    EXPECT_FALSE(session.openFile.isOpen);
  }
}

TEST_F(SessionFiles, AutoSaveWithoutSetsLeavesTheOldFile) {
  // These three bytes are no valid .pho file, so the read at the end succeeds only if the second
  // auto-save replaced them.
  const std::vector<unsigned char> old = {1, 2, 3};
  varnu::test::WriteFileBytes(AutoSavePhoPath(), old);
  PhotometrySession session;
  // An empty session returns false and writes nothing, which keeps the last auto-save from being
  // replaced by an empty one.
  EXPECT_FALSE(AutoSaveSession(session));
  EXPECT_EQ(varnu::test::ReadFileBytes(AutoSavePhoPath()), old);
  session.sets = TwoSets();
  ASSERT_TRUE(AutoSaveSession(session));
  EXPECT_EQ(ReadPhoFile(AutoSavePhoPath(), {}).content->name, "auto_save");
}

}  // namespace
