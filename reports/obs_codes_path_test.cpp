#include "reports/obs_codes_path.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/test_support.h"

namespace {

using varnu::test::Put;
using varnu::test::ReadFileBytes;
using varnu::test::WriteFileBytes;

TEST(ObsCodesPathTest, StoredPathIsVersionAndFixedField) {
  varnu::test::ScopedDataDir data;
  const std::string path = "/home/observer/lists/ObsCodes.html";
  ASSERT_TRUE(SaveObsCodesPath(path));
  std::vector<unsigned char> want(4 + kObsCodesPathBytes, 0);
  Put<std::int32_t>(want, 0, 0x1ffff);
  std::copy(path.begin(), path.end(), want.begin() + 4);
  EXPECT_EQ(ReadFileBytes(data.path() / "obs_codes_conf.dat"), want);
  EXPECT_EQ(LoadObsCodesPath(), path);
}

TEST(ObsCodesPathTest, FilesThatHoldNoPath) {
  const struct {
    const char* name;
    std::int32_t version;
    std::size_t size;
  } cases[] = {
      {"other version", 0x10000, 4 + kObsCodesPathBytes},
      {"short field", 0x1ffff, 4 + 100},
      {"no version", 0x1ffff, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    varnu::test::ScopedDataDir data;
    std::vector<unsigned char> bytes(std::max<std::size_t>(c.size, 4), 'x');
    Put<std::int32_t>(bytes, 0, c.version);
    bytes.resize(c.size);
    WriteFileBytes(data.path() / "obs_codes_conf.dat", bytes);
    EXPECT_FALSE(LoadObsCodesPath().has_value());
  }
  varnu::test::ScopedDataDir empty;
  EXPECT_FALSE(LoadObsCodesPath().has_value());
}

TEST(ObsCodesPathTest, LookupThroughTheStoredList) {
  varnu::test::ScopedDataDir data;
  EXPECT_EQ(LookupStoredObsCode("000").status, ObsCodeLookup::kNoList);

  const auto list = data.path() / "ObsCodes.html";
  ASSERT_TRUE(SaveObsCodesPath(list.string()));
  EXPECT_EQ(LookupStoredObsCode("000").status, ObsCodeLookup::kNoList);  // no file yet
  std::ofstream(list) << "<pre>\n";
  EXPECT_EQ(LookupStoredObsCode("000").status, ObsCodeLookup::kNoList);  // no station in it

  std::ofstream(list) << "000   0.0000 0.62411 +0.77873 Greenwich\n";
  const ObsCodeLookupResult found = LookupStoredObsCode("000");
  EXPECT_EQ(found.status, ObsCodeLookup::kFound);
  EXPECT_EQ(found.entry.name, "Greenwich");
  EXPECT_EQ(LookupStoredObsCode("001").status, ObsCodeLookup::kNotFound);
}

}  // namespace
