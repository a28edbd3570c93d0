#include "tracker/eval_thresholds_records.h"

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::PutText;

constexpr std::int32_t kVersion = 0x1ffff;

// A settings record as the window leaves it, each field at its offset; no field holds its
// default.
std::vector<unsigned char> SettingsRecord() {
  std::vector<unsigned char> r(kEvalThresholdsSettingsBytes, 0);
  const double doubles[] = {12.5, 123.0, 1.5, 4.5, 0.25, 0.6, 2.4, 0.3};
  for (std::size_t i = 0; i < std::size(doubles); ++i) Put<double>(r, 8 * i, doubles[i]);
  const std::int32_t ints[] = {3, 33, 7, 11, 91, 13};
  for (std::size_t i = 0; i < std::size(ints); ++i) Put<std::int32_t>(r, 64 + 4 * i, ints[i]);
  r[88] = 0;
  r[89] = 1;
  return r;
}

std::vector<unsigned char> WithVersion(std::int32_t version, std::vector<unsigned char> record) {
  std::vector<unsigned char> file(4, 0);
  Put<std::int32_t>(file, 0, version);
  file.insert(file.end(), record.begin(), record.end());
  return file;
}

std::vector<unsigned char> StepRecord() {
  std::vector<unsigned char> r(kThresholdStepResultBytes, 0);
  Put<double>(r, 0, 2.75);
  Put<double>(r, 8, 1.3);
  Put<double>(r, 16, 18.25);
  r[24] = 1;
  r[25] = 1;
  Put<std::int32_t>(r, 28, 15);
  Put<std::int32_t>(r, 32, 67);
  Put<double>(r, 40, 43.0);
  Put<double>(r, 48, 1234.5);
  Put<std::int32_t>(r, 56, 321);
  return r;
}

std::vector<unsigned char> SummaryRecord() {
  std::vector<unsigned char> r(kEvalThresholdsSummaryBytes, 0);
  Put<std::int64_t>(r, 0, 1700000000);
  Put<std::int64_t>(r, 8, 1700003600);
  r[16] = 1;
  Put<std::int32_t>(r, 20, 30);
  return r;
}

std::vector<unsigned char> SlotInfoRecord() {
  std::vector<unsigned char> r(504, 0);
  const char* labels[] = {"first", "", "third slot", "unlabeled", "fifth"};
  for (int i = 0; i < 5; ++i) PutText(r, 100 * i, labels[i]);
  Put<std::int32_t>(r, 500, 2);
  return r;
}

TEST(EvalThresholdsRecordsTest, SettingsFieldsAtTheirOffsets) {
  const auto s = DecodeEvalThresholdsSettings(SettingsRecord());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->injectedSpeed, 12.5);
  EXPECT_EQ(s->injectedPA, 123.0);
  EXPECT_EQ(s->fwhmStart, 1.5);
  EXPECT_EQ(s->fwhmStop, 4.5);
  EXPECT_EQ(s->fwhmStep, 0.25);
  EXPECT_EQ(s->snrStart, 0.6);
  EXPECT_EQ(s->snrStop, 2.4);
  EXPECT_EQ(s->snrStep, 0.3);
  EXPECT_EQ(s->sensitivityStart, 3);
  EXPECT_EQ(s->sensitivityStop, 33);
  EXPECT_EQ(s->sensitivityStep, 7);
  EXPECT_EQ(s->granularityStart, 11);
  EXPECT_EQ(s->granularityStop, 91);
  EXPECT_EQ(s->granularityStep, 13);
  EXPECT_EQ(s->fwhmUnit, 0);
  EXPECT_EQ(s->computeMagnitude, 1);
  EXPECT_EQ(EncodeEvalThresholdsSettings(*s), SettingsRecord());
}

TEST(EvalThresholdsRecordsTest, StepResultFieldsAtTheirOffsets) {
  const auto s = DecodeThresholdStepResult(StepRecord());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->fwhm, 2.75);
  EXPECT_EQ(s->snr, 1.3);
  EXPECT_EQ(s->magnitude, 18.25);
  EXPECT_EQ(s->fwhmUnit, 1);
  EXPECT_EQ(s->magnitudeComputed, 1);
  EXPECT_EQ(s->sensitivity, 15);
  EXPECT_EQ(s->granularity, 67);
  EXPECT_EQ(s->percentDetected, 43.0);
  EXPECT_EQ(s->timeMs, 1234.5);
  EXPECT_EQ(s->numTracks, 321);
  EXPECT_EQ(EncodeThresholdStepResult(*s), StepRecord());
}

TEST(EvalThresholdsRecordsTest, SummaryFieldsAtTheirOffsets) {
  const auto s = DecodeEvalThresholdsSummary(SummaryRecord());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->startTime, 1700000000);
  EXPECT_EQ(s->endTime, 1700003600);
  EXPECT_EQ(s->started, 1);
  EXPECT_EQ(s->iterations, 30);
  EXPECT_EQ(EncodeEvalThresholdsSummary(*s), SummaryRecord());
}

TEST(EvalThresholdsRecordsTest, RecordsCutShortDecodeAsNothing) {
  auto settings = SettingsRecord();
  settings.pop_back();
  auto step = StepRecord();
  step.pop_back();
  auto summary = SummaryRecord();
  summary.pop_back();
  EXPECT_FALSE(DecodeEvalThresholdsSettings(settings));
  EXPECT_FALSE(DecodeThresholdStepResult(step));
  EXPECT_FALSE(DecodeEvalThresholdsSummary(summary));
}

// Slot 0 is file 1 and slot 4 file 5; each load takes only its own file.
TEST(EvalThresholdsRecordsTest, SlotFilesAreNumberedFromOne) {
  varnu::test::ScopedDataDir data;
  for (int slot = 0; slot < 5; ++slot) {
    SCOPED_TRACE(slot);
    EvalThresholdsSettings s;
    s.granularityStop = 50 + slot;
    ASSERT_TRUE(SaveEvalThresholdsSlot(slot, s));
    const std::string path =
        DataFolderFile("/eval_thresholds_slot" + std::to_string(slot + 1) + ".dat");
    const auto bytes = varnu::test::ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 156u);
    std::int32_t version = 0, stop = 0;
    std::memcpy(&version, bytes.data(), 4);
    std::memcpy(&stop, bytes.data() + 4 + 80, 4);
    EXPECT_EQ(version, kVersion);
    EXPECT_EQ(stop, 50 + slot);
  }
  for (int slot = 0; slot < 5; ++slot) {
    EvalThresholdsSettings s;
    ASSERT_TRUE(LoadEvalThresholdsSlot(slot, s));
    EXPECT_EQ(s.granularityStop, 50 + slot);
  }
  EvalThresholdsSettings s;
  EXPECT_FALSE(SaveEvalThresholdsSlot(5, s));
  EXPECT_FALSE(LoadEvalThresholdsSlot(-1, s));
}

TEST(EvalThresholdsRecordsTest, BadSlotFilesLeaveTheSettings) {
  varnu::test::ScopedDataDir data;
  const std::string path = DataFolderFile("/eval_thresholds_slot3.dat");
  std::vector<unsigned char> shortFile = WithVersion(kVersion, SettingsRecord());
  shortFile.pop_back();
  const struct {
    const char* name;
    std::optional<std::vector<unsigned char>> file;
    bool loaded;
  } cases[] = {
      {"missing", std::nullopt, false},
      {"short", shortFile, false},
      {"other version", WithVersion(0x20000, SettingsRecord()), false},
      {"current", WithVersion(kVersion, SettingsRecord()), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path);
    if (c.file) varnu::test::WriteFileBytes(path, *c.file);
    EvalThresholdsSettings s;
    EXPECT_EQ(LoadEvalThresholdsSlot(2, s), c.loaded);
    EXPECT_EQ(s.injectedSpeed, c.loaded ? 12.5 : 0.0);
    EXPECT_EQ(s.granularityStop, c.loaded ? 91 : 67);
  }
}

TEST(EvalThresholdsRecordsTest, SlotInfoFile) {
  varnu::test::ScopedDataDir data;
  const std::string path = DataFolderFile("/eval_slot_info.dat");
  auto badSlot = SlotInfoRecord();
  Put<std::int32_t>(badSlot, 500, 7);
  auto shortFile = WithVersion(kVersion, SlotInfoRecord());
  shortFile.pop_back();
  const struct {
    const char* name;
    std::optional<std::vector<unsigned char>> file;
    bool loaded;
    std::int32_t slot;
  } cases[] = {
      {"missing", std::nullopt, false, 4},
      {"short", shortFile, false, 4},
      {"other version", WithVersion(0x20001, SlotInfoRecord()), false, 4},
      {"current", WithVersion(kVersion, SlotInfoRecord()), true, 2},
      {"slot out of range", WithVersion(kVersion, badSlot), true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path);
    if (c.file) varnu::test::WriteFileBytes(path, *c.file);
    EvalSlotInfo info;
    info.labels[0] = "kept";
    info.currentSlot = 4;
    EXPECT_EQ(LoadEvalSlotInfo(info), c.loaded);
    EXPECT_EQ(info.currentSlot, c.slot);
    EXPECT_EQ(info.labels[0], c.loaded ? "first" : "kept");
    if (c.loaded) {
      EXPECT_EQ(info.labels[1], "");
      EXPECT_EQ(info.labels[2], "third slot");
      EXPECT_EQ(info.labels[4], "fifth");
    }
  }
}

TEST(EvalThresholdsRecordsTest, SavedSlotInfoHoldsLabelsAtTheirOffsets) {
  varnu::test::ScopedDataDir data;
  EvalSlotInfo info;
  info.labels = {"first", "", "third slot", "unlabeled", "fifth"};
  info.currentSlot = 2;
  ASSERT_TRUE(SaveEvalSlotInfo(info));
  EXPECT_EQ(varnu::test::ReadFileBytes(DataFolderFile("/eval_slot_info.dat")),
            WithVersion(kVersion, SlotInfoRecord()));

  // A label longer than its field keeps 99 characters and its terminating NUL.
  info.labels[1] = std::string(150, 'x');
  ASSERT_TRUE(SaveEvalSlotInfo(info));
  EvalSlotInfo read;
  ASSERT_TRUE(LoadEvalSlotInfo(read));
  EXPECT_EQ(read.labels[1], std::string(99, 'x'));
  EXPECT_EQ(read.labels[2], "third slot");
}

}  // namespace
