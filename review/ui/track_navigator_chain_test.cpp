// The chain that follows an interactive run's result windows: confidence, known objects, and
// a time-stamped track file in the folder of the image set's first entry.

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "compute/compute_device.h"
#include "imagemodel/img_frame.h"
#include "review/ui/track_navigator_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/track_file.h"
#include "tracker/tracker_settings.h"

namespace {

constexpr int kSide = 48;

std::vector<std::string> TrackFilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".trk") names.push_back(entry.path().filename().string());
  return names;
}

TEST(TrackNavigatorChainUiTest, TrackResultsChainEndsInATimestampedTrackFile) {
  const struct {
    const char* name;
    bool confidence, save, hidden;
    std::size_t files;
    std::vector<std::string> boxes;
  } cases[] = {
      {"confidence, then saving", true, true, false, 1, {}},
      {"saving off", false, false, false, 0, {}},
      {"no row to compute, then saving",
       true,
       true,
       true,
       1,
       {"UpdateCombineImg: Requested track index not found",
        "RefreshPositions: Requested track index not found"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    varnu::test::ScopedDataDir data;
    varnu::test::TempDir dir;
    varnu::test::MessageBoxRecorder boxes;
    TrackerSettings settings;
    settings.autoComputeConfidence = c.confidence;
    settings.autoSaveTracks = c.save;
    ASSERT_TRUE(SaveTrackerSettings2(settings));
    const std::vector<std::uint16_t> pixels(2 * kSide * kSide, 700);
    const auto paths = WriteFitsFrames(dir.str(), pixels, {2, kSide}, false);
    FakeImageSet list;
    list.SetFiles(paths, kSide, kSide);
    Program p;
    ComputeDevice device{nullptr};
    ASSERT_TRUE(device.Init(std::uint64_t(2) * kSide * kSide * 2, 2, kSide, kSide, true));
    for (int k = 0; k < 2; ++k) {
      auto frame = std::make_unique<ImgFrame>();
      frame->AttachDevice(&device);
      ASSERT_EQ(frame->LoadFits(paths[k], k), ImgFrame::kLoaded);
      p.main.runFrames.push_back(std::move(frame));
    }
    for (int x : {12, 20, 30}) {
      TrackRecord t;
      t.X = x;
      t.Y = 24;
      t.filtered = c.hidden;
      p.main.FirstFrame()->tracks.push_back(t);
    }
    p.main.imageSet = &list;
    p.main.runMode = 3;

    p.window.SendMessage(platform::MakeMessage(MSG_VIEW_TRACKS));
    CTrackNavigatorDlg* navigator = p.window.TrackNavigator();
    ASSERT_NE(navigator, nullptr);
    EXPECT_TRUE(navigator->PostRunChainActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !navigator->PostRunChainActive(); }, 60000));
    EXPECT_FALSE(navigator->Busy());
    EXPECT_EQ(p.window.ComputeConfidenceProgress(), nullptr);

    const std::vector<std::string> files = TrackFilesIn(dir.path());
    ASSERT_EQ(files.size(), c.files);
    if (!files.empty()) {
      EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(tracks_\d{8}_\d{6}\.trk)")));
      TrackFile saved;
      std::string error;
      ASSERT_TRUE(saved.Load((dir.path() / files[0]).string(), error, 2)) << error;
      EXPECT_EQ(saved.tracks.size(), 3u);
    }
    std::vector<std::string> texts;
    for (const auto& box : boxes.boxes()) texts.push_back(box.text);
    EXPECT_EQ(texts, c.boxes);
    p.main.imageSet = nullptr;
  }
}

}  // namespace
