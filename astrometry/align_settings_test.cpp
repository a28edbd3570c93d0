/*
 * Pins down the settings file: the byte layout against a record built by hand, the fallback to
 * defaults when a file is absent or has another version, and the choice between the common and the
 * observatory copy.
 */
#include "astrometry/align_settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/paths.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

// A file laid out by hand at the documented offsets of the record (after the version word).
std::vector<unsigned char> HandFile(std::int32_t version) {
  std::vector<unsigned char> f(4 + kAlignSettingsBytes, 0);
  // Offsets count from the end of the version word, hence the added 4. For n below 4 the first
  // bytes of the integer are copied, which are its low bytes on a little-endian machine.
  auto put = [&f](std::size_t at, std::int32_t v, std::size_t n = 4) {
    std::memcpy(f.data() + 4 + at, &v, n);
  };
  std::memcpy(f.data(), &version, 4);
  // Differs from the internal engine on purpose of the checks: decoding must keep the 0, while
  // loading must turn it into 2.
  put(0, 0);        // engine 0
  put(8200, 1, 2);  // reserved int16
  put(8204, 3);     // threads
  put(8208, 104);   // Lanczos-5
  put(8212, 100);   // star match
  put(8216, 1, 1);  // distortion
  put(16416, 2);    // reference index
  put(16420, 4);    // downsample
  return f;
}

TEST(AlignSettings, RecordFieldsSitAtTheirOffsets) {
  const auto s = DecodeAlignSettingsFile(HandFile(0x20000));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->engine, 0);
  EXPECT_EQ(s->threads, 3);
  EXPECT_EQ(s->interpolation, 104);
  EXPECT_EQ(s->method, kAlignStarMatch);
  EXPECT_TRUE(s->distortion);
  EXPECT_EQ(s->referenceIndex, 2);
  EXPECT_EQ(s->downsample, 4);
  // Comparing whole files also covers the reserved bytes, which both sides must leave at zero.
  EXPECT_EQ(EncodeAlignSettingsFile(*s), HandFile(0x20000));
  EXPECT_FALSE(DecodeAlignSettingsFile(HandFile(0x1ffff)));
  // One byte short of a full record is enough to be refused.
  auto cut = HandFile(0x20000);
  cut.pop_back();
  EXPECT_FALSE(DecodeAlignSettingsFile(cut));
}

TEST(AlignSettings, LoadingGivesTheInternalEngineAndDefaultsForForeignFiles) {
  ScopedDataDir data;
  AlignSettings s;
  // A value other than the default, so the comparison below shows that a failed load resets the
  // object.
  s.threads = 7;
  EXPECT_FALSE(LoadAlignSettings(s));  // no file: the defaults
  EXPECT_EQ(s, AlignSettings{});
  WriteFileBytes(data.path() / kAlignSettingsFile, HandFile(0x1ffff));
  EXPECT_FALSE(LoadAlignSettings(s));
  EXPECT_EQ(s, AlignSettings{});
  WriteFileBytes(data.path() / kAlignSettingsFile, HandFile(0x20000));
  ASSERT_TRUE(LoadAlignSettings(s));
  EXPECT_EQ(s.engine, kAlignInternalEngine);
  EXPECT_EQ(s.threads, 3);
}

TEST(AlignSettings, TheObservatoryCopyIsReadWhenFlaggedAndPresent) {
  ScopedDataDir data;
  AlignSettings common, own;
  common.downsample = 2;
  own.downsample = 6;
  ASSERT_TRUE(SaveAlignSettings(false, common));
  // The flag is set before an observatory copy exists, so the first load must fall back to the
  // common file and give 2; after the second save the same call gives 6.
  WriteObsFlag(kAlignSettingsFile, 1);
  AlignSettings s;
  ASSERT_TRUE(LoadAlignSettings(s));
  EXPECT_EQ(s.downsample, 2);
  ASSERT_TRUE(SaveAlignSettings(true, own));
  ASSERT_TRUE(LoadAlignSettings(s));
  EXPECT_EQ(s.downsample, 6);
}

}  // namespace
