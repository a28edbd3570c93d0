// The Track - Combine window over two 64 x 64 frames.

#include "review/ui/track_combine_dlg.h"

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/printf_text.h"
#include "imagemodel/img_frame.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

using namespace platform::ui;

struct Window {
  varnu::test::LoadedSet set{false};
  varnu::test::MessageBoxRecorder boxes;
  TrackRecord track;
  bool navigator = true, withTrack = true;
  std::string firstImage = "/sky/m'31,\"a\".fits";
  int next = 0;
  std::unique_ptr<CTrackCombineDlg> dlg;

  Window() {
    track.X = 32;
    track.Y = 32;
    track.RateX = track.RateXEnd = 60.0;
    track.RateY = track.RateYEnd = 1e9;
    track.Num = 7;
  }
  void Open() {
    TrackCombineLinks links;
    links.hasNavigator = [this] { return navigator; };
    links.track = [this] { return withTrack ? &track : nullptr; };
    links.selectNext = [this] { ++next; };
    links.firstImagePath = [this] { return firstImage; };
    dlg = std::make_unique<CTrackCombineDlg>(&set.main, std::move(links), nullptr);
    ASSERT_TRUE(dlg->Create());
  }
  TrackCombineSettings Stored() {
    TrackCombineSettings s;
    LoadTrackCombineSettings(s);
    return s;
  }
  std::filesystem::path LabelFile() const { return set.data.path() / "conf-info-raw.dat"; }
  std::string LabelText() const {
    const std::vector<unsigned char> bytes = varnu::test::ReadFileBytes(LabelFile());
    return {bytes.begin(), bytes.end()};
  }
};

// The file's CR LF ended lines split at every comma.
std::vector<std::vector<std::string>> LabelLines(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    if (end == std::string::npos) break;
    const std::string line = text.substr(at, end - at);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
    lines.push_back(fields);
    at = end + 2;
  }
  return lines;
}

TEST(TrackCombineUiTest, MissingPiecesShowTheirBox) {
  struct Case {
    bool navigator, frames, track;
    const char* text;
  };
  for (const Case& c :
       {Case{false, true, true, "UpdateCombineImg: pDlgTrackNavigator is null"},
        Case{true, false, true, "UpdateCombineImage: pReferenceImg is null"},
        Case{true, true, false, "UpdateCombineImg: Requested track index not found"}}) {
    SCOPED_TRACE(c.text);
    Window w;
    w.navigator = c.navigator;
    w.withTrack = c.track;
    if (!c.frames) w.set.main.runFrames.clear();
    w.Open();
    ASSERT_FALSE(w.boxes.boxes().empty());
    EXPECT_EQ(w.boxes.boxes()[0].text, c.text);
    EXPECT_TRUE(w.dlg->Picture().isNull());
  }
}

TEST(TrackCombineUiTest, StacksChoicesAreShownAndStored) {
  Window w;
  w.Open();
  EXPECT_EQ(w.dlg->GetWindowText(), "Track - Combine");
  EXPECT_EQ(w.dlg->GetDlgItemText(1052), "Zoom Factor (2x)");
  ASSERT_EQ(w.dlg->Picture().width(), 256);
  // Tracked median is the above-background stack: level 1, spread 2.
  EXPECT_EQ(w.dlg->BackgroundLevel(), 1.0);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1080), BST_CHECKED);
  EXPECT_EQ(w.dlg->IsDlgButtonChecked(1084), BST_CHECKED);
  w.dlg->SendCommand(1083);  // Zero
  EXPECT_EQ(w.Stored().motion, 0);
  EXPECT_GT(w.dlg->BackgroundLevel(), 100.0);  // the frames' own sky
  w.dlg->SendCommand(1081);                    // Average
  EXPECT_EQ(w.Stored().viewMode, 2);
  w.dlg->OnSliderDoubleClick(1050);  // zoom back to 4x, stored at once
  EXPECT_EQ(w.Stored().zoom, 4);
  EXPECT_EQ(w.dlg->GetDlgItemText(1052), "Zoom Factor (4x)");
  varnu::test::ExpectTemplateTextsFit(kTrackCombineTemplate);
}

TEST(TrackCombineUiTest, SliderMovesAreStoredOnceAfterHalfASecond) {
  Window w;
  w.Open();
  QWidget* zoom = w.dlg->GetDlgItem(1050)->GetWidget();
  zoom->setFocus();
  QTest::keyClick(zoom, Qt::Key_End);  // as the user moves it: the handler sees the new place
  EXPECT_EQ(w.dlg->Settings().zoom, 16);
  EXPECT_EQ(w.dlg->GetDlgItemText(1052), "Zoom Factor (16x)");
  EXPECT_EQ(w.Stored().zoom, 2);  // not yet
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.Stored().zoom == 16; }, 60000));
}

TEST(TrackCombineUiTest, SkipMovesOnWithoutWriting) {
  Window w;
  w.Open();
  w.dlg->SendCommand(1130);
  EXPECT_EQ(w.next, 1);
  EXPECT_FALSE(std::filesystem::exists(w.LabelFile()));
}

TEST(TrackCombineUiTest, EachLabelButtonAppendsOneLineAndMovesOn) {
  Window w;
  w.Open();
  // The features the navigator's computation gives the track before it is refined.
  TrackRecord before = w.track;
  const std::optional<ConfidenceFeatures> features =
      ComputeLabelFeatures(*w.set.main.FirstFrame(), before, w.set.main.stackReferenceTime, 0);
  ASSERT_TRUE(features);
  const std::pair<int, const char*> buttons[] = {
      {1586, "0"}, {1585, "1"}, {1583, "2"}, {1584, "3"}};
  for (std::size_t k = 0; k < std::size(buttons); ++k) {
    SCOPED_TRACE(buttons[k].first);
    w.dlg->SendCommand(buttons[k].first);
    EXPECT_EQ(w.next, static_cast<int>(k) + 1);
    const auto lines = LabelLines(w.LabelText());
    ASSERT_EQ(lines.size(), k + 1);
    const std::vector<std::string>& fields = lines.back();
    ASSERT_EQ(fields.size(), 28u);
    EXPECT_EQ(fields[0], "/sky/m_31__a_.fits");
    EXPECT_EQ(fields[1], "7");
    EXPECT_EQ(fields[2], buttons[k].second);
    EXPECT_EQ(fields[27], "131071");
  }
  const std::vector<std::string> first = LabelLines(w.LabelText()).front();
  const auto values = ConfidenceLabelFeatures(*features);
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(first[3 + i], PrintfText("%f", values[i])) << "feature " << i + 1;
}

TEST(TrackCombineUiTest, LabelWithoutTrackOrPixelsWritesNothing) {
  struct Case {
    const char* name;
    bool navigator, track, snapshotOnly;
    int next;
  };
  for (const Case& c :
       {Case{"no navigator", false, true, false, 0}, Case{"no track", true, false, false, 0},
        Case{"snapshot-only set", true, true, true, 1}}) {
    SCOPED_TRACE(c.name);
    Window w;
    w.Open();
    w.navigator = c.navigator;
    w.withTrack = c.track;
    w.set.main.FirstFrame()->placeholder = c.snapshotOnly;
    w.dlg->SendCommand(1586);
    EXPECT_EQ(w.next, c.next);
    ASSERT_TRUE(std::filesystem::exists(w.LabelFile()));  // opened all the same
    EXPECT_EQ(std::filesystem::file_size(w.LabelFile()), 0u);
  }
}

TEST(TrackCombineUiTest, LabelFileThatCannotBeOpenedIsReported) {
  Window w;
  w.Open();
  std::filesystem::create_directory(w.LabelFile());
  const std::size_t shown = w.boxes.boxes().size();
  w.dlg->SendCommand(1585);
  ASSERT_EQ(w.boxes.boxes().size(), shown + 1);
  EXPECT_EQ(w.boxes.boxes().back().text, "Unable to open 'conf-info-raw.dat' for writing");
  EXPECT_EQ(w.boxes.boxes().back().caption, "Error");
  EXPECT_EQ(w.next, 0);
}

}  // namespace
