#include "reports/obs_list_csv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/time_conversions.h"
#include "tests/obs_record_fixtures.h"
#include "tests/test_support.h"

namespace {

std::string ReadText(const std::filesystem::path& path) {
  const std::vector<unsigned char> bytes = varnu::test::ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

// 2024 AB12 at 10h 02m 00.3s, -12 15 15.0, exposures of 60 s from 03:00 and 03:10 UTC of
// 2024-01-14: mid time 03:05:30, JD 2460323.5 + 11130 / 86400.
ObsRecord Record() {
  return varnu::test::SampleObsRecord("", "2024 AB12", "vk01");
}

Observatory Site(int positionPrecision) {
  Observatory site;
  site.mpcCode = "K26";
  site.timing.positionPrecision = positionPrecision;
  return site;
}

TEST(ObsListCsvTest, LineAtEachPositionPrecision) {
  struct Case {
    int precision;
    const char* ra;
    const char* dec;
  };
  const Case cases[] = {
      {0, "10 02 00.30", "-12 15 15.0"},
      {1, "10 02 00.300", "-12 15 15.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.precision);
    EXPECT_EQ(FormatObsCsvLine(Record(), Site(c.precision), false),
              std::string("     K24A12B,2024 01 14.12882 ,2460323.628819,") + c.ra + "," + c.dec +
                  ",17.346,V,K26\r\n");
  }
}

TEST(ObsListCsvTest, WritesEveryRecordInListOrder) {
  varnu::test::TempDir dir;
  ObsRecordList list = {Record(), Record()};
  SetFieldText(list[1].provID, "");
  SetFieldText(list[1].permID, "433");
  list[1].mag = 15.0;
  const Observatory site = Site(0);
  MpcReportInputs inputs;
  inputs.observatory = &site;
  inputs.catalogSettingsValid = true;
  const std::filesystem::path path = dir.path() / "list.csv";
  ASSERT_FALSE(WriteCsvFile(list, inputs, path.string()).has_value());
  const std::string text = ReadText(path);
  const std::size_t second = text.find("\r\n") + 2;
  EXPECT_TRUE(text.starts_with("     K24A12B,")) << text;
  EXPECT_EQ(text.substr(second, 13), "00433       ,") << text;
  EXPECT_EQ(text.find(",15.000,V,K26\r\n", second) + 15, text.size()) << text;
}

TEST(ObsListCsvTest, RefusalsWriteNothing) {
  varnu::test::TempDir dir;
  const Observatory site = Site(0);
  struct Case {
    bool catalogValid;
    bool observatory;
    const char* file;
    ReportFailure failure;
  };
  const Case cases[] = {
      {false,
       true,
       "a.csv",
       {"Star catalog settings need to be updated\r\nPlease go to Settings->Star Catalog", ""}},
      {true,
       false,
       "b.csv",
       {"Please specify Observatory information\r\nSettings->Observatory", "Error"}},
      {true, true, "no_such_folder/c.csv", {"Could not open file for writing", "Error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    MpcReportInputs inputs;
    inputs.catalogSettingsValid = c.catalogValid;
    inputs.observatory = c.observatory ? &site : nullptr;
    const std::filesystem::path path = dir.path() / c.file;
    const auto failure = WriteCsvFile({Record()}, inputs, path.string());
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->text, c.failure.text);
    EXPECT_EQ(failure->caption, c.failure.caption);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

}  // namespace
