// The drizzle run's pieces that stand alone: reference choice, output names, the removal of
// earlier outputs, the settings file and the command line.

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/binary_io.h"
#include "improc/drizzle_output_wcs.h"
#include "improc/drizzle_run.h"
#include "improc/drizzle_settings.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

TEST(DrizzleRunTest, ReferenceIsFirstLastOrMiddleOfTheSolvedFrames) {
  const std::vector<std::int32_t> three = {0, 2, 5}, four = {1, 2, 3, 6};
  const struct {
    const std::vector<std::int32_t>* solved;
    std::int32_t reference, expected;
  } cases[] = {{&three, 0, 2}, {&three, 2, 2}, {&three, 1, 0}, {&three, 3, 5}, {&four, 0, 3},
               {&four, 2, 3},  {&four, 1, 1},  {&four, 3, 6},  {&four, 7, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    EXPECT_EQ(DrizzleReferenceIndex(*c.solved, c.reference), c.expected);
  }
  EXPECT_EQ(DrizzleReferenceIndex({}, 0), -1);
}

TEST(DrizzleRunTest, OutputNamesFollowTheMode) {
  EXPECT_EQ(DrizzleOutputName(0, "V"), "out_V.fit");
  EXPECT_EQ(DrizzleOutputName(1, "V"), "out_all.fit");
}

// Only regular files of the run's own names go; a link, a folder, other names and an image of
// the run stay.
TEST(DrizzleRunTest, RemovalTakesOnlyEarlierOutputs) {
  TempDir dir;
  const fs::path out = dir.path() / "out";
  fs::create_directories(out / "out_sub.fit");
  for (const char* name : {"out_V.fit", "out_all.fit", "out_R.fits", "notes.txt", "out_.fit",
                           "my_out_V.fit", "out_image.fit"})
    WriteFileBytes(out / name, {'x'});
  WriteFileBytes(dir.path() / "elsewhere.fit", {'y'});
  fs::create_symlink(dir.path() / "elsewhere.fit", out / "out_link.fit");
  const std::vector<std::string> keep = {(out / "out_image.fit").string()};
  const auto removed = RemoveDrizzleOutputs(out.string(), keep);
  EXPECT_EQ(removed, (std::vector<std::string>{(out / "out_V.fit").string(),
                                               (out / "out_all.fit").string()}));
  for (const char* name : {"out_R.fits", "notes.txt", "out_.fit", "my_out_V.fit", "out_image.fit",
                           "out_link.fit", "out_sub.fit"})
    EXPECT_TRUE(fs::exists(fs::symlink_status(out / name))) << name;
  EXPECT_TRUE(fs::exists(dir.path() / "elsewhere.fit"));
  EXPECT_TRUE(RemoveDrizzleOutputs((dir.path() / "missing").string(), {}).empty());
}

// Pixel offsets from the reference pixel grow by the scale: CRPIX follows, CD and each SIP term
// u^p v^q shrink by scale^(1 - p - q); the output's own cards go.
TEST(DrizzleRunTest, OutputTakesTheReferenceSolutionOntoItsLattice) {
  FitsFile reference, output;
  const std::pair<const char*, double> cards[] = {
      {"CRPIX1", 50.5}, {"CRPIX2", 40.0}, {"CD1_1", -2e-4}, {"CD2_2", 3e-4},
      {"A_ORDER", 2},   {"A_0_1", 1e-3},  {"A_2_0", 4e-6},  {"BP_1_1", -8e-6}};
  for (const auto& [keyword, value] : cards)
    reference.InsertCard(FitsValue::Real(value), keyword, {}, -1);
  reference.InsertCard(FitsValue::String("RA---TAN-SIP"), "CTYPE1", {}, -1);
  output.InsertCard(FitsValue::Real(7.0), "CRPIX1", {}, -1);
  output.InsertCard(FitsValue::Real(1e-2), "A_1_1", {}, -1);
  output.InsertCard(FitsValue::String("V"), "FILTER", {}, -1);
  const struct {
    std::int32_t scale;
    double crpix1, crpix2, cd11, cd22, a01, a20, bp11;
  } cases[] = {{1, 50.5, 40.0, -2e-4, 3e-4, 1e-3, 4e-6, -8e-6},
               {2, 100.0, 79.0, -1e-4, 1.5e-4, 1e-3, 2e-6, -4e-6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    FitsFile out = output;
    SetDrizzleOutputWcs(out, reference, c.scale);
    const std::pair<const char*, double> expected[] = {
        {"CRPIX1", c.crpix1}, {"CRPIX2", c.crpix2}, {"CD1_1", c.cd11}, {"CD2_2", c.cd22},
        {"A_ORDER", 2},       {"A_0_1", c.a01},     {"A_2_0", c.a20},  {"BP_1_1", c.bp11}};
    for (const auto& [keyword, value] : expected) {
      double read = 0.0;
      EXPECT_TRUE(out.GetDouble(keyword, read)) << keyword;
      EXPECT_NEAR(read, value, std::abs(value) * 1e-9) << keyword;
    }
    EXPECT_FALSE(out.Lookup("A_1_1"));
    EXPECT_EQ(ParseFitsValue(out.Lookup("CTYPE1").value_or("")), "RA---TAN-SIP");
    EXPECT_EQ(ParseFitsValue(out.Lookup("FILTER").value_or("")), "V");
  }
}

TEST(DrizzleRunTest, SettingsFileHoldsTheRecordAfterItsVersion) {
  ScopedDataDir data;
  DrizzleSettings loaded;
  EXPECT_FALSE(LoadDrizzleSettings(loaded));
  EXPECT_EQ(loaded, DrizzleSettings{});
  const DrizzleSettings s{0.75, 3, 1, 1, 2};
  ASSERT_TRUE(SaveDrizzleSettings(s));
  const auto bytes = varnu::test::ReadFileBytes(data.path() / "settings_drizzle.dat");
  ASSERT_EQ(bytes.size(), 84u);
  ByteReader r(bytes);
  EXPECT_EQ(r.Int32(), 0x20003);
  EXPECT_EQ(r.Double(), 0.75);
  for (std::int32_t expected : {3, 1, 1, 2}) EXPECT_EQ(r.Int32(), expected);
  EXPECT_TRUE(std::all_of(bytes.begin() + 28, bytes.end(), [](unsigned char b) { return b == 0; }));
  ASSERT_TRUE(LoadDrizzleSettings(loaded));
  EXPECT_EQ(loaded, s);

  auto foreign = EncodeDrizzleSettingsFile(s);
  foreign[0] = 0x04;
  WriteFileBytes(data.path() / "settings_drizzle.dat", foreign);
  EXPECT_FALSE(LoadDrizzleSettings(loaded));
  EXPECT_EQ(loaded, DrizzleSettings{});
}

}  // namespace
