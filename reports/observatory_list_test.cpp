/*
 * These tests pin down the text form of the observatory list from both sides: files built by hand
 * go through Load, and lists built in memory go through Save and are compared as raw bytes. The
 * helpers put together elements, observatory blocks and whole files, so a test states just the
 * names and values it cares about. Files live in a ScopedDataDir, which must exist before the
 * first Load or Save, since those calls take no path. A list object carries the entries, the
 * active id and the next id together, and several tests check that all three change or stay as a
 * group.
 */
#include "reports/observatory_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/test_support.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

using Elements = std::vector<std::pair<std::string, std::string>>;

// The UTF-8 byte order mark. The saved file begins with it, while FormatObservatoryListText
// returns the text without it, so the layout test skips kBom.size() bytes to compare the two.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// One element a line, each line ended as the list's writer ends it.
std::string ElementLines(const Elements& elements) {
  // Values go in unescaped, so a value with markup in it would change the structure of the file.
  // {"label", "L"} becomes <label>L</label> followed by two carriage returns and a line feed.
  std::string text;
  for (const auto& [name, value] : elements) {
    text += "<" + name + ">" + value + "</" + name + ">\r\r\n";
  }
  return text;
}

// With no children this still gives an opening and a closing tag, which loads as one entry holding
// defaults. The version tests use that to count entries without caring about their fields.
std::string ObservatoryBlock(const Elements& children) {
  return "<observatory>\r\r\n" + ElementLines(children) + "</observatory>\r\r\n";
}

// The mark is put in front here, so callers pass text that starts at the first element. Going
// through a byte vector keeps the line ends exactly as given.
void WriteListFile(const ScopedDataDir& data, std::string_view text) {
  const std::string bytes = std::string(kBom) + std::string(text);
  WriteFileBytes(data.path() / "list_observatories.txt",
                 std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

// Returns the bytes as they lie on disk, byte order mark and doubled carriage returns included, so
// that comparisons cover the encoding and line ends too.
std::string ReadListFile(const ScopedDataDir& data) {
  const auto bytes = ReadFileBytes(data.path() / "list_observatories.txt");
  return std::string(bytes.begin(), bytes.end());
}

// Every child element with a value unlike its default.
const Elements kFullEntry = {
    {"unique_id", "1007"},
    {"label", "Rooftop \xC3\x96sterreich"},
    {"name", "Sternwarte Gahberg"},
    {"observatory_status", "1"},
    {"mpc_code", "XXX"},
    {"telescope_design", "Schmidt-Cassegrain"},
    {"telescope_focal_ratio", "f/6.3"},
    {"telescope_aperture", "0.280000"},
    {"camera_readout_noise", "3.500000"},
    {"camera_thermal_noise", "0.020000"},
    {"camera_gain", "0.800000"},
    {"camera_type", "cmos"},
    {"date_obs_reference", "2"},
    {"date_obs_precision", "1"},
    {"enable_date_obs_offset", "1"},
    {"date_obs_offset", "-1.250000"},
    {"enable_rms_time", "1"},
    {"rms_time", "0.300000"},
    {"enable_unc_time", "1"},
    {"unc_time", "0.400000"},
    {"apply_qfactor", "1"},
    {"value_qfactor", "4.000000"},
    {"override_bscale", "1"},
    {"value_bscale", "2.000000"},
    {"override_bzero", "1"},
    {"value_bzero", "0.000000"},
    {"position_precision", "1"},
    {"magnitude_precision", "1"},
    {"state_lat_north", "1"},
    {"state_lon_east", "0"},
    {"latitude", "47.933333"},
    {"longitude", "13.566667"},
    {"height_in_meters", "860.000000"},
};

// The active id belongs to the second block, and the first block has just an id and a label. This
// shows that the active entry is looked up by id, not by position, and that values of one entry do
// not leak into another.
TEST(ObservatoryListTest, HandWrittenFileLoadsEveryField) {
  ScopedDataDir data;
  const std::string text =
      ElementLines(
          {{"version", "131071"}, {"active_observatory", "1007"}, {"next_unique_id", "1010"}}) +
      ObservatoryBlock({{"unique_id", "1003"}, {"label", "first"}}) + ObservatoryBlock(kFullEntry);
  WriteListFile(data, text);

  ObservatoryList list;
  ASSERT_TRUE(list.Load());
  EXPECT_EQ(list.activeId, 1007);
  EXPECT_EQ(list.nextId, 1010);
  ASSERT_EQ(list.entries.size(), 2u);
  EXPECT_EQ(list.entries[0].uniqueId, 1003);
  EXPECT_EQ(list.entries[0].name, "Name of observatory");  // missing elements keep defaults

  const Observatory& o = list.entries[1];
  // Compares addresses: Active() points into list.entries and does not hand out a copy, so changes
  // to the vector can leave such a pointer dangling.
  EXPECT_EQ(list.Active(), &o);
  EXPECT_EQ(o.uniqueId, 1007);
  // The file holds the two UTF-8 bytes C3 96; the label is kept as UTF-16, where they become the
  // single unit 00D6. The name in the next check stays a narrow string.
  EXPECT_EQ(o.label, u"Rooftop \u00D6sterreich");
  EXPECT_EQ(o.name, "Sternwarte Gahberg");
  EXPECT_EQ(o.status, kObsStatusApplying);
  EXPECT_EQ(o.mpcCode, "XXX");
  EXPECT_EQ(o.telescopeDesign, "Schmidt-Cassegrain");
  EXPECT_EQ(o.focalRatio, "f/6.3");
  EXPECT_DOUBLE_EQ(o.aperture, 0.28);
  EXPECT_DOUBLE_EQ(o.latitude, 47.933333);
  EXPECT_DOUBLE_EQ(o.longitude, 13.566667);
  EXPECT_DOUBLE_EQ(o.height, 860.0);
  EXPECT_EQ(o.latHemisphere, 1);
  EXPECT_EQ(o.lonHemisphere, 0);
  const CameraTiming& t = o.timing;
  EXPECT_DOUBLE_EQ(t.readoutNoise, 3.5);
  EXPECT_DOUBLE_EQ(t.thermalNoise, 0.02);
  EXPECT_DOUBLE_EQ(t.cameraGain, 0.8);
  EXPECT_EQ(t.cameraType, kCameraTypeCmos);  // "CMOS" in any case
  EXPECT_EQ(t.dateObsReference, 2);
  EXPECT_EQ(t.timestampPrecision, 1);
  EXPECT_TRUE(t.enableDateObsOffset);
  EXPECT_DOUBLE_EQ(t.dateObsOffset, -1.25);
  EXPECT_TRUE(t.includeRmsTime);
  EXPECT_DOUBLE_EQ(t.rmsTime, 0.3);
  EXPECT_TRUE(t.includeUncTime);
  EXPECT_DOUBLE_EQ(t.uncTime, 0.4);
  EXPECT_TRUE(t.applyQFactor);
  EXPECT_DOUBLE_EQ(t.qFactor, 4.0);
  EXPECT_TRUE(t.overrideBscale);
  EXPECT_DOUBLE_EQ(t.bscale, 2.0);
  EXPECT_TRUE(t.overrideBzero);
  // The default is 32768, so a zero here proves that the stored value was read and that zero is
  // not taken for a missing element.
  EXPECT_DOUBLE_EQ(t.bzero, 0.0);
  EXPECT_EQ(t.positionPrecision, 1);
  EXPECT_EQ(t.magnitudePrecision, 1);
}

// Each case is a file with the version and a single block. A field the block leaves out, or names
// in the wrong case, is expected at its default: id 0, CCD camera and an empty code.
TEST(ObservatoryListTest, ElementNamesAndValuesAsTheReaderTakesThem) {
  const struct {
    const char* name;
    Elements children;
    int uniqueId;
    int cameraType;
    std::string mpcCode;
  } cases[] = {
      {"camera type other than CMOS", {{"camera_type", "EMCCD"}}, 0, kCameraTypeCcd, ""},
      {"no camera type", {{"mpc_code", "C95"}}, 0, kCameraTypeCcd, "C95"},
      // Tags match in any case, but the name decides the field exactly.
      {"name in capitals is not the field", {{"MPC_CODE", "C95"}}, 0, kCameraTypeCcd, ""},
      {"unknown child ignored",
       {{"colour", "red"}, {"unique_id", "1001"}},
       1001,
       kCameraTypeCcd,
       ""},
      {"narrow text cut to 99 bytes",
       {{"mpc_code", std::string(120, 'A')}},
       0,
       kCameraTypeCcd,
       std::string(99, 'A')},
      // A two-byte character that would end past byte 99 goes whole.
      {"cut keeps characters whole",
       {{"mpc_code", std::string(98, 'A') + "\xC3\xA9"}},
       0,
       kCameraTypeCcd,
       std::string(98, 'A')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each pass keeps the file of one case from being read by the next.
    ScopedDataDir data;
    WriteListFile(data, ElementLines({{"version", "131071"}}) + ObservatoryBlock(c.children));
    ObservatoryList list;
    ASSERT_TRUE(list.Load());
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].uniqueId, c.uniqueId);
    EXPECT_EQ(list.entries[0].timing.cameraType, c.cameraType);
    EXPECT_EQ(list.entries[0].mpcCode, c.mpcCode);
  }
}

// The result of Load and the number of entries are checked apart, because they answer different
// questions. A missing or different version refuses the whole file, while a broken element after a
// good version still counts as loaded, with the entries completed before it. An entry that is
// itself unclosed is not added, so both broken cases give 1, not 2.
TEST(ObservatoryListTest, VersionAndBrokenElements) {
  const struct {
    const char* name;
    std::string text;
    bool loads;
    std::size_t entries;
  } cases[] = {
      {"other version", ElementLines({{"version", "131072"}}) + ObservatoryBlock({}), false, 0},
      {"no version", ObservatoryBlock({}), false, 0},
      {"version tag in capitals", ElementLines({{"VERSION", "131071"}}) + ObservatoryBlock({}),
       true, 1},
      // Reading stops at the element without its closing tag; what came before stays.
      {"unclosed element",
       ElementLines({{"version", "131071"}}) + ObservatoryBlock({}) + "<note>\r\r\n" +
           ObservatoryBlock({}),
       true, 1},
      {"unclosed last entry",
       ElementLines({{"version", "131071"}}) + ObservatoryBlock({}) + "<observatory>\r\r\n" +
           ElementLines({{"unique_id", "1001"}}),
       true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir data;
    WriteListFile(data, c.text);
    ObservatoryList list;
    EXPECT_EQ(list.Load(), c.loads);
    EXPECT_EQ(list.entries.size(), c.entries);
  }
}

// The refused file carries ids of its own, 1000 and 1005. They must not show up in the list, which
// has to start from the same state as with no file at all.
TEST(ObservatoryListTest, OtherVersionLoadsEmptyAndIsRewrittenAtTheNextSave) {
  ScopedDataDir data;
  WriteListFile(data, ElementLines({{"version", "131072"},
                                    {"active_observatory", "1000"},
                                    {"next_unique_id", "1005"}}) +
                          ObservatoryBlock({{"unique_id", "1000"}}));
  ObservatoryList list;
  EXPECT_FALSE(list.Load());
  EXPECT_TRUE(list.entries.empty());
  EXPECT_EQ(list.activeId, -1);
  EXPECT_EQ(list.nextId, kFirstObservatoryId);

  Observatory added;
  SetDefaultObservatory(added);
  // The entry takes the current next id and the counter moves on in the same step. Starting at
  // 1000, the entry gets 1000 and 1001 is saved, which is the value read back at the end.
  added.uniqueId = list.nextId++;
  added.label = u"new one";
  list.entries.push_back(added);
  list.Save();
  const std::string saved = ReadListFile(data);
  // Save replaces the refused file from its first byte, so the version it now carries is one that
  // Load accepts.
  EXPECT_TRUE(saved.starts_with(std::string(kBom) + "<version>131071</version>\r\r\n"));

  ObservatoryList again;
  ASSERT_TRUE(again.Load());
  ASSERT_EQ(again.entries.size(), 1u);
  EXPECT_EQ(again.entries[0].label, u"new one");
  EXPECT_EQ(again.nextId, 1001);
}

// Just a few fields differ from SetDefaultObservatory. The layout test spells out the remaining
// defaults as text, so a changed default fails there as well.
Observatory Sample() {
  Observatory o;
  SetDefaultObservatory(o);
  o.uniqueId = 1002;
  o.label = u"L";
  o.name = "N";
  o.mpcCode = "568";
  o.timing.dateObsOffset = -0.5;
  o.timing.enableDateObsOffset = true;
  o.timing.cameraType = kCameraTypeCmos;
  o.latitude = 19.8261;
  return o;
}

// The comparison is byte for byte, so the order of the elements, six decimals for real numbers, 0
// or 1 for flags and the capitals in CMOS are all part of the format. A new element in the writer
// needs a line here at the same place.
TEST(ObservatoryListTest, SavedFileLayout) {
  ScopedDataDir data;
  ObservatoryList list;
  list.activeId = 1002;
  list.nextId = 1003;
  list.entries.push_back(Sample());
  list.Save();

  const std::string want =
      std::string(kBom) +
      ElementLines(
          {{"version", "131071"}, {"active_observatory", "1002"}, {"next_unique_id", "1003"}}) +
      ObservatoryBlock({
          {"unique_id", "1002"},
          {"label", "L"},
          {"name", "N"},
          {"observatory_status", "0"},
          {"mpc_code", "568"},
          {"telescope_design", "reflector"},
          {"telescope_focal_ratio", "f/2.2"},
          {"telescope_aperture", "0.360000"},
          {"camera_readout_noise", "13.000000"},
          {"camera_thermal_noise", "0.000000"},
          {"camera_gain", "1.000000"},
          {"camera_type", "CMOS"},
          {"date_obs_reference", "0"},
          {"date_obs_precision", "0"},
          {"enable_date_obs_offset", "1"},
          {"date_obs_offset", "-0.500000"},
          {"enable_rms_time", "0"},
          {"rms_time", "0.000000"},
          {"enable_unc_time", "0"},
          {"unc_time", "0.000000"},
          {"apply_qfactor", "0"},
          {"value_qfactor", "1.000000"},
          {"override_bscale", "0"},
          {"value_bscale", "1.000000"},
          {"override_bzero", "0"},
          {"value_bzero", "32768.000000"},
          {"position_precision", "0"},
          {"magnitude_precision", "0"},
          {"state_lat_north", "0"},
          {"state_lon_east", "1"},
          {"latitude", "19.826100"},
          {"longitude", "100.000000"},
          {"height_in_meters", "1000.000000"},
      });
  EXPECT_EQ(ReadListFile(data), want);
  EXPECT_EQ(FormatObservatoryListText(list), want.substr(kBom.size()));
}

TEST(ObservatoryListTest, SaveAndLoadKeepEntries) {
  ScopedDataDir data;
  ObservatoryList list;
  list.activeId = 1004;
  list.nextId = 1010;
  Observatory a = Sample();
  a.uniqueId = 1004;
  // Latin, Greek, CJK and a character outside the basic plane (a surrogate pair).
  a.label = u"K\u00F6ln \u03A9 \u5929\u6587 \U0001F52D";
  a.name = "Sternwarte K\xC3\xB6ln";
  Observatory b = Sample();
  b.uniqueId = 1001;
  // A camera type the writer has no text for: the element is dropped for this entry instead of
  // being written with a number.
  b.timing.cameraType = 102;
  list.entries = {a, b};
  list.Save();
  const std::string saved = ReadListFile(data);
  // The id opens a block and this entry is the last one, so a search from here on sees nothing but
  // the second entry. Without the start position the camera type of the first entry would be
  // found.
  const std::size_t second = saved.find("<unique_id>1001</unique_id>");
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(saved.find("<camera_type>CMOS</camera_type>"), std::string::npos);
  EXPECT_EQ(saved.find("<camera_type>", second), std::string::npos);

  ObservatoryList loaded;
  ASSERT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.activeId, 1004);
  EXPECT_EQ(loaded.nextId, 1010);
  ASSERT_EQ(loaded.entries.size(), 2u);
  EXPECT_EQ(loaded.entries[0].label, a.label);
  EXPECT_EQ(loaded.entries[0].name, a.name);
  EXPECT_EQ(loaded.entries[0].timing.cameraType, kCameraTypeCmos);
  // Real numbers are saved with six decimals, so the comparison holds because 19.8261 needs just
  // four. A value with more digits would come back rounded.
  EXPECT_DOUBLE_EQ(loaded.entries[0].latitude, a.latitude);
  EXPECT_EQ(loaded.entries[1].uniqueId, 1001);
  EXPECT_EQ(loaded.entries[1].timing.cameraType, kCameraTypeCcd);  // 102 was left out
}

// Clear empties the entries and leaves both ids alone, unlike a failed Load, which also resets
// them. Code that needs a fresh list has to reset the ids itself after Clear.
TEST(ObservatoryListTest, ClearFindAndMissingFiles) {
  ScopedDataDir data;
  ObservatoryList list;
  EXPECT_FALSE(list.Load());  // neither the text list nor an older one
  EXPECT_EQ(list.activeId, -1);
  EXPECT_EQ(list.nextId, kFirstObservatoryId);

  list.entries = {Sample(), Sample()};
  // Both samples start with id 1002. The second must get its own id before the lookup, or 1005
  // would match nothing.
  list.entries[1].uniqueId = 1005;
  list.activeId = 1005;
  list.nextId = 1006;
  EXPECT_EQ(list.FindById(1005), &list.entries[1]);
  EXPECT_EQ(list.FindById(1003), nullptr);
  list.Clear();
  EXPECT_TRUE(list.entries.empty());
  EXPECT_EQ(list.activeId, 1005);
  EXPECT_EQ(list.nextId, 1006);

  // A folder where the file should be: nothing is written and nothing fails loudly.
  std::filesystem::create_directory(data.path() / "list_observatories.txt");
  list.Save();
  EXPECT_TRUE(std::filesystem::is_directory(data.path() / "list_observatories.txt"));
  // A folder under the list's name is not read as a list, so this fails like a missing file.
  EXPECT_FALSE(list.Load());
}

}  // namespace
