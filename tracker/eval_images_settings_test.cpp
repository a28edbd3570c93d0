/*
 * Checks the settings record against bytes laid out by hand, so that a mistake shared by the
 * encoder and the decoder cannot cancel out. HandWritten builds the file, and the tests decode it
 * directly, load it from the data folder, or save it and compare every byte.
 */
#include "tracker/eval_images_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

// A file written by hand at the record's offsets (4 + offset), every field off its default.
std::vector<unsigned char> HandWritten(std::int32_t version, double targetSnr) {
  // Bytes not set below keep 0xEE, so padding and reserved bytes are not zero by accident.
  std::vector<unsigned char> b(4 + 120, 0xEE);
  Put<std::int32_t>(b, 0, version);
  const double limits[] = {2.5, 3.5, 70.0, 30.0, 0.75, 1.5};
  for (int i = 0; i < 6; ++i) Put<double>(b, 4 + 8 * i, limits[i]);
  Put<std::uint8_t>(b, 4 + 48, 0);
  Put<std::uint8_t>(b, 4 + 49, 0);
  Put<std::uint8_t>(b, 4 + 50, 0);
  // The one 1 among the flags: reading them a byte off would set a different field.
  Put<std::uint8_t>(b, 4 + 51, 1);
  Put<std::uint8_t>(b, 4 + 52, 0);
  Put<std::int32_t>(b, 4 + 56, 6);
  Put<double>(b, 4 + 64, targetSnr);
  return b;
}

TEST(EvalImagesSettings, FieldsAtTheirOffsets) {
  const auto s = DecodeEvalImagesSettings(HandWritten(0x20001, 7.5));
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(s->T1_PS, 2.5);
  EXPECT_DOUBLE_EQ(s->T2_IS, 1.5);
  EXPECT_FALSE(s->Update_FITS_Header);
  EXPECT_FALSE(s->Allow_Abort);
  EXPECT_FALSE(s->Abort_PS);
  EXPECT_TRUE(s->Abort_SM);
  EXPECT_FALSE(s->Abort_IS);
  EXPECT_EQ(s->numThreads, 6);
  EXPECT_DOUBLE_EQ(s->Target_SNR, 7.5);
}

TEST(EvalImagesSettings, DefaultsForAMissingForeignOrShortFileAndATinySnr) {
  ScopedDataDir data;
  const EvalImagesSettings defaults;
  EXPECT_TRUE(LoadEvalImagesSettings().Allow_Abort);  // no file
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    bool allowAbort;
    double snr;
  };
  std::vector<unsigned char> shortFile = HandWritten(0x20001, 7.5);
  // 119 bytes follow the version word, one too few, so the whole record is refused.
  shortFile.resize(4 + 119);
  const Case cases[] = {
      {"another version", HandWritten(0x20000, 7.5), defaults.Allow_Abort, defaults.Target_SNR},
      {"cut short", shortFile, defaults.Allow_Abort, defaults.Target_SNR},
      {"SNR below 1e-5", HandWritten(0x20001, 1e-6), false, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(data.path() / "settings_eval_images.dat", c.bytes);
    const EvalImagesSettings s = LoadEvalImagesSettings();
    // Allow_Abort is false in the file and true by default, so it tells a decoded record from a
    // refused one.
    EXPECT_EQ(s.Allow_Abort, c.allowAbort);
    EXPECT_DOUBLE_EQ(s.Target_SNR, c.snr);
  }
}

// Every field back at its offset, the reserved tail as read, the gaps zeroed; a file that
// cannot be written is reported.
TEST(EvalImagesSettings, SaveWritesTheRecordBackAndReportsAFailedWrite) {
  ScopedDataDir data;
  std::vector<unsigned char> file = HandWritten(0x20001, 7.5);
  // Each reserved byte holds its own offset, 72 to 119, so a lost or moved byte shows in the
  // comparison.
  for (std::size_t i = 72; i < 120; ++i) file[4 + i] = static_cast<unsigned char>(i);
  const auto read = DecodeEvalImagesSettings(file);
  ASSERT_TRUE(read);
  ASSERT_TRUE(SaveEvalImagesSettings(*read));
  // The encoder writes zeros to the padding, where the hand-written file held 0xEE.
  for (std::size_t gap : {53, 54, 55, 60, 61, 62, 63}) file[4 + gap] = 0;
  EXPECT_EQ(varnu::test::ReadFileBytes(data.path() / "settings_eval_images.dat"), file);

  ScopedDataDir blocked;
  // A directory under the record's name stands in the way of the file, which makes the save fail.
  std::filesystem::create_directory(blocked.path() / "settings_eval_images.dat");
  EXPECT_FALSE(SaveEvalImagesSettings(*read));
}

}  // namespace
