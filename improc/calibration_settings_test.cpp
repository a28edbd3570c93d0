/*
 * Checks the settings codec against byte images built by hand, and loading and saving against
 * files in a scoped data folder. HandFile places values at literal record offsets, independent of
 * the encoder, so a matching mistake in encoder and decoder would still show. The load tests
 * create their ScopedDataDir before touching a file, because the settings paths resolve through
 * the data folder.
 */
#include "improc/calibration_settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;
using Bytes = std::vector<unsigned char>;

// A file laid out by hand at the documented offsets: version word, then the record.
class HandFile {
 public:
  HandFile(std::int32_t version, std::size_t recordBytes) : bytes_(4 + recordBytes, 0) {
    // Offset -4 lands on the version word, since Put adds 4 to skip it.
    Int32(-4, version);
  }
  HandFile& Int32(std::ptrdiff_t at, std::int32_t v) { return Put(at, &v, 4); }
  HandFile& Double(std::ptrdiff_t at, double v) { return Put(at, &v, 8); }
  HandFile& Byte(std::ptrdiff_t at, unsigned char v) { return Put(at, &v, 1); }
  // No terminator is written; the zero-filled buffer supplies it as long as the text is shorter
  // than its field.
  HandFile& Text(std::ptrdiff_t at, const std::string& t) { return Put(at, t.data(), t.size()); }
  const Bytes& bytes() const { return bytes_; }

 private:
  HandFile& Put(std::ptrdiff_t at, const void* data, std::size_t n) {
    std::memcpy(bytes_.data() + 4 + at, data, n);
    return *this;
  }
  Bytes bytes_;
};

TEST(CalibrationSettings, CurrentFileFieldsSitAtTheirOffsets) {
  HandFile f(0x20003, 12400);
  f.Int32(0, 1).Text(4, "/m/bias.fit").Int32(4100, 2).Text(4104, "/m/darks");
  f.Byte(8200, 1).Byte(8201, 1).Int32(8204, 2).Text(8208, "/m/flats");
  // 12305 and 12307 stay 0, so a flag read from a neighbour's byte fails the EXPECT_FALSE below.
  f.Byte(12304, 1).Byte(12306, 1).Byte(12308, 1).Double(12312, 0.85);
  f.Byte(12320, 1).Double(12328, 12.0).Byte(12336, 1).Byte(12376, 1);
  const auto s = DecodeCalibrationSettingsFile(f.bytes());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->biasMode, 1);
  EXPECT_EQ(s->biasPath, "/m/bias.fit");
  EXPECT_EQ(s->darkMode, 2);
  EXPECT_EQ(s->darkPath, "/m/darks");
  EXPECT_TRUE(s->subtractBiasFromDark && s->scaleDark && s->calibrateFlat && s->normalise);
  EXPECT_FALSE(s->pseudoFlat || s->fixHotPixels);
  EXPECT_EQ(s->flatMode, 2);
  EXPECT_EQ(s->flatPath, "/m/flats");
  EXPECT_TRUE(s->applyScaling && s->addPedestal && s->fixRowsColumns && s->invertPixels);
  EXPECT_EQ(s->scalingFactor, 0.85);
  EXPECT_EQ(s->pedestal, 12.0);
  // Comparing whole files also proves that the padding is zero and the record is exactly 12400
  // bytes long.
  EXPECT_EQ(EncodeCalibrationSettingsFile(*s), f.bytes());
}

TEST(CalibrationSettings, OlderLayoutsAreReadAndOthersRefused) {
  HandFile oldest(0x1ffff, 12368);
  oldest.Int32(8200, 1).Text(8204, "/f.fit").Byte(12300, 1).Byte(12303, 1).Byte(12304, 1);
  // An int32 in this layout; the 2 must come out as the double 2.0.
  oldest.Int32(12308, 2);
  auto s = DecodeCalibrationSettingsFile(oldest.bytes());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->flatMode, 1);
  EXPECT_EQ(s->flatPath, "/f.fit");
  EXPECT_TRUE(s->pseudoFlat && s->scaleDark && s->applyScaling);
  EXPECT_FALSE(s->normalise);
  EXPECT_EQ(s->scalingFactor, 2.0);

  HandFile noRows(0x20001, 12336);
  noRows.Byte(12307, 1).Double(12312, 1.5);
  s = DecodeCalibrationSettingsFile(noRows.bytes());
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->fixHotPixels);
  EXPECT_EQ(s->scalingFactor, 1.5);
  EXPECT_FALSE(s->fixRowsColumns || s->invertPixels);

  // The length is valid here, so the version alone causes the refusal.
  EXPECT_FALSE(DecodeCalibrationSettingsFile(HandFile(0x20002, 12400).bytes()));
  Bytes cut = HandFile(0x20003, 12400).bytes();
  // One byte short: 12399 of 12400 record bytes with a known version.
  cut.resize(cut.size() - 1);
  EXPECT_FALSE(DecodeCalibrationSettingsFile(cut));
}

TEST(CalibrationSettings, UnknownVersionLoadsTheDefaultsAndReportsFailure) {
  ScopedDataDir data;
  HandFile f(0x20002, 12400);
  f.Int32(4100, 1);
  WriteFileBytes(data.path() / kCalibrationSettingsFile, f.bytes());
  CalibrationSettings s;
  // A non-default start value, together with the file's own darkMode of 1, makes both a skipped
  // reset and a partly decoded record visible.
  s.darkMode = 2;
  EXPECT_FALSE(LoadCalibrationSettings(s));
  EXPECT_EQ(s, CalibrationSettings{});
}

TEST(CalibrationSettings, WithoutAFileTheTwoOldestFilesAreMigrated) {
  ScopedDataDir data;
  // Each row maps a legacy flat mode to the mode and pseudo-flat flag expected from it.
  struct Case {
    std::int32_t flatMode;
    std::int32_t wantFlatMode;
    bool wantPseudoFlat;
  } cases[] = {{0, 0, false}, {1, 1, false}, {2, 0, true}, {3, 1, true}};
  for (const Case& c : cases) {
    HandFile main(0x20000, 8208);
    main.Int32(0, 1).Text(4, "/d.fit").Int32(4100, c.flatMode).Text(4104, "/f.fit");
    main.Byte(8201, 1).Int32(8204, 3);
    WriteFileBytes(data.path() / "conf_calibration_main.dat", main.bytes());
    HandFile second(0x20001, 96);
    second.Byte(32, 1);  // offset 88 stays 0: scale the dark
    WriteFileBytes(data.path() / "conf_calibration_main2.dat", second.bytes());
    CalibrationSettings s;
    EXPECT_TRUE(LoadCalibrationSettings(s));
    EXPECT_EQ(s.darkMode, 1);
    EXPECT_EQ(s.darkPath, "/d.fit");
    EXPECT_EQ(s.flatPath, "/f.fit");
    EXPECT_EQ(s.flatMode, c.wantFlatMode) << c.flatMode;
    EXPECT_EQ(s.pseudoFlat, c.wantPseudoFlat) << c.flatMode;
    EXPECT_TRUE(s.fixHotPixels && s.applyScaling && s.scaleDark);
    EXPECT_FALSE(s.normalise);
    EXPECT_EQ(s.scalingFactor, 3.0);
  }
  // A legacy file of another version is ignored.
  WriteFileBytes(data.path() / "conf_calibration_main.dat", HandFile(0x20001, 8208).bytes());
  // Left in place, it would still switch on applyScaling and scaleDark, and the comparison with
  // the defaults would fail.
  std::filesystem::remove(data.path() / "conf_calibration_main2.dat");
  CalibrationSettings s;
  EXPECT_TRUE(LoadCalibrationSettings(s));
  EXPECT_EQ(s, CalibrationSettings{});
}

TEST(CalibrationSettings, TheObservatoryCopyWinsOnlyWhenFlaggedAndPresent) {
  ScopedDataDir data;
  CalibrationSettings common, own;
  common.darkMode = 1;
  own.darkMode = 2;
  ASSERT_TRUE(SaveCalibrationSettings(false, common));
  CalibrationSettings s;
  // The flag is set while only the common file has been saved, so the next load exercises the
  // fallback.
  WriteObsFlag(kCalibrationSettingsFile, 1);
  ASSERT_TRUE(LoadCalibrationSettings(s));
  EXPECT_EQ(s.darkMode, 1);  // flagged, but no copy yet
  ASSERT_TRUE(SaveCalibrationSettings(true, own));
  ASSERT_TRUE(LoadCalibrationSettings(s));
  EXPECT_EQ(s.darkMode, 2);
  // Nothing is saved again here; clearing the flag alone brings darkMode back from 2 to the common
  // 1.
  WriteObsFlag(kCalibrationSettingsFile, 0);
  ASSERT_TRUE(LoadCalibrationSettings(s));
  EXPECT_EQ(s.darkMode, 1);
}

}  // namespace
