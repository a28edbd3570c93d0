#include "imagemodel/image_ephemerides.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "foundation/binary_io.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/img_frame.h"
#include "tests/scoped_fifo.h"
#include "tests/test_support.h"

namespace {

using varnu::test::FitsHeaderBytes;
using varnu::test::ImageCards;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

constexpr double k2000 = 1705262400.0;  // 2024-01-14 20:00:00 UTC

EphemerisPoint Point(double time, double ra = 0.0, double rate = 0.0) {
  EphemerisPoint p;
  p.values[kEphTime] = time;
  p.values[kEphRa] = ra;
  p.values[kEphRate] = rate;
  return p;
}

// One Find_Orb line: JD, RA, Dec, then 15 more numbers (fields - 3 of them).
std::string FindOrbLine(double seconds, double ra, int fields = 18) {
  char head[96];
  std::snprintf(head, sizeof head, "%.9f  %.6f -5.25", 2440587.5 + seconds / 86400.0, ra);
  std::string line = head;
  for (int k = 3; k < fields; ++k) line += " " + std::to_string(k);
  return line;
}

class EphemeridesTest : public ::testing::Test {
 protected:
  // An entry whose exposure of 60 s starts 30 s before mid.
  void AddEntry(const std::string& name, double mid) {
    auto e = std::make_unique<ImgMgrEntry>();
    e->path = (dir_.path() / name).string();
    WriteFileBytes(e->path, FitsHeaderBytes(ImageCards(16, 200, 100)));
    e->obsTime = mid - 30.0;
    e->exposure = 60.0;
    entries_.push_back(std::move(e));
  }
  std::string WriteText(const std::vector<std::string>& lines) {
    const std::string path = (dir_.path() / "000_ephem.txt").string();
    std::ofstream out(path, std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
    return path;
  }
  AttachOutcome Attach(const std::string& path, int type) {
    return AttachEphemerisToEntries(entries_, path, type, {}, state_, timing_);
  }

  TempDir dir_;
  EntryList entries_;
  ImageEphemerides state_;
  EphemerisTiming timing_;
};

TEST_F(EphemeridesTest, FindOrbTextKeepsTheMinuteGridAndMatchesTheRest) {
  AddEntry("a.fits", k2000);
  AddEntry("b.fits", k2000 + 1800);
  std::vector<std::string> lines;
  for (int m = 0; m <= 30; ++m) lines.push_back(FindOrbLine(k2000 + 60 * m, 10.0 + m));
  lines.push_back(FindOrbLine(k2000 + 900, 99.0, 17));  // skipped
  lines.push_back(FindOrbLine(k2000 + 900, 98.0, 19));  // skipped
  lines.push_back(FindOrbLine(k2000 + 5, 50.0));        // nearest to the first image
  lines.push_back(FindOrbLine(k2000 + 1795, 51.0));     // nearest to the second
  ASSERT_EQ(Attach(WriteText(lines), kEphSourceFindOrbText), AttachOutcome::kAttached);

  EXPECT_EQ(state_.points.size(), 33u);
  ASSERT_TRUE(entries_[0]->ephemeris && entries_[1]->ephemeris);
  EXPECT_NEAR(entries_[0]->ephemeris->values[kEphRa], 50.0, 1e-9);
  EXPECT_NEAR(entries_[1]->ephemeris->values[kEphRa], 51.0, 1e-9);
  const EphemerisPoint& p = *entries_[0]->ephemeris;
  EXPECT_NEAR(p.time(), k2000 + 5, 0.01);
  EXPECT_EQ(p.values[kEphDec], -5.25);
  EXPECT_EQ(p.values[kEphEarthDistance], 3.0);
  EXPECT_EQ(p.values[kEphSunDistance], 4.0);
  EXPECT_EQ(p.values[5], 0.0);
  EXPECT_EQ(p.values[7], 6.0);
  EXPECT_EQ(p.values[18], 17.0);
  // No plate solution on the first image.
  const auto texts = EphemerisColumnTexts(&p);
  EXPECT_EQ(texts[8], "-1.00");
  EXPECT_EQ(texts[10], "Unknown");
}

TEST_F(EphemeridesTest, PathCacheGivesPointsBackAndSurvivesAFailedAttach) {
  AddEntry("a.fits", k2000);
  ASSERT_EQ(Attach(WriteText({FindOrbLine(k2000, 1.0), FindOrbLine(k2000 + 60, 2.0)}),
                   kEphSourceFindOrbText),
            AttachOutcome::kAttached);
  ASSERT_TRUE(entries_[0]->ephemeris);

  EXPECT_EQ(Attach((dir_.path() / "missing.txt").string(), kEphSourceFindOrbText),
            AttachOutcome::kUnreadable);
  EXPECT_EQ(state_.points.size(), 2u);
  // Removed and added again: the refresh asks the cache.
  entries_[0]->ephemeris.reset();
  EXPECT_TRUE(ShowEntryEphemeris(*entries_[0], nullptr, state_));
  ASSERT_TRUE(entries_[0]->ephemeris);
  EXPECT_EQ(entries_[0]->ephemeris->values[kEphRa], 2.0);

  ImgMgrEntry stranger;
  stranger.path = "elsewhere.fits";
  stranger.ephemeris = std::make_shared<EphemerisPoint>();
  EXPECT_FALSE(ShowEntryEphemeris(stranger, nullptr, state_));
  EXPECT_FALSE(stranger.ephemeris);
  EXPECT_EQ(EphemerisColumnTexts(nullptr)[0], "-");

  EXPECT_EQ(Attach(WriteText({"1 2 3"}), kEphSourceFindOrbText), AttachOutcome::kNoPoints);
  EXPECT_TRUE(state_.points.empty());
  EXPECT_TRUE(entries_[0]->ephemeris) << "entries keep their points";
}

TEST_F(EphemeridesTest, SatelliteSamplesAreSortedAndShowVisibility) {
  AddEntry("a.fits", k2000);
  AddEntry("b.fits", k2000 + 100);
  SatelliteSample lit{k2000 + 100, 5.0, 6.0};
  SatelliteSample shadowed{k2000, 7.0, 8.0};
  shadowed.shadow = 1;
  lit.rate = 12.5f;
  const SatelliteSample samples[] = {lit, shadowed};
  ASSERT_EQ(AttachEphemerisToEntries(entries_, "", kEphSourceSatellites, samples, state_, timing_),
            AttachOutcome::kAttached);
  EXPECT_TRUE(state_.visibilityColumn);
  EXPECT_EQ(state_.points[0].time(), k2000);
  EXPECT_EQ(entries_[0]->ephemeris->values[kEphMagnitude], 0.0);
  EXPECT_EQ(entries_[1]->ephemeris->values[kEphMagnitude], 1.0);
  EXPECT_EQ(entries_[1]->ephemeris->values[kEphRate], 12.5);

  Attach(WriteText({FindOrbLine(k2000, 1.0)}), kEphSourceFindOrbText);
  EXPECT_FALSE(state_.visibilityColumn);
}

TEST(EphemerisInterpolation, WeightsAnglesAndTies) {
  const double t = k2000;
  struct Case {
    const char* name;
    EphemerisList points;
    double ra;
    std::int32_t inField;
  };
  EphemerisPoint a = Point(t - 60, 10.0), b = Point(t + 60, 20.0);
  a.inField = kEphInside;
  EphemerisPoint near = Point(t - 30, 10.0), far = Point(t + 90, 20.0);
  near.inField = kEphInside;
  const Case cases[] = {
      {"mean at t +- 60", {a, b}, 15.0, kEphOutside},
      {"across 0 degrees", {Point(t - 60, 359.9), Point(t + 60, 0.1)}, 0.0, kEphOutside},
      {"across 0 degrees, unequal", {Point(t - 60, 359.0), Point(t + 30, 2.0)}, 1.0, kEphOutside},
      // da 30, db 90: w = 0.75
      {"closer point weighs more", {near, far}, 12.5, kEphInside},
      {"one point on both sides", {Point(t, 42.0)}, 42.0, kEphOutside},
  };
  for (const Case& c : cases) {
    const auto out = InterpolateEphemeris(c.points, t);
    ASSERT_TRUE(out) << c.name;
    EXPECT_NEAR(out->values[kEphRa], c.ra, 1e-9) << c.name;
    EXPECT_EQ(out->inField, c.inField) << c.name;
  }
  EXPECT_FALSE(InterpolateEphemeris({}, t));

  EphemerisPoint p = Point(t - 60), q = Point(t + 60);
  p.values[kEphAzimuth] = 350.0;
  q.values[kEphAzimuth] = 20.0;
  p.values[kEphDec] = -10.0;
  q.values[kEphDec] = 30.0;
  const auto out = InterpolateEphemeris(EphemerisList{p, q}, t);
  EXPECT_NEAR(out->values[kEphAzimuth], 5.0, 1e-9);
  EXPECT_NEAR(out->values[kEphDec], 10.0, 1e-9);
  EXPECT_NEAR(out->time(), t, 1e-6);
}

TEST(EphemerisMatching, NearestPointTakesTheFirstOnTies) {
  const EphemerisList points = {Point(k2000 - 10, 1.0), Point(k2000 + 10, 2.0)};
  EXPECT_EQ(NearestEphemerisPoint(points, k2000), 0);
  EXPECT_EQ(NearestEphemerisPoint(points, k2000 + 1), 1);
  EXPECT_EQ(NearestEphemerisPoint({}, k2000), -1);
}

TEST(EphemerisColumns, TextsAndDateRoundedBeforeTheDayIsTaken) {
  EphemerisPoint p = Point(k2000 + 0.5, 123.5);
  p.values[kEphMagnitude] = 18.25;
  p.values[kEphAzimuth] = 200.0;
  p.values[kEphPixelX] = 10.125;
  p.inField = kEphInside;
  const auto texts = EphemerisColumnTexts(&p);
  EXPECT_EQ(texts[0], "2024 1 14.833339");
  EXPECT_EQ(texts[1], "123.500000");
  EXPECT_EQ(texts[3], "18.250000");
  EXPECT_EQ(texts[7], "200.000000");
  EXPECT_EQ(texts[8], "10.12");
  EXPECT_EQ(texts[10], "Yes");
  // 2024-01-31 23:59:59.99 prints as the next day, not as day 32.
  const double lastMoment = 1706745600.0 - 0.01;
  EXPECT_EQ(EphemerisColumnTexts(&(p = Point(lastMoment)))[0], "2024 2 1.000000");
}

TEST(EphemerisPixels, InFieldFlagFromThePlateSolution) {
  WCSSolution s;
  s.CRPIX1 = 100;
  s.CRPIX2 = 50;
  s.CRVAL1 = 150.0;
  s.CRVAL2 = 20.0;
  s.CD1_1 = -1.0 / 3600;
  s.CD2_2 = 1.0 / 3600;
  s.ComputeCdInverse();
  const EphemerisGeometry g{&s, 200, 100};
  EphemerisPoint p = Point(0, 150.0);
  p.values[kEphDec] = 20.0;
  SetPixelPosition(p, g);
  EXPECT_EQ(p.inField, kEphInside);
  const PixelPosition centre = s.SkyToPixel(150.0, 20.0);
  EXPECT_EQ(p.values[kEphPixelX], centre.x);
  p.values[kEphDec] = 20.1;  // 360 pixels up
  SetPixelPosition(p, g);
  EXPECT_EQ(p.inField, kEphOutside);
}

// The online result file: header, then blocks of one ephemeris table each.
std::vector<unsigned char> OnlineFile(std::int32_t tag, std::int32_t kind, std::int32_t largest,
                                      const std::vector<std::vector<unsigned char>>& blocks) {
  ByteWriter w;
  w.Int32(tag);
  w.Int32(kind);
  w.Int32(static_cast<std::int32_t>(blocks.size()));
  w.Int32(largest);
  for (const auto& b : blocks) {
    w.Int32(static_cast<std::int32_t>(b.size()));
    w.Bytes(b);
  }
  return w.Take();
}

std::vector<unsigned char> Table(std::int32_t count, int records, double jd = 2460324.5) {
  ByteWriter w;
  w.Int32(kEphemerisTag);
  w.Int32(count);
  for (int r = 0; r < records; ++r) {
    std::vector<double> record(kEphemerisRecordBytes / 8, 0.0);
    record[168 / 8] = 200.0 + r;  // RA
    record[176 / 8] = -30.0;      // Dec
    record[216 / 8] = 2.5;        // r
    record[248 / 8] = 5.0;        // slot 5
    record[304 / 8] = 18.0;       // slot 18
    record[312 / 8] = jd + r / 1440.0;
    for (double v : record) w.Double(v);
  }
  return w.Take();
}

TEST(OnlineOrbitResult, ChecksEveryCountAgainstTheFile) {
  TempDir dir;
  const auto two = Table(2, 2);
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    std::size_t points;
  };
  auto truncated = OnlineFile(kEphemerisTag, 100, 100000, {two});
  truncated.resize(truncated.size() - 10);
  const Case cases[] = {
      {"two records", OnlineFile(kEphemerisTag, 100, 100000, {two}), 2},
      {"two blocks", OnlineFile(kEphemerisTag, 100, 100000, {two, Table(1, 1)}), 3},
      {"other tag", OnlineFile(0x20000, 100, 100000, {two}), 0},
      {"other kind", OnlineFile(kEphemerisTag, 101, 100000, {two}), 0},
      {"largest size 0", OnlineFile(kEphemerisTag, 100, 0, {two}), 0},
      {"block over largest size", OnlineFile(kEphemerisTag, 100, 100, {two}), 0},
      {"second block over largest", OnlineFile(kEphemerisTag, 100, 760, {two, Table(3, 3)}), 2},
      {"block past the file", truncated, 0},
      {"records past the block", OnlineFile(kEphemerisTag, 100, 100000, {Table(3, 2)}), 0},
      {"huge count", OnlineFile(kEphemerisTag, 100, 100000, {Table(2000000000, 1)}), 0},
      {"table count 0", OnlineFile(kEphemerisTag, 100, 100000, {Table(0, 1)}), 0},
  };
  for (const Case& c : cases) {
    const auto path = dir.path() / "online_findorb_result.dat";
    WriteFileBytes(path, c.bytes);
    EphemerisList points;
    EXPECT_TRUE(ReadEphemerisFile(path.string(), kEphSourceOnlineResult, points, {})) << c.name;
    EXPECT_EQ(points.size(), c.points) << c.name;
  }

  const auto path = dir.path() / "one.dat";
  WriteFileBytes(path, OnlineFile(kEphemerisTag, 100, 100000, {Table(1, 1)}));
  EphemerisList points;
  ReadEphemerisFile(path.string(), kEphSourceOnlineResult, points, {});
  ASSERT_EQ(points.size(), 1u);
  EXPECT_NEAR(points[0].time(), 1705276800.0, 1e-3);  // 2024-01-15 00:00 UTC
  EXPECT_EQ(points[0].values[kEphRa], 200.0);
  EXPECT_EQ(points[0].values[kEphSunDistance], 2.5);
  EXPECT_EQ(points[0].values[5], 5.0);
  EXPECT_EQ(points[0].values[18], 18.0);
  EXPECT_FALSE(ReadEphemerisFile((dir.path() / "none").string(), 2, points, {}));
  const varnu::test::ScopedFifo fifo(dir.path() / "fifo.dat");
  ASSERT_TRUE(fifo.made());
  for (int type : {kEphSourceFindOrbText, kEphSourceOnlineResult})
    EXPECT_EQ(fifo.ReadWithin([&] { return ReadEphemerisFile(fifo.str(), type, points, {}); }),
              false);
}

TEST(EphemerisFrames, PositionsGoToFramesAndSlotsOfEntriesWithPoints) {
  EntryList entries;
  for (int i = 0; i < 3; ++i) entries.push_back(std::make_unique<ImgMgrEntry>());
  EphemerisPoint p = Point(k2000);
  p.values[kEphPixelX] = 12.5;
  p.values[kEphPixelY] = 7.0;
  entries[0]->ephemeris = std::make_shared<EphemerisPoint>(p);
  p.values[kEphPixelX] = 30.0;
  entries[2]->ephemeris = std::make_shared<EphemerisPoint>(p);
  ImgFrame f0, f1, f2;
  f1.SetFollowed(-3, -4);
  f2.SetExposure(45.0);
  f0.AllocFrameSlots(3);
  ImgFrame* frames[] = {&f0, &f1, &f2};
  PushObjectPositions(entries, frames);
  EXPECT_EQ(f0.followX(), 12.5);
  EXPECT_EQ(f0.followY(), 7.0);
  EXPECT_EQ(f1.followX(), -3.0) << "no point: left as it was";
  EXPECT_EQ(f2.followX(), 30.0);
  EXPECT_EQ(f0.frameSlots()[2].followX, 30.0);
  EXPECT_EQ(f0.frameSlots()[2].exposure, 45.0);
  EXPECT_EQ(f0.frameSlots()[1].followX, 0.0);
}

TEST(EphemerisMotionTest, NeedsBothRates) {
  ImgFrame frame;
  const EphemerisList points = {Point(k2000, 1.0, 10.0), Point(k2000 + 120, 3.0, 10.0)};
  EXPECT_FALSE(ComputeEphemerisMotion(&points[0], nullptr, k2000, k2000 + 120, frame, points));
  const EphemerisPoint still = Point(k2000);
  EXPECT_FALSE(ComputeEphemerisMotion(&points[0], &still, k2000, k2000 + 120, frame, points));
  const auto m = ComputeEphemerisMotion(&points[0], &points[1], k2000, k2000 + 120, frame, points);
  ASSERT_TRUE(m);
  EXPECT_NEAR(m->interpolated.values[kEphRa], 2.0, 1e-9);
}

}  // namespace
