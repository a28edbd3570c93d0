/*
 * Exercises the export of fast tracks from single text lines up to whole files on disk. FastSet
 * supplies ten tracks with predictable values and two frames loaded from generated FITS files; the
 * tests export them, read the results back and compare them with texts or values worked out by
 * hand. The failure cases look both at the returned FilesWritten and at which files exist
 * afterwards.
 */
#include "review/fast_track_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compute/compute_device.h"
#include "foundation/orbit_record.h"
#include "imagemodel/img_frame.h"
#include "tests/run_ports_double.h"
#include "tests/test_support.h"
#include "tracker/image_checksum.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/track_file.h"

namespace {

using varnu::test::ReadFileBytes;
using varnu::test::TempDir;

// A separate copy of the header with its line end, so a change to kFastTrackCsvHeader makes the
// file comparisons below fail.
const char* const kHeader =
    "track_no,calcSpeed,calcPA,obj_num,obj_name,obj_dist,X,Y,score,conf\r\n";

// StartY is one more than StartX, so exchanged X and Y columns would show up in the expected
// lines.
FastTrackRecord Fast(int x, float rate, float pa, float score, int confidence) {
  FastTrackRecord t;
  t.StartX = x;
  t.StartY = x + 1;
  t.Rate = rate;
  t.PA = pa;
  t.Score = score;
  t.ConfidenceClass = confidence;
  return t;
}

SatMatch Match(float distance) {
  SatMatch m;
  m.distance = distance;
  return m;
}

// Ten tracks at X = 0 .. 9, the even ones matched with a known object, on two loaded 16 x 16
// frames.
struct FastSet {
  TempDir dir;
  // Members are destroyed in reverse order of declaration, so this has to stay above main, which
  // owns the frames.
  ComputeDevice device{nullptr};  // outlives the frames
  varnu::test::RunPortsDouble main;
  FastTrackList fastTracks;
  OrbitRecord vesta;

  FastSet() {
    vesta.numberText = "(4)";
    vesta.name = "Vesta";
    std::vector<std::uint16_t> pixels(2 * 16 * 16);
    // Values run from 0 to 511 over both images, so the second image differs from the first and a
    // checksum over the set has something to tell apart.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint16_t>(i);
    EXPECT_TRUE(device.Init(pixels.size() * 2, 2, 16, 16, true));
    int slice = 0;
    for (const std::string& path : WriteFitsFrames(dir.str(), pixels, {2, 16})) {
      auto frame = std::make_unique<ImgFrame>();
      frame->AttachDevice(&device);
      EXPECT_EQ(frame->LoadFits(path, slice++), ImgFrame::kLoaded);
      main.runFrames.push_back(std::move(frame));
    }
    for (int i = 0; i < 10; ++i) {
      // Rate and PA follow from the index, so a line or record can be traced to its track: track 9
      // has rate 13.5 and PA 90. These products are exact in float, which lets the tests compare
      // without a tolerance.
      FastTrackRecord& t = fastTracks.emplace_back(Fast(i, 1.5f * i, 10.0f * i, 0.5f, 1));
      // The pointer refers to this object's own member, so a FastSet has to stay where it was
      // built; a copy would still point at the first one's vesta.
      if (i % 2 == 0) t.KnownMatch = &vesta;
    }
  }
  std::string Path(const char* name) const { return (dir.path() / name).string(); }
  std::string Read(const char* name) const {
    // Read as raw bytes, so the "\r\n" line ends take part in the comparison.
    const std::vector<unsigned char> bytes = ReadFileBytes(dir.path() / name);
    return {bytes.begin(), bytes.end()};
  }
};

TEST(FastTrackExportTest, LinesTakeTheSatelliteBeforeTheKnownObject) {
  OrbitRecord ceres;
  ceres.numberText = "(1)";
  ceres.name = "Ceres";
  struct Case {
    const char* name;
    FastTrackRecord track;
    const char* line;
  } cases[] = {
      {"a satellite and a known object: the satellite's texts and distance",
       [&] {
         FastTrackRecord t = Fast(120, 30.5f, 271.25f, 0.75f, 4);
         t.KnownMatch = &ceres;
         t.KnownDistance = 0.5f;
         t.SatName = "ISS (ZARYA)";
         t.SatDesignation = "1998-067A";
         // Two matches and a known distance of 0.5 compete here; the expected 2.5 shows that the
         // first match supplies the distance.
         t.SatMatches = {Match(2.5f), Match(4.0f)};
         return t;
       }(),
       "7,30.500000,271.250000,\"ISS (ZARYA)\",\"1998-067A\",2.500000,120,121,0.750000,4"},
      {"a satellite text without matches has distance 0",
       [] {
         FastTrackRecord t = Fast(5, 1.0f, 2.0f, 3.0f, 2);
         // The comma stays inside the quotes and so does not start a new column. The designation
         // is left unset, which gives an empty quoted text.
         t.SatName = "SAT, 7";
         return t;
       }(),
       "7,1.000000,2.000000,\"SAT, 7\",\"\",0.000000,5,6,3.000000,2"},
      {"a known object with its distance",
       [&] {
         FastTrackRecord t = Fast(5, 1.0f, 999.0f, 0.25f, 3);
         t.KnownMatch = &ceres;
         t.KnownDistance = 1.25f;
         return t;
       }(),
       "7,1.000000,999.000000,\"(1)\",\"Ceres\",1.250000,5,6,0.250000,3"},
      {"unmatched: four commas in a row", Fast(5, 1.0f, 2.0f, 3.0f, 0),
       "7,1.000000,2.000000,,,,5,6,3.000000,0"},
  };
  // The number 7 is passed for every case, so it leads each expected line.
  for (const Case& c : cases) EXPECT_EQ(review::FastTrackCsvLine(c.track, 7), c.line) << c.name;
}

TEST(FastTrackExportTest, ACapSplitsTheFirstTracksAndNumbersRestartInEveryFile) {
  FastSet set;
  ASSERT_TRUE(review::ExportFastTracksCsv(set.main, set.fastTracks, set.Path("all.csv"),
                                          set.Path("matched.csv"), set.Path("unmatched.csv"), 3));
  // These texts leave out the number because it differs between files: the track at X = 2 is
  // number 3 in all.csv and number 2 in matched.csv. FastSet sets no known distance, hence the
  // 0.000000 after Vesta.
  const std::string t0 = "0.000000,0.000000,\"(4)\",\"Vesta\",0.000000,0,1,0.500000,1\r\n";
  const std::string t1 = "1.500000,10.000000,,,,1,2,0.500000,1\r\n";
  const std::string t2 = "3.000000,20.000000,\"(4)\",\"Vesta\",0.000000,2,3,0.500000,1\r\n";
  EXPECT_EQ(set.Read("all.csv"), kHeader + ("1," + t0) + "2," + t1 + "3," + t2);
  EXPECT_EQ(set.Read("matched.csv"), kHeader + ("1," + t0) + "2," + t2);
  EXPECT_EQ(set.Read("unmatched.csv"), kHeader + ("1," + t1));

  // Without a cap every track.
  ASSERT_TRUE(
      review::ExportFastTracksCsv(set.main, set.fastTracks, {}, {}, set.Path("rest.csv"), -1));
  const std::string rest = set.Read("rest.csv");
  // Track 9 is the fifth of the unmatched tracks 1, 3, 5, 7 and 9, so it has number 5 in this
  // file.
  const std::string last = "5,13.500000,90.000000,,,,9,10,0.500000,1\r\n";
  // One header line and five unmatched tracks make six line ends.
  EXPECT_EQ(std::count(rest.begin(), rest.end(), '\n'), 6);
  EXPECT_EQ(rest.substr(rest.size() - last.size()), last);
}

TEST(FastTrackExportTest, NothingIsWrittenWithoutImagesAndAFailedFileEndsTheExport) {
  FastSet set;
  // The folder "gone" does not exist, so the second file fails. The first one stays on disk and
  // the third is not started.
  const FilesWritten failed =
      review::ExportFastTracksCsv(set.main, set.fastTracks, set.Path("all.csv"),
                                  set.Path("gone/matched.csv"), set.Path("u.csv"), -1);
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.failedPath, set.Path("gone/matched.csv"));
  EXPECT_TRUE(std::filesystem::exists(set.dir.path() / "all.csv"));
  EXPECT_FALSE(std::filesystem::exists(set.dir.path() / "u.csv"));

  // With the frames gone, both exports return at their image check before they look at a path.
  set.main.runFrames.clear();
  std::string error;
  const FilesWritten csv =
      review::ExportFastTracksCsv(set.main, set.fastTracks, set.Path("none.csv"), {}, {}, -1);
  const FilesWritten trk = review::SaveFastTrackFiles(set.main, set.fastTracks, std::nullopt,
                                                      set.Path("none.trk"), {}, {}, error, -1);
  for (const FilesWritten& none : {csv, trk}) {
    EXPECT_FALSE(none);
    EXPECT_EQ(none.failedPath, "");  // no file was tried
  }
  EXPECT_FALSE(std::filesystem::exists(set.dir.path() / "none.csv"));
  EXPECT_FALSE(std::filesystem::exists(set.dir.path() / "none.trk"));
}

TEST(FastTrackExportTest, TrackFilesHoldTheSplitTracksWithoutTheirMatchLists) {
  FastSet set;
  // Track 0 already counts as matched through Vesta, so the added satellite text leaves the split
  // by even and odd tracks as it is.
  set.fastTracks.front().SatName = "SAT";
  set.fastTracks.front().SatMatches = {Match(1.0f)};
  std::string error;
  ASSERT_TRUE(review::SaveFastTrackFiles(set.main, set.fastTracks, std::nullopt,
                                         set.Path("all.trk"), set.Path("matched.trk"),
                                         set.Path("unmatched.trk"), error, 4))
      << error;
  EXPECT_EQ(set.fastTracks.front().SatMatches.size(), 1u);  // the window's tracks keep theirs
  struct Case {
    const char* file;
    std::vector<int> xs;
  } cases[] = {{"all.trk", {0, 1, 2, 3}}, {"matched.trk", {0, 2}}, {"unmatched.trk", {1, 3}}};
  for (const Case& c : cases) {
    TrackFile file;
    ASSERT_TRUE(file.Load(set.Path(c.file), error, -1)) << c.file << ": " << error;
    EXPECT_EQ(file.version, kFastTrackFileVersion) << c.file;
    EXPECT_EQ(file.imageCount, 2) << c.file;
    EXPECT_EQ(file.imageNames, (std::vector<std::string>{"img000.fits", "img001.fits"}));
    // No metadata was passed to the save, so the expected time, width and checksum are taken from
    // the loaded frames.
    EXPECT_EQ(file.firstFrameTime, set.main.FirstFrame()->obsTime()) << c.file;
    EXPECT_EQ(file.firstFrameWidth, 16) << c.file;
    EXPECT_EQ(file.checksum, ComputeImageChecksum(set.main.runFrames)) << c.file;
    std::vector<int> xs;
    for (const FastTrackRecordBlock& block : file.fastTracks) {
      const FastTrackRecord track = DecodeFastTrack(block);
      xs.push_back(track.StartX);
      // Rate was set to 1.5 times the index, and StartX is the index, so this shows that the
      // decoded fields of one record belong to the same track.
      EXPECT_EQ(track.Rate, 1.5f * track.StartX) << c.file;
    }
    EXPECT_EQ(xs, c.xs) << c.file;
  }
  // A folder where the second list goes: the first is written, the second named.
  std::filesystem::create_directories(set.dir.path() / "blocked.trk");
  const FilesWritten failed =
      review::SaveFastTrackFiles(set.main, set.fastTracks, std::nullopt, set.Path("first.trk"),
                                 set.Path("blocked.trk"), {}, error, -1);
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.failedPath, set.Path("blocked.trk"));
  EXPECT_TRUE(std::filesystem::is_regular_file(set.Path("first.trk")));
  EXPECT_FALSE(error.empty());
}

}  // namespace
