#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compute/compute_device.h"
#include "foundation/orbit_record.h"
#include "imagemodel/img_frame.h"
#include "platform/ui/choosers.h"
#include "review/ui/fast_tracker_results_dlg.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/track_file.h"

namespace {

using namespace platform::ui;
using varnu::test::MessageBoxRecorder;

constexpr int kExportCsv = 32847, kSaveTracks = 32823;
constexpr int kSide = 16;

std::string ReadText(const std::filesystem::path& path) {
  const std::vector<unsigned char> bytes = varnu::test::ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

// The results window over two loaded frames and two fast tracks, the first matched with a
// known object; file dialogs answer with chosen.
struct ExportResults {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir dir;
  MessageBoxRecorder boxes;
  ComputeDevice device{nullptr};  // outlives the frames
  CSkyloomDlg main;
  OrbitRecord pallas;
  std::unique_ptr<CFastTrackerResultsDlg> dlg;
  std::string chosen;
  std::vector<ChooserRequest> requests;
  ChooserHandler previous;

  explicit ExportResults(bool loaded = true) {
    if (loaded) {
      const std::vector<std::uint16_t> pixels(2 * kSide * kSide, 900);
      EXPECT_TRUE(device.Init(pixels.size() * 2, 2, kSide, kSide, true));
      const auto paths = WriteFitsFrames(dir.str(), pixels, {2, kSide});
      for (int k = 0; k < 2; ++k) {
        auto frame = std::make_unique<ImgFrame>();
        frame->AttachDevice(&device);
        EXPECT_EQ(frame->LoadFits(paths[k], k), ImgFrame::kLoaded);
        main.runFrames.push_back(std::move(frame));
      }
    }
    pallas.numberText = "(2)";
    pallas.name = "Pallas";
    for (int i = 0; i < 2; ++i) {
      FastTrackRecord t;
      t.HitCount = 3;
      t.StartX = 3 + i;
      t.StartY = 7;
      t.Rate = 12.5f;
      t.PA = 180.0f;
      t.Score = i == 0 ? 26000.0f : 14000.0f;  // the window rates them Med and None
      main.fastTracks.push_back(t);
    }
    main.fastTracks.front().KnownMatch = &pallas;
    main.fastTracks.front().KnownDistance = 0.125f;
    previous = SetChooserHandler([this](const ChooserRequest& r) -> std::optional<std::string> {
      requests.push_back(r);
      if (chosen.empty()) return std::nullopt;
      return chosen;
    });
    dlg = std::make_unique<CFastTrackerResultsDlg>(main, FastTrackerResultsLinks{}, nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  ~ExportResults() {
    dlg.reset();
    SetChooserHandler(previous);
    main.runFrames.clear();
  }
  void Choose(const char* name) { chosen = (dir.path() / name).string(); }
};

struct NameCase {
  const char* chosen;
  const char* written;
};

TEST(FastTrackerResultsExportUiTest, ExportToCsvWritesEveryTrackUnderTheChosenName) {
  const NameCase cases[] = {
      {"tracks", "tracks.csv"}, {"run.csv", "run.csv"}, {"run.csv.old", "run.csv.old.csv"}};
  for (const NameCase& c : cases) {
    ExportResults r;
    varnu::test::WriteFileBytes(r.dir.path() / c.chosen, {'k', 'e', 'e', 'p'});
    r.Choose(c.chosen);
    r.dlg->SendCommand(kExportCsv);
    ASSERT_EQ(r.requests.size(), 1u);
    EXPECT_EQ(r.requests[0].kind, ChooserRequest::Kind::SaveFile);
    EXPECT_EQ(r.requests[0].filter, "CSV files (*.csv)|*.csv|All Files (*.*)|*.*||");
    ASSERT_EQ(r.boxes.boxes().size(), 1u);
    EXPECT_EQ(r.boxes.boxes()[0].text, "Export OK");
    EXPECT_EQ(r.boxes.boxes()[0].caption, "Info");
    EXPECT_EQ(ReadText(r.dir.path() / c.written),
              "track_no,calcSpeed,calcPA,obj_num,obj_name,obj_dist,X,Y,score,conf\r\n"
              "1,12.500000,180.000000,\"(2)\",\"Pallas\",0.125000,3,7,26000.000000,3\r\n"
              "2,12.500000,180.000000,,,,4,7,14000.000000,1\r\n")
        << c.chosen;
    if (std::string(c.chosen) != c.written) {
      EXPECT_EQ(ReadText(r.dir.path() / c.chosen), "keep") << c.chosen;
    }
  }
}

TEST(FastTrackerResultsExportUiTest, SaveTracksWritesATrackFileUnderTheChosenName) {
  const NameCase cases[] = {
      {"tracks", "tracks.trk"}, {"run.trk", "run.trk"}, {"run.trk.old", "run.trk.old.trk"}};
  for (const NameCase& c : cases) {
    ExportResults r;
    varnu::test::WriteFileBytes(r.dir.path() / c.chosen, {'k', 'e', 'e', 'p'});
    r.Choose(c.chosen);
    r.dlg->SendCommand(kSaveTracks);
    ASSERT_EQ(r.requests.size(), 1u);
    EXPECT_EQ(r.requests[0].filter, "Track files (*.trk)|*.trk|All Files (*.*)|*.*||");
    ASSERT_EQ(r.boxes.boxes().size(), 1u);
    EXPECT_EQ(r.boxes.boxes()[0].text, "Save OK");
    EXPECT_EQ(r.boxes.boxes()[0].caption, "Info");
    TrackFile file;
    std::string error;
    ASSERT_TRUE(file.Load((r.dir.path() / c.written).string(), error, 2)) << error;
    ASSERT_EQ(file.fastTracks.size(), 2u);
    EXPECT_EQ(DecodeFastTrack(file.fastTracks[1]).StartX, 4);
    if (std::string(c.chosen) != c.written) {
      EXPECT_EQ(ReadText(r.dir.path() / c.chosen), "keep") << c.chosen;
    }
  }
}

TEST(FastTrackerResultsExportUiTest, FailuresAndMissingImagesAreReportedAsRequired) {
  struct Case {
    const char* name;
    bool loaded;
    const char* chosen;
    int command;
    std::vector<std::string> boxes;  // text then caption
  } cases[] = {
      {"CSV without images",
       false,
       "t",
       kExportCsv,
       {"Export failed\r\nMake sure the CSV file is not currently open by another process",
        "Error"}},
      {"CSV into a missing folder",
       true,
       "gone/t",
       kExportCsv,
       {"Export failed\r\nMake sure the CSV file is not currently open by another process",
        "Error"}},
      {"track file without images: nothing said", false, "t", kSaveTracks, {}},
      {"track file into a missing folder: the writer's text",
       true,
       "gone/t",
       kSaveTracks,
       {"Could not write '<dir>/gone/t.trk': No such file or directory", "Info"}},
      {"cancelled", true, "", kExportCsv, {}},
  };
  for (const Case& c : cases) {
    ExportResults r(c.loaded);
    if (*c.chosen) r.Choose(c.chosen);
    r.dlg->SendCommand(c.command);
    std::vector<std::string> seen;
    for (const auto& box : r.boxes.boxes()) seen.insert(seen.end(), {box.text, box.caption});
    std::vector<std::string> expected = c.boxes;
    for (std::string& text : expected)
      if (const std::size_t at = text.find("<dir>"); at != std::string::npos)
        text.replace(at, 5, r.dir.path().string());
    EXPECT_EQ(seen, expected) << c.name;
    for (const auto& entry : std::filesystem::directory_iterator(r.dir.path()))
      EXPECT_EQ(entry.path().extension(), ".fits") << c.name << ": " << entry.path();
  }
}

}  // namespace
