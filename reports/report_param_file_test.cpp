/*
 * Compares the settings file with a byte image built by hand at literal offsets, so a field that
 * moves in both the encoder and the decoder is still noticed. HandBuiltFile and HandBuiltParams
 * describe the same station and must be changed together. The tests with files run in a
 * ScopedDataDir and write their input there before loading.
 */
#include "reports/report_param_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/record_fields.h"
#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::PutText;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

// The file as the layout table gives it: no version word, fields packed at these offsets.
std::vector<unsigned char> HandBuiltFile(std::uint8_t roving) {
  // Starts as zeros, so text padding is expected to be zero as well. Fields are unaligned: the
  // roving byte at 100 pushes the name to 101 and the first double to 201.
  std::vector<unsigned char> bytes(741, 0);
  PutText(bytes, 0, "H21");
  bytes[100] = roving;
  PutText(bytes, 101, "Hill Top");
  Put(bytes, 201, 12.5);
  Put<std::int32_t>(bytes, 209, 1);
  Put(bytes, 213, 45.25);
  Put<std::int32_t>(bytes, 221, 0);
  Put(bytes, 225, 321.5);
  PutText(bytes, 233, "A. Submitter");
  PutText(bytes, 333, "B. Observer");
  PutText(bytes, 433, "C. Measurer");
  PutText(bytes, 533, "reflector");
  Put(bytes, 633, 0.4);
  PutText(bytes, 641, "f/4.5");
  return bytes;
}

// Leaves status at its default, because the record itself holds only the roving byte; tests set it
// when they need another.
ReportParams HandBuiltParams() {
  ReportParams p;
  p.mpcCode = "H21";
  p.name = "Hill Top";
  p.longitude = 12.5;
  p.lonHemisphere = 1;
  p.latitude = 45.25;
  p.latHemisphere = 0;
  p.height = 321.5;
  p.submitter = "A. Submitter";
  p.observers = "B. Observer";
  p.measurers = "C. Measurer";
  p.design = "reflector";
  p.aperture = 0.4;
  p.focalRatio = "f/4.5";
  return p;
}

TEST(ReportParamFileTest, WrittenFieldsSitAtTheirOffsets) {
  // Having a code and applying for one both give roving byte 0, so the record alone cannot tell
  // them apart.
  for (int status : {kObsStatusHaveCode, kObsStatusApplying, kObsStatusRoving}) {
    ReportParams p = HandBuiltParams();
    p.status = status;
    EXPECT_EQ(EncodeReportParams(p), HandBuiltFile(status == kObsStatusRoving ? 1 : 0)) << status;
  }
}

TEST(ReportParamFileTest, LongTextsAreCutToTheirFields) {
  ReportParams p;
  p.name = std::string(150, 'n');
  const auto bytes = EncodeReportParams(p);
  ASSERT_EQ(bytes.size(), kReportParamBytes);
  // Building the string stops at the first NUL, so a length of 99 proves that byte 200, the
  // field's last, is the terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[101])), std::string(99, 'n'));
  // The longitude starts right behind the name; still 0.0, it shows that the cut text did not
  // spill over.
  EXPECT_DOUBLE_EQ(GetField<double>(bytes, 201), 0.0);
}

TEST(ReportParamFileTest, StatusComesFromItsFileElseFromTheRovingByte) {
  // "stored applying" and "stored roving" pair a status with a roving byte that contradicts it, so
  // they pass only if the status file wins.
  const struct {
    const char* name;
    std::uint8_t roving;
    std::optional<std::int32_t> stored;
    int status;
  } cases[] = {
      {"no status file, not roving", 0, std::nullopt, kObsStatusHaveCode},
      {"no status file, roving", 1, std::nullopt, kObsStatusRoving},
      {"stored applying", 1, 1, kObsStatusApplying},
      {"stored older applying", 0, 2, kObsStatusApplying},
      {"stored roving", 0, 3, kObsStatusRoving},
      {"stored unknown", 0, 9, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new data folder each time keeps one case's status file from reaching the next.
    ScopedDataDir data;
    WriteFileBytes(data.path() / "report_param_conf.dat", HandBuiltFile(c.roving));
    if (c.stored) {
      std::vector<unsigned char> status(4);
      Put(status, 0, *c.stored);
      WriteFileBytes(data.path() / "report_param_conf_obs_status.dat", status);
    }
    ReportParams p;
    ASSERT_TRUE(LoadReportParams(p));
    ReportParams expected = HandBuiltParams();
    expected.status = c.status;
    EXPECT_EQ(p, expected);
  }
}

TEST(ReportParamFileTest, MissingOrShortFileChangesNothing) {
  ScopedDataDir data;
  ReportParams p = HandBuiltParams();
  // Differs from the "Hill Top" in the short file, so a partial load would show.
  p.name = "Kept";
  EXPECT_FALSE(LoadReportParams(p));
  auto shortFile = HandBuiltFile(0);
  // 740 bytes, one less than the smallest size accepted.
  shortFile.pop_back();
  WriteFileBytes(data.path() / "report_param_conf.dat", shortFile);
  EXPECT_FALSE(LoadReportParams(p));
  EXPECT_EQ(p.name, "Kept");
}

TEST(ReportParamFileTest, SaveWritesBothFilesAndReadsBack) {
  ScopedDataDir data;
  ReportParams p = HandBuiltParams();
  p.status = kObsStatusRoving;
  SaveReportParams(p);
  EXPECT_EQ(ReadFileBytes(data.path() / "report_param_conf.dat"), HandBuiltFile(1));
  const auto status = ReadFileBytes(data.path() / "report_param_conf_obs_status.dat");
  ASSERT_EQ(status.size(), 4u);
  EXPECT_EQ(GetField<std::int32_t>(status, 0), kObsStatusRoving);
  // Starts with the default status, so equality with p requires the roving status to have been
  // restored.
  ReportParams back;
  ASSERT_TRUE(LoadReportParams(back));
  EXPECT_EQ(back, p);
}

}  // namespace
