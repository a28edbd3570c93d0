#include "reports/obs_list_ades_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/test_support.h"

namespace {

std::vector<unsigned char> File(std::int32_t version, unsigned char keepOpen,
                                unsigned char autoReset, std::size_t recordBytes = 56) {
  std::vector<unsigned char> file(4 + recordBytes, 0);
  varnu::test::Put(file, 0, version);
  file[4] = keepOpen;
  if (recordBytes > 1) file[5] = autoReset;
  return file;
}

TEST(ObsListAdesSettingsTest, BytesZeroAndOneAfterTheVersionWord) {
  struct Case {
    bool keepOpen, autoReset;
  };
  for (const Case c :
       {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    const ObsListAdesSettings s{c.keepOpen, c.autoReset};
    const auto file = File(0x1ffff, c.keepOpen, c.autoReset);
    EXPECT_EQ(EncodeObsListAdesSettings(s), file);
    EXPECT_EQ(DecodeObsListAdesSettings(file), s);
  }
}

TEST(ObsListAdesSettingsTest, OtherVersionsAndShortFilesKeepEverythingOff) {
  for (const auto& bytes : {File(0x20000, 1, 1), File(0x1fffe, 1, 1), File(0x1ffff, 1, 1, 55)})
    EXPECT_EQ(DecodeObsListAdesSettings(bytes), ObsListAdesSettings{});
}

TEST(ObsListAdesSettingsTest, SavedSettingsLoadBack) {
  varnu::test::ScopedDataDir data;
  EXPECT_EQ(LoadObsListAdesSettings(), ObsListAdesSettings{});
  const ObsListAdesSettings s{true, false};
  ASSERT_TRUE(SaveObsListAdesSettings(s));
  EXPECT_EQ(varnu::test::ReadFileBytes(data.path() / "settings_obs_list_ades.dat"),
            File(0x1ffff, 1, 0));
  EXPECT_EQ(LoadObsListAdesSettings(), s);
}

}  // namespace
