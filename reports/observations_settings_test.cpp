/*
 * Pins the exact bytes on disk and the cases in which loading must give nothing.
 */
#include "reports/observations_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/test_support.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::WriteFileBytes;

TEST(ObservationsSettingsTest, TheOptionIsTheByteAfterTheVersion) {
  varnu::test::ScopedDataDir data;
  EXPECT_FALSE(LoadObservationsAutoReset());
  ASSERT_TRUE(SaveObservationsAutoReset(0));
  // The version is stored low byte first, followed by the option.
  const std::vector<unsigned char> expected = {0xff, 0xff, 0x01, 0x00, 0x00};
  EXPECT_EQ(ReadFileBytes(data.path() / "obs_dlg.dat"), expected);
  // A stored 0 is a real value, distinct from nothing.
  EXPECT_EQ(LoadObservationsAutoReset(), 0);
  WriteFileBytes(data.path() / "obs_dlg.dat", {0xff, 0xff, 0x02, 0x00, 0x00});
  EXPECT_FALSE(LoadObservationsAutoReset());
  // The version matches, but the option byte is absent.
  WriteFileBytes(data.path() / "obs_dlg.dat", {0xff, 0xff, 0x01, 0x00});
  EXPECT_FALSE(LoadObservationsAutoReset());
}

}  // namespace
