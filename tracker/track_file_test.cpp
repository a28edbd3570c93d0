#include "tracker/track_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "foundation/binary_io.h"
#include "tests/full_disk.h"
#include "tests/test_support.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

TrackRecord MakeTrack(int i) {
  TrackRecord t;
  static const int someObject = 0;
  t.knownObject = i == 1 ? &someObject : nullptr;
  t.knownObjectDistance = 3.5;
  t.reviewValue1 = t.reviewValue2 = -1.0;
  t.knownObjectSpeed = 1.25;
  t.knownObjectPA = 200.0;
  t.knownObjectMag = 18.5;
  t.distance = 4.0;
  t.Spread = 4.0 + i;
  t.Peak = 120.0 + i;
  t.Quality = t.Peak / 2.0;
  t.refinedRateX = 7.0;
  t.RateX = 120.0 + i;
  t.RateY = -1e9;
  t.RateXEnd = 121.0;
  t.RateYEnd = 1e9;
  t.speed = 0.5;
  t.positionAngle = 90.0;
  t.confidenceClass = 3;
  t.refinedX = 11;
  t.X = 100 + i;
  t.Y = 200 - i;
  t.refined = 1;
  t.trackNumber = i;
  t.word208 = 99;
  t.word216 = 77;
  return t;
}

TrackFile MakeFile() {
  TrackFile f;
  f.firstFrameHeight = 1000;
  f.firstFrameWidth = 2000;
  f.firstFrameTime = 1.7e9;
  f.firstFrameExposure = 60.0;
  WCSSolution s;
  s.kind = 3;
  s.CRPIX1 = 1000.5;
  s.CRPIX2 = 500.5;
  s.CRVAL1 = 150.0;
  s.CRVAL2 = 20.0;
  s.CD1_1 = -2.8e-4;
  s.CD1_2 = 1e-6;
  s.CD2_1 = 2e-6;
  s.CD2_2 = 2.8e-4;
  for (std::size_t t = 0; t < kSipTermCount; ++t) {
    s.A[t] = 1e-5 * (t + 1);
    s.B[t] = -1e-5 * (t + 1);
    s.AP[t] = 2e-5 * (t + 1);
    s.BP[t] = -2e-5 * (t + 1);
  }
  f.plateSolution = s;
  TrackFileMetadata m;
  m.trackerParams.emplace();
  for (std::size_t i = 0; i < kTrackerParamsBytes; ++i) (*m.trackerParams)[i] = i * 7 % 251;
  m.numVectors = 512;
  m.numImages = 6;
  m.imageWidth = 2000;
  m.imageHeight = 1000;
  m.runTime = 42;
  f.metadata = m;
  f.sensitivity = 3;
  f.minThreshold = 0x1234;
  f.staticThreshold = 0xfedc;
  f.checksum = 0xdeadbeef;
  f.imageCount = 6;
  f.imageNames = {"a1.fits", "a2.fits", "a3.fits", "a4.fits", "a5.fits", "a6.fits"};
  for (int i = 0; i < 3; ++i) f.tracks.push_back(MakeTrack(i));
  return f;
}

TEST(TrackFileTest, Version6015RoundTrip) {
  TempDir dir;
  const std::string path = (dir.path() / "track_list_all.trk").string();
  TrackFile out = MakeFile();
  std::string error;
  ASSERT_TRUE(out.Save(path, error, out.tracks)) << error;
  EXPECT_EQ(out.version, 6015);
  EXPECT_EQ(error, "TrackFile::Save: No error defined");

  TrackFile in;
  ASSERT_TRUE(in.Load(path, error, -1)) << error;
  EXPECT_EQ(error, "TrackFile::Load: No error defined");
  EXPECT_EQ(in.version, 6015);
  EXPECT_EQ(in.firstFrameHeight, 1000);
  EXPECT_EQ(in.firstFrameWidth, 2000);
  EXPECT_EQ(in.firstFrameTime, 1.7e9);
  EXPECT_EQ(in.firstFrameExposure, 60.0);
  EXPECT_EQ(in.sensitivity, 3);
  EXPECT_EQ(in.minThreshold, 0x1234);
  EXPECT_EQ(in.staticThreshold, 0xfedc);
  EXPECT_EQ(in.checksum, 0xdeadbeefu);
  EXPECT_EQ(in.imageCount, 6);
  EXPECT_EQ(in.imageNames, out.imageNames);

  ASSERT_TRUE(in.plateSolution);
  WCSSolution expected = *out.plateSolution;
  expected.kind = 0;
  expected.ComputeCdInverse();
  const WCSSolution& got = *in.plateSolution;
  EXPECT_EQ(got.kind, 0);
  EXPECT_EQ(got.CRPIX1, expected.CRPIX1);
  EXPECT_EQ(got.CRVAL2, expected.CRVAL2);
  EXPECT_EQ(got.CD1_2, expected.CD1_2);
  EXPECT_EQ(got.CD2_1, expected.CD2_1);
  EXPECT_EQ(got.A, expected.A);
  EXPECT_EQ(got.B, expected.B);
  EXPECT_EQ(got.AP, expected.AP);
  EXPECT_EQ(got.BP, expected.BP);
  EXPECT_EQ(got.cdInverse, expected.cdInverse);

  ASSERT_TRUE(in.metadata);
  TrackFileMetadata meta = *out.metadata;
  meta.staticThreshold = 0xfedc;
  meta.sensitivity = 3;
  meta.minThreshold = 0x1234;
  meta.numTracks = 3;
  meta.version = 6015;
  EXPECT_EQ(*in.metadata, meta);

  ASSERT_EQ(in.tracks.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    TrackRecord t = MakeTrack(i);
    t.knownObject = nullptr;
    t.knownObjectDistance = 1e9;
    t.knownObjectSpeed = t.knownObjectPA = t.knownObjectMag = 0.0;
    t.word208 = 0;
    EXPECT_EQ(in.tracks[i], t) << i;
  }
}

TEST(TrackFileTest, RecordLayoutOffsets) {
  const TrackRecordBytes b = EncodeTrackRecord(MakeTrack(2));
  ByteReader quality(std::span<const unsigned char>(b).subspan(88));
  EXPECT_EQ(quality.Double(), 61.0);
  ByteReader x(std::span<const unsigned char>(b).subspan(188));
  EXPECT_EQ(x.Int32(), 102);
  EXPECT_EQ(x.Int32(), 198);
  EXPECT_EQ(b[196], 1);
  ByteReader number(std::span<const unsigned char>(b).subspan(204));
  EXPECT_EQ(number.Int32(), 2);
  EXPECT_EQ(DecodeTrackRecord(b).RateXEnd, 121.0);
}

TEST(TrackFileTest, VersionsAndImageCountAreChecked) {
  const std::vector<unsigned char> good = EncodeTrackFile(MakeFile(), 6015, MakeFile().tracks, {});
  struct Case {
    std::int32_t version, expected;
    const char* error;
  } cases[] = {
      {6010, -1, "Track file versions 6002, 6003, and 6010 are no longer supported"},
      {6002, -1, "Track file versions 6002, 6003, and 6010 are no longer supported"},
      {6016, -1, "Unsupported track file version: '6016'"},
      {7014, -1, "Unsupported track file version: '7014'"},
      {6015, 5, "Images in track file=[6]\r\nExpected images=[5]"},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> bytes = good;
    std::memcpy(bytes.data(), &c.version, 4);
    TrackFile f;
    std::string error;
    EXPECT_FALSE(DecodeTrackFile(bytes, f, error, c.expected)) << c.version;
    EXPECT_EQ(error, c.error);
  }
  TrackFile f;
  std::string error;
  EXPECT_TRUE(DecodeTrackFile(good, f, error, 6)) << error;
}

TEST(TrackFileTest, OlderVersionsAreConverted) {
  // 6001: no names, checksum, sensitivity, metadata or frame fields; 152-byte records.
  ByteWriter w;
  for (std::int32_t v : {6001, 0, 11}) w.Int32(v);
  w.Zeros(4);  // thresholds
  w.Int32(1);
  std::vector<unsigned char> record(152);
  const double rateX = 130.0, rateY = -60.0, quality = 9.0;
  const std::int32_t x = 17, y = 23;
  std::memcpy(&record[96], &quality, 8);
  std::memcpy(&record[104], &rateX, 8);
  std::memcpy(&record[112], &rateY, 8);
  std::memcpy(&record[144], &x, 4);
  std::memcpy(&record[148], &y, 4);
  w.Bytes(record);
  TrackFile f;
  std::string error;
  ASSERT_TRUE(DecodeTrackFile(w.bytes(), f, error, -1)) << error;
  ASSERT_EQ(f.tracks.size(), 1u);
  const TrackRecord& t = f.tracks[0];
  EXPECT_EQ(t.RateX, rateX);
  EXPECT_EQ(t.RateXEnd, rateX);
  EXPECT_EQ(t.RateYEnd, rateY);
  EXPECT_EQ(t.Quality, quality);
  EXPECT_EQ(t.X, x);
  EXPECT_EQ(t.Y, y);
  EXPECT_EQ(t.trackNumber, -1);
  EXPECT_EQ(t.confidenceClass, 0);
  EXPECT_EQ(t.knownObjectDistance, 1e9);
  EXPECT_EQ(f.sensitivity, -1);
  EXPECT_FALSE(f.plateSolution);

  // 6005: metadata flag 0, eight plate doubles skipped, then the frame fields.
  ByteWriter v;
  for (std::int32_t i : {6005, 0, 11}) v.Int32(i);
  v.Zeros(4);
  v.Int32(0);
  v.Byte(0);
  for (int i = 0; i < 8; ++i) v.Double(1.0);
  v.Double(30.0);
  v.Double(1e9);
  v.Int32(640);
  v.Int32(480);
  TrackFile g;
  ASSERT_TRUE(DecodeTrackFile(v.bytes(), g, error, -1)) << error;
  EXPECT_FALSE(g.plateSolution);
  EXPECT_FALSE(g.metadata);
  EXPECT_EQ(g.firstFrameExposure, 30.0);
  EXPECT_EQ(g.firstFrameWidth, 640);
  EXPECT_EQ(g.firstFrameHeight, 480);

  // 6008: the short plate block (no 0_0, 0_1, 1_0 terms), 216-byte records, no sensitivity.
  ByteWriter p;
  for (std::int32_t i : {6008, 0, 11}) p.Int32(i);
  p.Zeros(4);
  p.Int32(1);
  p.Byte(0);
  for (double d : {10.0, 20.0, 30.0, 40.0, 2.0, 0.0, 0.0, 4.0}) p.Double(d);
  for (int i = 0; i < 28; ++i) p.Double(i + 1.0);
  p.Zeros(2 * 8 + 2 * 4);
  std::vector<unsigned char> r6008(216);
  const std::int32_t number = 5;
  std::memcpy(&r6008[184], &x, 4);
  std::memcpy(&r6008[200], &number, 4);
  p.Bytes(r6008);
  TrackFile h;
  ASSERT_TRUE(DecodeTrackFile(p.bytes(), h, error, -1)) << error;
  ASSERT_TRUE(h.plateSolution);
  EXPECT_EQ(h.plateSolution->A[kSip00], 0.0);
  EXPECT_EQ(h.plateSolution->A[kSip02], 1.0);
  EXPECT_EQ(h.plateSolution->A[kSip30], 7.0);
  EXPECT_EQ(h.plateSolution->BP[kSip30], 28.0);
  EXPECT_EQ(h.plateSolution->cdInverse[0], 0.5);
  EXPECT_EQ(h.plateSolution->cdInverse[3], 0.25);
  EXPECT_EQ(h.sensitivity, -1);
  ASSERT_EQ(h.tracks.size(), 1u);
  EXPECT_EQ(h.tracks[0].X, x);
  EXPECT_EQ(h.tracks[0].trackNumber, 5);
}

TEST(TrackFileTest, ImageNamesMustBePlain) {
  for (const char* name : {"../a.fits", "sub/a.fits", "c:\\a.fits", "..", ""}) {
    TrackFile out = MakeFile();
    out.imageNames[2] = name;
    TrackFile in;
    std::string error;
    EXPECT_FALSE(DecodeTrackFile(EncodeTrackFile(out, 6015, out.tracks, {}), in, error, -1))
        << name;
    EXPECT_EQ(error, "Track file holds an image name that is not a plain file name");
  }
}

TEST(TrackFileTest, DamagedFilesGiveAnError) {
  const TrackFile source = MakeFile();
  const std::vector<unsigned char> good = EncodeTrackFile(source, 6015, source.tracks, {});
  const std::size_t recordCountAt = 16 + 6 * (4 + 7) + 4 + 4 + 4;
  std::int32_t check;
  std::memcpy(&check, &good[recordCountAt], 4);
  ASSERT_EQ(check, 3);

  auto decode = [](const std::vector<unsigned char>& bytes) {
    TrackFile f;
    std::string error;
    const bool ok = DecodeTrackFile(bytes, f, error, -1);
    return std::pair(ok, error);
  };
  for (std::size_t size = 0; size < good.size(); ++size) {
    const auto [ok, error] = decode(std::vector<unsigned char>(good.begin(), good.begin() + size));
    ASSERT_FALSE(ok) << size;
    EXPECT_EQ(error, "Track file is truncated or damaged") << size;
  }
  for (std::size_t at : {std::size_t{12}, std::size_t{16}, recordCountAt}) {
    for (std::int32_t value : {-1, 0x7fffffff, 0x10000000}) {
      std::vector<unsigned char> bytes = good;
      std::memcpy(&bytes[at], &value, 4);
      EXPECT_FALSE(decode(bytes).first) << at << " " << value;
    }
  }
  // Random damage must never read or allocate past the data.
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    std::vector<unsigned char> bytes = good;
    const int changes = 1 + random() % 6;
    for (int i = 0; i < changes; ++i) bytes[random() % 120] = static_cast<unsigned char>(random());
    if (round % 2) bytes.resize(random() % bytes.size());
    TrackFile f;
    std::string error;
    if (DecodeTrackFile(bytes, f, error, -1)) {
      EXPECT_LE(f.tracks.size() * kTrackRecordBytes + f.fastTracks.size() * kFastTrackRecordBytes,
                bytes.size());
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(TrackFileTest, SavingIsAtomicAndReportsFailure) {
  TempDir dir;
  const std::filesystem::path path = dir.path() / "t.trk";
  WriteFileBytes(path, {1, 2, 3});
  TrackFile f = MakeFile();
  std::string error;
  ASSERT_TRUE(f.Save(path.string(), error, f.tracks));
  EXPECT_EQ(ReadFileBytes(path), EncodeTrackFile(f, 6015, f.tracks, {}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  // A failed save names the file and the system's reason, and leaves the old file whole.
  const std::string missing = (dir.path() / "missing" / "t.trk").string();
  EXPECT_FALSE(f.Save(missing, error, f.tracks));
  EXPECT_EQ(error, "Could not write '" + missing + "': No such file or directory");
  const std::vector<unsigned char> saved = ReadFileBytes(path);
  {
    const varnu::test::ScopedFullDisk full;
    EXPECT_FALSE(f.SaveFastTracks(path.string(), error, {}));
  }
  EXPECT_EQ(error, "Could not write '" + path.string() + "': File too large");
  EXPECT_EQ(ReadFileBytes(path), saved);
  TrackFile in;
  EXPECT_FALSE(in.Load((dir.path() / "none.trk").string(), error, -1));
  EXPECT_EQ(error, "Unable to open file for reading");
}

TEST(TrackFileTest, FastTrackFilesKeepRecordsWithPointersCleared) {
  TempDir dir;
  const std::string path = (dir.path() / "fast.trk").string();
  TrackFile f = MakeFile();
  FastTrackRecordBlock record;
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<unsigned char>(i);
  std::string error;
  ASSERT_TRUE(f.SaveFastTracks(path, error, std::span(&record, 1)));
  TrackFile in;
  ASSERT_TRUE(in.Load(path, error, -1)) << error;
  EXPECT_EQ(in.version, 7015);
  ASSERT_EQ(in.fastTracks.size(), 1u);
  EXPECT_TRUE(in.tracks.empty());
  FastTrackRecordBlock expected = record;
  std::fill(expected.begin() + 128, expected.begin() + 152, 0);
  EXPECT_EQ(in.fastTracks[0], expected);
}

TEST(TrackFileTest, SaveTrackListSplitsKnownAndUnknown) {
  TempDir dir;
  auto at = [&](const char* name) { return (dir.path() / name).string(); };
  TrackFile f = MakeFile();
  for (TrackRecord& t : f.tracks) t.trackNumber = -1;
  std::string error;
  ASSERT_TRUE(f.SaveTrackList(at("all.trk"), "", at("unknown.trk"), error, -1, true));
  EXPECT_FALSE(std::filesystem::exists(at("known.trk")));
  TrackFile all, unknown;
  ASSERT_TRUE(all.Load(at("all.trk"), error, -1));
  ASSERT_TRUE(unknown.Load(at("unknown.trk"), error, -1));
  ASSERT_EQ(all.tracks.size(), 3u);
  EXPECT_EQ(all.tracks[2].trackNumber, 2);
  ASSERT_EQ(unknown.tracks.size(), 2u);  // track 1 has a known object
  EXPECT_EQ(unknown.tracks[1].trackNumber, 2);

  ASSERT_TRUE(f.SaveTrackList(at("all.trk"), at("known.trk"), "", error, 0, false));
  ASSERT_TRUE(all.Load(at("all.trk"), error, -1));
  EXPECT_TRUE(all.tracks.empty());
  EXPECT_EQ(all.metadata->numTracks, 0);

  // A folder where the last list goes is the file named.
  std::filesystem::create_directories(at("blocked.trk"));
  const FilesWritten failed =
      f.SaveTrackList(at("all.trk"), at("known.trk"), at("blocked.trk"), error, -1, false);
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.failedPath, at("blocked.trk"));
  EXPECT_EQ(failed.problem, "Could not write '" + at("blocked.trk") + "': Is a directory");
  EXPECT_EQ(error, failed.problem);
}

}  // namespace
