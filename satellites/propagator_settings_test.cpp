#include "satellites/propagator_settings.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

TEST(PropagatorSettingsTest, StepCodeOnlyFromAWholeRecordOfItsVersion) {
  varnu::test::ScopedDataDir data;
  const auto path = data.path() / "settings_tle_propagator.dat";
  EXPECT_EQ(LoadPropagatorSettings().stepCode, 100);
  ASSERT_TRUE(SavePropagatorSettings({103}));
  const auto bytes = varnu::test::ReadFileBytes(path);
  std::vector<unsigned char> expected(68, 0);
  varnu::test::Put<std::int32_t>(expected, 0, 0x1ffff);
  varnu::test::Put<std::int32_t>(expected, 4, 103);
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(LoadPropagatorSettings().stepCode, 103);

  const struct {
    const char* what;
    std::int32_t version;
    std::size_t size;
  } refused[] = {{"other version", 0x20000, 68}, {"cut short", 0x1ffff, 67}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> file(c.size, 0);
    varnu::test::Put<std::int32_t>(file, 0, c.version);
    varnu::test::Put<std::int32_t>(file, 4, 105);
    varnu::test::WriteFileBytes(path, file);
    EXPECT_EQ(LoadPropagatorSettings().stepCode, 100);
  }
}

}  // namespace
