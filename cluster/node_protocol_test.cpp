#include "cluster/node_protocol.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/binary_io.h"

namespace {

std::int32_t Int32At(const std::vector<unsigned char>& b, std::size_t at) {
  std::int32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

double DoubleAt(const std::vector<unsigned char>& b, std::size_t at) {
  double v = 0;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}

std::int64_t Int64At(const std::vector<unsigned char>& b, std::size_t at) {
  std::int64_t v = 0;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}

// A digest of the bytes first, first + 1, ...
DatasetFile File(double time, std::int64_t size = 0, unsigned char first = 0) {
  DatasetFile f{time, size, {}};
  for (std::size_t k = 0; k < f.digest.size(); ++k)
    f.digest[k] = static_cast<unsigned char>(first + k);
  return f;
}

TEST(NodeProtocol, TheHeaderIsSixteenLittleEndianBytesWithTheVersion) {
  const auto h = EncodeHeader({kNodeProtocolVersion, ACTION_UPLOAD, 0x0102030405060708LL});
  const std::array<unsigned char, 16> expected{0xb2, 0xb3, 0x02, 0x00, 11, 0, 0, 0,
                                               8,    7,    6,    5,    4,  3, 2, 1};
  EXPECT_EQ(h, expected);
  const NodeMessageHeader back = DecodeHeader(h);
  EXPECT_EQ(back.version, 177074);
  EXPECT_EQ(back.action, ACTION_UPLOAD);
  EXPECT_EQ(back.length, 0x0102030405060708LL);
}

TEST(NodeProtocol, EveryRecordHasItsSizeAndItsFieldsAtTheirOffsets) {
  NodeInfo info{-4, "CPU Mode", "16000 MB", "Varnu v1.0.0", "12.5 KB"};
  const auto ni = EncodeNodeInfo(info);
  ASSERT_EQ(ni.size(), 516u);
  EXPECT_EQ(Int32At(ni, 0), -4);
  EXPECT_STREQ(reinterpret_cast<const char*>(ni.data() + 4), "CPU Mode");
  EXPECT_STREQ(reinterpret_cast<const char*>(ni.data() + 260), "Varnu v1.0.0");
  EXPECT_STREQ(reinterpret_cast<const char*>(ni.data() + 388), "12.5 KB");

  FolderListing listing{false, "ds_20240301_200000", {{"a.fits", 2880.0, false}, {"b", 5.0, true}}};
  const auto fl = EncodeFolderListing(listing);
  ASSERT_EQ(fl.size(), 1032u + 2 * 416u);
  EXPECT_EQ(Int32At(fl, 0), 2);
  EXPECT_EQ(Int32At(fl, 4), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(fl.data() + 8), "ds_20240301_200000");
  EXPECT_EQ(DoubleAt(fl, 1032 + 400), 2880.0);
  EXPECT_EQ(Int32At(fl, 1032 + 416 + 408), 1);

  const auto del = EncodeFileDeleteRequest({false, "ds_x\\a.fits"});
  ASSERT_EQ(del.size(), 1028u);
  EXPECT_STREQ(reinterpret_cast<const char*>(del.data() + 4), "ds_x\\a.fits");

  const auto up = EncodeUploadHeader({"ds_1", "a.fits", 5760, 3});
  ASSERT_EQ(up.size(), 2056u);
  EXPECT_STREQ(reinterpret_cast<const char*>(up.data() + 1024), "a.fits");
  EXPECT_EQ(Int32At(up, 2048), 5760);
  EXPECT_EQ(Int32At(up, 2052), 3);

  const auto st =
      EncodeStatusRequest({kStatusCheckDataset, {File(1.5, 5760, 1), File(2.5, 8640, 2)}});
  ASSERT_EQ(st.size(), 8u + 2 * 48u);
  EXPECT_EQ(Int32At(st, 4), 2);
  EXPECT_EQ(DoubleAt(st, 8 + 48), 2.5);
  EXPECT_EQ(Int64At(st, 8 + 48 + 8), 8640);
  EXPECT_EQ(st[8 + 48 + 16], 2);
  EXPECT_EQ(st.back(), 2 + 31);
  EXPECT_EQ(DecodeStatusRequest(st)->files, (std::vector{File(1.5, 5760, 1), File(2.5, 8640, 2)}));
  EXPECT_EQ(EncodeStatusRequest({kStatusCancel, {}}),
            (std::vector<unsigned char>{3, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(EncodeStatusReply(true), (std::vector<unsigned char>{0, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(EncodeNodeState({kNodePacking, 40}),
            (std::vector<unsigned char>{5, 0, 0, 0, 40, 0, 0, 0}));
}

TEST(NodeProtocol, AJobForThreeImagesCarriesEachFilesTimeLengthAndDigest) {
  ClusterJob job{std::vector<unsigned char>(388, 0),
                 {File(10.0, 5760, 4), File(20.0, 5760, 5), File(30.0, 11520, 6)}};
  const auto bytes = EncodeClusterJob(job);
  ASSERT_EQ(bytes.size(), 392u + 3 * 48u);
  EXPECT_EQ(Int32At(bytes, 376), 3);
  EXPECT_EQ(DoubleAt(bytes, 392 + 2 * 48), 30.0);
  EXPECT_EQ(Int64At(bytes, 392 + 2 * 48 + 8), 11520);
  const auto back = DecodeClusterJob(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->files, job.files);
}

TEST(NodeProtocol, CountsThatReachBeyondTheirBlockAreRefused) {
  auto job = EncodeClusterJob({std::vector<unsigned char>(392, 0), {File(1.0), File(2.0)}});
  job.pop_back();
  EXPECT_FALSE(DecodeClusterJob(job));
  job.resize(job.size() - 47);  // a whole record short of its count
  EXPECT_FALSE(DecodeClusterJob(job));
  auto status = EncodeStatusRequest({kStatusCheckDataset, {File(1.0), File(2.0)}});
  status.resize(status.size() - 1);
  EXPECT_FALSE(DecodeStatusRequest(status));
  auto listing = EncodeFolderListing({true, "", {{"a", 1.0, false}}});
  listing.resize(listing.size() - 1);
  EXPECT_FALSE(DecodeFolderListing(listing));
  EXPECT_FALSE(DecodeUploadHeader(std::vector<unsigned char>(2055, 0)));
  EXPECT_FALSE(DecodeFileDeleteRequest(std::vector<unsigned char>(1027, 0)));
  EXPECT_FALSE(DecodeNodeInfo(std::vector<unsigned char>(515, 0)));
}

TEST(NodeProtocol, EachActionHasABoundBeforeItsDataIsAllocated) {
  EXPECT_EQ(MaxDataLength(ACTION_FILE_DELETE, 0), 1028);
  EXPECT_EQ(MaxDataLength(ACTION_UPLOAD, 1000), 3056);
  EXPECT_EQ(MaxDataLength(ACTION_PING_REPLY, 0), 516);
  EXPECT_LT(MaxDataLength(ACTION_COMPUTE, 0), 1LL << 32);
  EXPECT_EQ(NodeActionName(ACTION_PING), "ACTION_PING");
  EXPECT_EQ(NodeActionName(ACTION_FILE_CLEAN_REPLY), "ACTION_FILE_CLEAN_REPLY");
  EXPECT_EQ(NodeActionName(19), "");
}

TEST(NodeProtocol, SharesFollowTheCoefficients) {
  EXPECT_EQ(ShareTable(std::vector<double>{1.0, 3.0}), (std::vector<std::uint16_t>{2500, 7500}));
  EXPECT_EQ(ShareTable(std::vector<double>{1.0, 1.0, 1.0}),
            (std::vector<std::uint16_t>{3333, 3333, 3333}));
}

}  // namespace
