// The ICQ settings record in its file (defaults, offsets, the observatory's copy) and the key
// lists (valid lines, entries, the downloaded list or the shipped one).
#include "comets/comet_icq_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "comets/icq_key_list.h"
#include "foundation/binary_io.h"
#include "foundation/obs_data_path.h"
#include "tests/test_support.h"

namespace {

using namespace varnu::test;

// Binary mode keeps the line ends of the test texts as given. The stream is a temporary, so the
// file is closed when the function returns.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Offsets count from the record, after the 4-byte version word. The text is read up to its first
// zero byte, so a field filled to its last byte would run into the next.
std::string Field(const std::vector<unsigned char>& file, std::size_t offset) {
  return reinterpret_cast<const char*>(file.data() + 4 + offset);
}

TEST(CometIcqSettingsTest, WithoutAFileTheDefaultsStand) {
  ScopedDataDir data;
  CometIcqSettings s;
  // Changed beforehand, so the checks show that a failed load still resets the fields.
  s.observerCode = "XYZ";
  s.includeFlux = true;
  EXPECT_FALSE(LoadCometIcqSettings(s));
  EXPECT_EQ(s.observerCode, "KES");
  EXPECT_EQ(s.method, "C");
  EXPECT_EQ(s.telescopeCode, "L");
  EXPECT_EQ(s.cameraCode, "ZMP");
  EXPECT_EQ(s.chipCode, "IMX");
  EXPECT_FALSE(s.includeLocation || s.includeAltitude || s.autoMethod || s.includeMagError ||
               s.includeFlux);
  EXPECT_EQ(s.calibrationChoice, 0);
}

TEST(CometIcqSettingsTest, RecordFieldsAtTheirOffsets) {
  CometIcqSettings s;
  s.observerCode = "ABC";
  s.method = "V";
  s.telescopeCode = "R";
  s.cameraCode = std::string(40, 'c');  // cut to 31
  s.chipCode = "KAF";
  s.includeAltitude = true;
  s.includeMagError = true;
  s.calibrationChoice = 5;
  const std::vector<unsigned char> file = EncodeCometIcqSettings(s);
  ASSERT_EQ(file.size(), 4 + kCometIcqRecordBytes);
  std::int32_t version = 0;
  std::memcpy(&version, file.data(), 4);
  EXPECT_EQ(version, 0x1FFFF);
  EXPECT_EQ(Field(file, 0), "ABC");
  EXPECT_EQ(Field(file, 32), "V");
  EXPECT_EQ(Field(file, 64), "R");
  EXPECT_EQ(Field(file, 96), std::string(31, 'c'));
  EXPECT_EQ(Field(file, 128), "KAF");
  // The flags sit after five 32-byte texts: 5 x 32 = 160. The first two are followed by 38 zero
  // bytes, which puts the next three at 200 to 202; one more zero byte brings the calibration
  // choice to 204.
  const auto byte = [&](std::size_t offset) { return int(file[4 + offset]); };
  EXPECT_EQ(byte(160), 0);
  EXPECT_EQ(byte(161), 1);
  EXPECT_EQ(byte(200), 0);
  EXPECT_EQ(byte(201), 1);
  EXPECT_EQ(byte(202), 0);
  // The lowest byte of the 32-bit value comes first, so 5 shows up here.
  EXPECT_EQ(byte(204), 5);

  CometIcqSettings back;
  ASSERT_TRUE(DecodeCometIcqSettings(file, back));
  EXPECT_EQ(back.cameraCode, std::string(31, 'c'));
  EXPECT_EQ(back.chipCode, "KAF");
  EXPECT_TRUE(back.includeAltitude && back.includeMagError);
  EXPECT_FALSE(back.includeLocation || back.includeFlux);
  EXPECT_EQ(back.calibrationChoice, 5);

  std::vector<unsigned char> other = file;
  other[0] = 0x01;  // another version word
  CometIcqSettings kept;
  EXPECT_FALSE(DecodeCometIcqSettings(other, kept));
  EXPECT_EQ(kept.observerCode, "KES");
  // The version word is intact here; having 100 bytes instead of 228 is the reason to refuse.
  EXPECT_FALSE(DecodeCometIcqSettings(std::span(file).first(100), kept));
}

TEST(CometIcqSettingsTest, TheObservatoryFlagChoosesTheFile) {
  ScopedDataDir data;
  CometIcqSettings common, own;
  common.observerCode = "COM";
  own.observerCode = "OWN";
  ASSERT_TRUE(SaveCometIcqSettings(false, common));
  CometIcqSettings read;
  WriteObsFlag(kCometIcqSettingsFile, 1);
  ASSERT_TRUE(LoadCometIcqSettings(read));  // no copy of the observatory yet
  EXPECT_EQ(read.observerCode, "COM");
  ASSERT_TRUE(SaveCometIcqSettings(true, own));
  ASSERT_TRUE(LoadCometIcqSettings(read));
  EXPECT_EQ(read.observerCode, "OWN");
  // Both files exist now, so the flag alone decides which one is read.
  WriteObsFlag(kCometIcqSettingsFile, 0);
  ASSERT_TRUE(LoadCometIcqSettings(read));
  EXPECT_EQ(read.observerCode, "COM");
}

TEST(IcqKeyListTest, LinesEntriesAndValidity) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> entries;
    // Counted apart from the entries, since the rules differ: a second tab still yields an entry
    // but makes the line invalid.
    int valid;
  };
  // Long enough to be split: the first piece holds K, the tab and 4092 letters, and the other 908
  // letters have no tab and give no entry.
  const std::string longDescription(5000, 'd');
  const std::vector<Case> cases = {
      {"plain", "L\tReflector\nR\tRefractor\n", {{"L", "Reflector"}, {"R", "Refractor"}}, 2},
      {"crlf and no last feed",
       "L\tReflector\r\nR\tRefractor",
       {{"L", "Reflector"}, {"R", "Refractor"}},
       2},
      {"two tabs then text", "K\t\tText\n", {}, 0},
      {"a second tab ends the description", "K\tDesc\tmore\n", {{"K", "Desc"}}, 0},
      {"no key", "\tDesc\n", {}, 0},
      {"no description", "K\t\n", {}, 0},
      {"no tab", "just a line\n\n", {}, 0},
      // Read 4094 characters at a time: the rest of the line is a line of its own.
      {"long line",
       "K\t" + longDescription + "\n",
       {{"K", std::string(kIcqDescriptionChars, 'd')}},
       1},
  };
  for (const Case& c : cases) {
    const IcqKeyList list = ParseIcqKeyList(c.text);
    ASSERT_EQ(list.size(), c.entries.size()) << c.name;
    for (std::size_t k = 0; k < list.size(); ++k) {
      EXPECT_EQ(list[k].key, c.entries[k].first) << c.name;
      EXPECT_EQ(list[k].description, c.entries[k].second) << c.name;
    }
    EXPECT_EQ(CountValidIcqLines(c.text), c.valid) << c.name;
  }
  // Five valid lines are the least a list needs to be accepted.
  EXPECT_FALSE(IsValidIcqListCount(4));
  EXPECT_TRUE(IsValidIcqListCount(5));
  IcqKeyList list = ParseIcqKeyList("A\ta\nB\tb\n");
  EXPECT_EQ(IcqKeySelection(list, "B"), 1);
  // Keys are compared with case, and an unknown key selects the first entry, so 0 does not prove a
  // match.
  EXPECT_EQ(IcqKeySelection(list, "b"), 0);
  EXPECT_EQ(IcqKeySelection(list, "Q"), 0);
}

TEST(IcqKeyListTest, PathsOfTheFourLists) {
  ScopedDataDir data;
  const std::string folder = data.path().string();
  // Indexes 0 to 3 name the telescope, method, camera and chip lists, and the flag picks the
  // staged file. The result is an optional, empty for 4 and -1, so only a valid index may be
  // dereferenced like this.
  EXPECT_EQ(*GetIcqListPath(0, false), folder + "/download_icq_telescope.txt");
  EXPECT_EQ(*GetIcqListPath(1, true), folder + "/download_icq_method_staged.txt");
  EXPECT_EQ(*GetIcqListPath(2, false), folder + "/download_icq_camera.txt");
  EXPECT_EQ(*GetIcqListPath(3, true), folder + "/download_icq_chip_staged.txt");
  EXPECT_FALSE(GetIcqListPath(4, false));
  EXPECT_FALSE(GetIcqListPath(-1, true));
  EXPECT_EQ(IcqServiceListName(0), "inst_type");
}

TEST(IcqKeyListTest, ADownloadedListIsReadOnlyWhenValid) {
  ScopedDataDir data;
  TempDir shipped;
  // These keys differ from the downloaded list's, so the first key tells which file was loaded.
  WriteText(shipped.path() / "icq_chip.txt", "S1\tshipped one\nS2\tshipped two\n");
  const std::string downloaded = *GetIcqListPath(kIcqChipList, false);
  // Four good lines and lines without a tab: too few.
  WriteText(downloaded, "A\ta\nB\tb\nC\tc\nD\td\nno tab\nnone\n");
  int count = 0;
  // The count is filled in even when the list is refused.
  EXPECT_FALSE(ValidateIcqListFile(kIcqChipList, false, false, count));
  EXPECT_EQ(count, 4);
  LoadedIcqKeyList loaded = LoadIcqKeyListFile(kIcqChipList, shipped.path().string());
  ASSERT_TRUE(loaded.opened);
  ASSERT_EQ(loaded.entries.size(), 2u);
  EXPECT_EQ(loaded.entries[0].key, "S1");

  WriteText(downloaded, "A\ta\nB\tb\nC\tc\nD\td\nE\te\n");
  EXPECT_TRUE(ValidateIcqListFile(kIcqChipList, false, false, count));
  EXPECT_EQ(count, 5);
  // With a fifth valid line the downloaded list wins over the shipped one.
  loaded = LoadIcqKeyListFile(kIcqChipList, shipped.path().string());
  ASSERT_EQ(loaded.entries.size(), 5u);
  EXPECT_EQ(loaded.entries[4].description, "e");

  // A staged file replaces the downloaded one.
  WriteText(*GetIcqListPath(kIcqChipList, true), "Z\tz\n");
  // Promotion does not ask for a valid list: the one-line file is moved into place, and the check
  // below then refuses it.
  ASSERT_TRUE(PromoteStagedIcqList(kIcqChipList));
  EXPECT_FALSE(std::filesystem::exists(*GetIcqListPath(kIcqChipList, true)));
  EXPECT_FALSE(ValidateIcqListFile(kIcqChipList, false, false, count));
  EXPECT_EQ(count, 1);

  std::filesystem::remove(downloaded);
  // No method list was downloaded or shipped here, so nothing opens, yet the path still names the
  // shipped file.
  loaded = LoadIcqKeyListFile(kIcqMethodList, shipped.path().string());
  EXPECT_FALSE(loaded.opened);
  EXPECT_EQ(loaded.path, shipped.path().string() + "/icq_method.txt");
}

}  // namespace
