// The "Record Animated GIF" settings file: its layout, the reserved bytes kept, other versions.

#include "viewer/animated_gif_settings.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

TEST(AnimatedGifSettingsTest, FieldsSitAtTheirOffsetsAndReadBack) {
  varnu::test::ScopedDataDir data;
  EXPECT_EQ(LoadAnimatedGifSettings(), AnimatedGifSettings{});

  AnimatedGifSettings s;
  s.gifPath = "/tmp/out/anim.gif";
  s.durationSeconds = 17;
  s.quality = 2;
  s.reserved[55] = 0x5A;
  ASSERT_TRUE(SaveAnimatedGifSettings(s));
  const std::vector<unsigned char> bytes =
      varnu::test::ReadFileBytes(data.path() / "settings_animated_gif.dat");
  ASSERT_EQ(bytes.size(), 4u + 4160u);
  std::vector<unsigned char> expected(4 + 4160, 0);
  varnu::test::Put<std::int32_t>(expected, 0, 0x1ffff);
  std::copy(s.gifPath.begin(), s.gifPath.end(), expected.begin() + 4);
  varnu::test::Put<std::int32_t>(expected, 4 + 4096, 17);
  varnu::test::Put<std::int32_t>(expected, 4 + 4100, 2);
  expected[4 + 4104 + 55] = 0x5A;
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(LoadAnimatedGifSettings(), s);

  std::vector<unsigned char> other = bytes;
  varnu::test::Put<std::int32_t>(other, 0, 0x20000);
  varnu::test::WriteFileBytes(data.path() / "settings_animated_gif.dat", other);
  EXPECT_EQ(LoadAnimatedGifSettings(), AnimatedGifSettings{});
  other.resize(100);
  varnu::test::Put<std::int32_t>(other, 0, 0x1ffff);
  varnu::test::WriteFileBytes(data.path() / "settings_animated_gif.dat", other);
  EXPECT_EQ(LoadAnimatedGifSettings(), AnimatedGifSettings{});
}

}  // namespace
