/*
 * Saves small track files and loads them back through LoadTrackFileIntoSet in three situations: a
 * full load into a placeholder frame, a load of the header alone, and a load into a set of frames
 * that is already there. SaveTracks writes the same contents each time, so a test differs only in
 * the file name, the state of the dialog and frame, and the last arguments of the load.
 */
#include "tracker/track_file_loader.h"

#include <gtest/gtest.h>

#include "imagemodel/img_frame.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"
#include "tracker/track_file.h"

namespace {

using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

// Returns the path so that it can stand inside the load call. Only the second track gets an X,
// which shows after loading that the order was kept.
std::string SaveTracks(const std::string& path, int imageCount) {
  TrackFile file;
  file.imageCount = imageCount;
  file.imageNames = {"a.fits", "b.fits"};
  file.firstFrameWidth = 300;
  file.firstFrameHeight = 200;
  file.firstFrameExposure = 45.0;
  file.firstFrameTime = 1700000000.0;
  file.sensitivity = 63;
  file.staticThreshold = 900;
  file.minThreshold = 88;
  file.metadata = TrackFileMetadata{};
  file.metadata->numTracks = 2;
  std::vector<TrackRecord> tracks(2);
  tracks[1].X = 42;
  std::string error;
  EXPECT_TRUE(file.Save(path, error, tracks)) << error;
  return path;
}

TEST(TrackFileLoader, TheFileReplacesTheFramesTracksAndValues) {
  ScopedDataDir data;
  TempDir dir;
  CSkyloomDlg main;
  ImgFrame placeholder;
  placeholder.placeholder = true;
  // Five tracks from before: the load must end with the file's two, not with seven.
  placeholder.tracks.resize(5);
  std::string error;
  ASSERT_TRUE(LoadTrackFileIntoSet(main, main, placeholder, SaveTracks(dir.str() + "/x-CM.trk", 2),
                                   nullptr, false, error))
      << error;
  EXPECT_TRUE(main.crossMatchedList);
  ASSERT_EQ(placeholder.tracks.size(), 2u);
  EXPECT_EQ(placeholder.tracks[1].X, 42);
  EXPECT_EQ(placeholder.width(), 300);
  EXPECT_EQ(placeholder.exposure(), 45.0);
  EXPECT_EQ(placeholder.sensitivity, 63);
  // The frame's own values give way to those stored in the file.
  EXPECT_EQ(placeholder.staticThreshold, 900);
  EXPECT_EQ(placeholder.minThreshold, 88);
  ASSERT_TRUE(main.trackListMetadata);
  EXPECT_EQ(main.trackListMetadata->numTracks, 2);
}

TEST(TrackFileLoader, HeaderOnlyHandsOverTheNamesAndKeepsTheSet) {
  ScopedDataDir data;
  TempDir dir;
  CSkyloomDlg main;
  ImgFrame frame;
  frame.placeholder = true;
  std::vector<std::string> names;
  std::string error;
  // With true the load stops at the header: the image names are handed out, while the tracks and
  // the metadata, both present in the file, stay out of the frame and the dialog.
  ASSERT_TRUE(LoadTrackFileIntoSet(main, main, frame, SaveTracks(dir.str() + "/plain.trk", 2),
                                   &names, true, error));
  EXPECT_FALSE(main.crossMatchedList);
  EXPECT_EQ(names, (std::vector<std::string>{"a.fits", "b.fits"}));
  EXPECT_TRUE(frame.tracks.empty());
  EXPECT_FALSE(main.trackListMetadata);
}

TEST(TrackFileLoader, AFileOfAnotherImageCountIsRefusedForALoadedSet) {
  ScopedDataDir data;
  TempDir dir;
  CSkyloomDlg main;
  // Three frames are loaded and the file speaks of two, so the load has to fail before it touches
  // the first frame's tracks.
  for (int i = 0; i < 3; ++i) main.runFrames.push_back(std::make_unique<ImgFrame>());
  std::string error;
  EXPECT_FALSE(LoadTrackFileIntoSet(main, main, *main.runFrames[0],
                                    SaveTracks(dir.str() + "/t.trk", 2), nullptr, false, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(main.runFrames[0]->tracks.empty());
}

}  // namespace
