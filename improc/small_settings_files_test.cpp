// The pseudo-flat, sky-background and line-fixer settings files.

#include <gtest/gtest.h>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "improc/line_fixer_settings.h"
#include "improc/pseudo_flat_settings.h"
#include "improc/sky_background_settings.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;
using Bytes = std::vector<unsigned char>;

// The bytes come from the program's own ByteWriter, so the tests below check where fields sit
// rather than the byte order.
Bytes Le32(std::int32_t v) {
  ByteWriter w;
  w.Int32(v);
  return w.Take();
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(SmallSettingsFiles, RecordsSitAtTheirOffsets) {
  // 24 bytes: the version, four bytes whose zeros give the false flag, then four integers at
  // offsets 8, 12, 16 and 20. Encoding must give back the same bytes, filler included.
  const Bytes pseudo = Cat({Le32(0x1ffff), {0, 0, 0, 0}, Le32(7000), Le32(20), Le32(31), Le32(2)});
  const auto p = DecodePseudoFlatSettingsFile(pseudo);
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, (PseudoFlatSettings{false, 7000, 20, 31, 2}));
  EXPECT_EQ(EncodePseudoFlatSettingsFile(*p), pseudo);

  // 20 bytes: two flags at offsets 4 and 5, a number at 8, a third flag at 12 and the last number
  // at 16.
  const Bytes sky = Cat({Le32(0x1ffff), {0, 1, 0, 0}, Le32(1), {0, 0, 0, 0}, Le32(1)});
  const auto k = DecodeSkyBackgroundSettingsFile(sky);
  ASSERT_TRUE(k);
  EXPECT_EQ(*k, (SkyBackgroundSettings{false, true, 1, false, 1}));
  EXPECT_EQ(EncodeSkyBackgroundSettingsFile(*k), sky);

  // Five alternating flags fill offsets 4 to 8, so two swapped neighbours would show. Three zero
  // bytes bring the numbers to 12, 16 and 20.
  Bytes line = Cat({Le32(0x20001), {1, 0, 1, 0, 1, 0, 0, 0}, Le32(2), Le32(60), Le32(15)});
  // The fields end at 24 but the record is 84 bytes long, and the encoder must write the zero tail
  // too.
  line.resize(4 + 80, 0);
  const auto l = DecodeLineFixerSettingsFile(line);
  ASSERT_TRUE(l);
  EXPECT_EQ(*l, (LineFixerSettings{true, false, true, false, true, 2, 60, 15}));
  EXPECT_EQ(EncodeLineFixerSettingsFile(*l), line);
}

TEST(SmallSettingsFiles, ForeignVersionsKeepWhatTheCallerHas) {
  ScopedDataDir data;
  // 84 bytes is long enough for each of the three records, so the refusal has to come from the
  // version word and not from the length.
  Bytes foreign = Cat({Le32(0x20000), Bytes(80, 1)});
  WriteFileBytes(data.path() / "conf_pseudo_flat.dat", foreign);
  WriteFileBytes(data.path() / "settings_sky_bkgnd.dat", foreign);
  WriteFileBytes(data.path() / "settings_line_fixer.dat", foreign);
  PseudoFlatSettings pseudo;
  pseudo.passes = 9;  // the caller's own value stays
  EXPECT_FALSE(LoadPseudoFlatSettings(pseudo));
  EXPECT_EQ(pseudo.passes, 9);
  SkyBackgroundSettings sky;
  sky.statistic = 1;
  EXPECT_FALSE(LoadSkyBackgroundSettings(sky));
  // Here a refused load must leave a default record in place of the caller's, unlike the
  // pseudo-flat loader above.
  EXPECT_EQ(sky, SkyBackgroundSettings{});
  LineFixerSettings line;
  line.passes = 4;
  EXPECT_FALSE(LoadLineFixerSettings(line));
  EXPECT_EQ(line, LineFixerSettings{});
}

TEST(SmallSettingsFiles, SavedRecordsLoadBack) {
  ScopedDataDir data;
  const PseudoFlatSettings pseudo{false, 100, 50, 11, 1};
  ASSERT_TRUE(SavePseudoFlatSettings(pseudo));
  PseudoFlatSettings p;
  ASSERT_TRUE(LoadPseudoFlatSettings(p));
  EXPECT_EQ(p, pseudo);
  const SkyBackgroundSettings sky{false, false, 1, false, 1};
  ASSERT_TRUE(SaveSkyBackgroundSettings(sky));
  SkyBackgroundSettings k;
  ASSERT_TRUE(LoadSkyBackgroundSettings(k));
  EXPECT_EQ(k, sky);
  const LineFixerSettings line{true, true, false, false, false, 3, 40, 5};
  ASSERT_TRUE(SaveLineFixerSettings(true, line));
  // The load has no counterpart to the save's leading bool, so the file's stored flag is set to
  // match the true passed there.
  WriteObsFlag(kLineFixerSettingsFile, 1);
  LineFixerSettings l;
  ASSERT_TRUE(LoadLineFixerSettings(l));
  EXPECT_EQ(l, line);
}

}  // namespace
