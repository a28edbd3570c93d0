#include "astrometry/catalog_tile_records.h"

#include <gtest/gtest.h>

#include <vector>

#include "astrometry/catalog_tile_test_support.h"

namespace {

using namespace varnu::test;

template <std::size_t N>
std::span<const unsigned char, N> Record(const TileBytes& t) {
  EXPECT_EQ(t.bytes.size(), N);
  return std::span<const unsigned char>(t.bytes).first<N>();
}

TEST(CatalogTileRecordsTest, FieldsComeBackFromTheirOffsets) {
  TileBytes apass;
  AddApass(apass, {359.123456, -12.5, 14001, 13002, 12003, 11004, 13505, 12506, 12007});
  const ApassRecord a = DecodeApassRecord(Record<kApassRecordBytes>(apass));
  EXPECT_NEAR(a.ra, 359.123456, 1e-9);
  EXPECT_NEAR(a.dec, -12.5, 1e-9);
  EXPECT_EQ((std::vector<int>{a.B, a.V, a.R, a.I, a.g, a.r, a.i}),
            (std::vector<int>{14001, 13002, 12003, 11004, 13505, 12506, 12007}));

  TileBytes atlas;
  AddAtlas(atlas, {250.1234567, 45.25, 15001, 14002, 13503, 13004});
  const AtlasRecord t = DecodeAtlasRecord(Record<kAtlasRecordBytes>(atlas));
  EXPECT_NEAR(t.ra, 250.1234567, 1e-9);
  EXPECT_NEAR(t.dec, 45.25, 1e-9);
  EXPECT_EQ((std::vector<int>{t.g, t.r, t.i, t.z}), (std::vector<int>{15001, 14002, 13503, 13004}));

  TileBytes cmc;
  AddCmc15(cmc, {0.5, -39.75, 16001, 15002, 14003, 13004, 14505});
  const Cmc15Record c = DecodeCmc15Record(Record<kCmc15RecordBytes>(cmc));
  EXPECT_NEAR(c.ra, 0.5, 1e-9);
  EXPECT_NEAR(c.dec, -39.75, 1e-9);
  EXPECT_EQ((std::vector<int>{c.B, c.V, c.R, c.I, c.r}),
            (std::vector<int>{16001, 15002, 14003, 13004, 14505}));

  TileBytes gOnly, colour;
  AddGaiaEdr3G(gOnly, {10.5, -0.25, 17001});
  AddGaiaEdr3(colour, {10.5, -0.25, 17001, 17502, 16503});
  const GaiaEdr3Record g = DecodeGaiaEdr3GRecord(Record<kGaiaEdr3GRecordBytes>(gOnly));
  const GaiaEdr3Record e = DecodeGaiaEdr3Record(Record<kGaiaEdr3RecordBytes>(colour));
  for (const GaiaEdr3Record& r : {g, e}) {
    EXPECT_NEAR(r.ra, 10.5, 1e-9);
    EXPECT_NEAR(r.dec, -0.25, 1e-9);
    EXPECT_EQ(r.G, 17001);
  }
  EXPECT_FALSE(g.colour);
  EXPECT_TRUE(e.colour);
  EXPECT_EQ(e.BP, 17502);
  EXPECT_EQ(e.RP, 16503);

  TileBytes dr2;
  AddGaiaDr2(dr2, {123.456789, 72.6, 15432});
  const GaiaDr2Record d = DecodeGaiaDr2Record(Record<kGaiaDr2RecordBytes>(dr2));
  EXPECT_DOUBLE_EQ(d.ra, 123.456789);
  EXPECT_DOUBLE_EQ(d.dec, 72.6);
  EXPECT_EQ(d.G, 15432);
}

TEST(CatalogTileRecordsTest, SignatureOfTheColourTiles) {
  TileBytes signed_, plain, shortTile;
  AddGaiaEdr3Signature(signed_);
  AddGaiaEdr3G(plain, {10.5, 1, 17001});
  shortTile.U32(0x7F6551FF);
  EXPECT_TRUE(HasGaiaEdr3Signature(signed_.bytes));
  EXPECT_FALSE(HasGaiaEdr3Signature(plain.bytes));
  EXPECT_FALSE(HasGaiaEdr3Signature(shortTile.bytes));
}

}  // namespace
