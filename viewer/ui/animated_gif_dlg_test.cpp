// The "Record Animated GIF" window: its checks before a start, its settings file, the timer's
// progress and finish, opening the file, and a recording of a real viewer's redraws.

#include "viewer/ui/animated_gif_dlg.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/ui/choosers.h"
#include "platform/ui/shell_open.h"
#include "tests/menu_choice.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"
#include "viewer/gif_decode_fixture.h"
#include "viewer/gif_recording.h"
#include "viewer/ui/img_viewer_test_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;

constexpr int kPath = 1132, kBrowse = 1133, kDuration = 1324, kQuality = 1831;
constexpr int kProgress = 1010, kStatus = 1011, kStartStop = 1412;
constexpr int kCreateAnimatedGif = 34081;
constexpr const char* kSavedOk = "File saved OK\r\nOpen it for viewing?";

struct GifWindow {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir out;
  varnu::test::MessageBoxRecorder boxes;
  std::int64_t now = 0;
  GifRecording recording{[this] { return now; }};
  std::unique_ptr<CAnimatedGifDlg> dlg;

  void Open() {
    dlg = std::make_unique<CAnimatedGifDlg>(
        recording,
        [] {
          return std::pair<std::int32_t, std::int32_t>{40, 30};
        },
        nullptr);
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  // Two redraws of the view 40 ms apart: one frame.
  void Redraw() {
    const std::vector<std::uint32_t> picture(40 * 30, 0xFF336699u);
    recording.CaptureFrame({picture, 40, 30});
    now += 40;
    recording.CaptureFrame({picture, 40, 30});
  }
  fs::path SettingsFile() const { return data.path() / "settings_animated_gif.dat"; }
  std::string OutFile(const char* name) const { return (out.path() / name).string(); }
  void Fill(const std::string& path, const std::string& duration) {
    dlg->SetDlgItemText(kPath, path);
    dlg->SetDlgItemText(kDuration, duration);
  }
  bool FieldsEnabled() const {
    for (int id : {kPath, kBrowse, kDuration, kQuality})
      if (!dlg->GetDlgItem(id)->IsWindowEnabled()) return false;
    return true;
  }
  bool FieldsDisabled() const {
    for (int id : {kPath, kBrowse, kDuration, kQuality})
      if (dlg->GetDlgItem(id)->IsWindowEnabled()) return false;
    return true;
  }
  std::pair<int, int> ProgressRange() const {
    int low = -1, high = -1;
    dlg->Item<CProgressCtrl>(kProgress)->GetRange(low, high);
    return {low, high};
  }
};

TEST(AnimatedGifUiTest, RefusesAMissingPathAndDurationsOutsideOneToThirty) {
  GifWindow w;
  w.Open();
  const std::string path = w.OutFile("a.gif");
  const struct {
    std::string path, duration;
    const char* message;
  } cases[] = {
      {"", "10", "Please specify a path to save the .gif file."},
      {path, "0", "Please specify a duration, in seconds."},
      {path, "-4", "Please specify a duration, in seconds."},
      {path, "abc", "Please specify a duration, in seconds."},
      {path, "31",
       "Duration must not exceed 30 seconds.\r\nPlease consider using a screen recording "
       "application for longer durations."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    w.boxes.clear();
    w.Fill(c.path, c.duration);
    w.dlg->SendCommand(kStartStop);
    ASSERT_EQ(w.boxes.boxes().size(), 1u);
    EXPECT_EQ(w.boxes.boxes()[0].text, c.message);
    EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
    EXPECT_FALSE(w.recording.IsRecording());
    EXPECT_FALSE(w.dlg->IsRecording());
    EXPECT_EQ(w.dlg->GetDlgItemText(kStartStop), "Start");
    EXPECT_FALSE(fs::exists(w.SettingsFile()));
  }
  w.boxes.clear();
  w.Fill(path, "30");
  w.dlg->SendCommand(kStartStop);
  EXPECT_TRUE(w.boxes.boxes().empty());
  EXPECT_TRUE(w.recording.IsRecording());
  EXPECT_EQ(w.recording.Width(), 40);
  EXPECT_EQ(w.recording.Height(), 30);
}

TEST(AnimatedGifUiTest, ShowsTheStoredSettingsAndSavesTheChosenOnesAtStart) {
  GifWindow w;
  AnimatedGifSettings stored;
  stored.gifPath = w.OutFile("stored.gif");
  stored.durationSeconds = 7;
  stored.quality = 2;
  stored.reserved[3] = 0x42;
  ASSERT_TRUE(SaveAnimatedGifSettings(stored));
  w.Open();
  EXPECT_EQ(w.dlg->GetDlgItemText(kPath), stored.gifPath);
  EXPECT_EQ(w.dlg->GetDlgItemText(kDuration), "7");
  auto* quality = w.dlg->Item<CComboBox>(kQuality);
  ASSERT_EQ(quality->GetCount(), 3);
  EXPECT_EQ(quality->GetLBText(0), "High");
  EXPECT_EQ(quality->GetLBText(1), "Medium");
  EXPECT_EQ(quality->GetLBText(2), "Low");
  EXPECT_EQ(quality->GetCurSel(), 2);
  EXPECT_EQ(w.ProgressRange(), (std::pair{0, 1}));
  varnu::test::SaveWindowShot(*w.dlg->GetWidget(), "animated_gif");
  varnu::test::ExpectTemplateTextsFit(875);

  // "Browse..." puts the chosen file, with its extension, into the path.
  const std::string chosen = w.OutFile("chosen");
  const ChooserHandler previous =
      SetChooserHandler([&](const ChooserRequest& request) -> std::optional<std::string> {
        EXPECT_EQ(request.kind, ChooserRequest::Kind::SaveFile);
        EXPECT_EQ(request.filter, "GIF files (*.gif)|*.gif|All Files (*.*)|*.*||");
        return chosen;
      });
  w.dlg->SendCommand(kBrowse);
  SetChooserHandler(previous);
  EXPECT_EQ(w.dlg->GetDlgItemText(kPath), chosen + ".gif");

  quality->SetCurSel(1);
  w.dlg->SendCommand(kQuality, CBN_SELCHANGE);
  w.dlg->SetDlgItemText(kDuration, "12");
  w.dlg->SendCommand(kStartStop);
  ASSERT_TRUE(w.recording.IsRecording());
  EXPECT_EQ(w.dlg->GetDlgItemText(kStartStop), "Stop");
  EXPECT_TRUE(w.FieldsDisabled());
  AnimatedGifSettings saved = stored;
  saved.gifPath = chosen + ".gif";
  saved.durationSeconds = 12;
  saved.quality = 1;
  EXPECT_EQ(LoadAnimatedGifSettings(), saved);
}

TEST(AnimatedGifUiTest, TheTimerShowsProgressFinishesAtTheDurationAndOpensTheFile) {
  GifWindow w;
  w.Open();
  std::vector<std::string> opened;
  bool openWorks = true;
  const ShellOpenHandler previous = SetShellOpenHandler([&](const std::string& path) {
    opened.push_back(path);
    return openWorks;
  });
  const std::string path = w.OutFile("timed.gif");
  w.Fill(path, "3");
  w.dlg->SendCommand(kStartStop);
  ASSERT_TRUE(w.recording.IsRecording());
  w.Redraw();
  w.now = 1400;
  w.dlg->OnTimer(1);
  EXPECT_EQ(w.dlg->GetDlgItemText(kStatus), "1/3 seconds");
  EXPECT_EQ(w.ProgressRange(), (std::pair{0, 3}));
  EXPECT_EQ(w.dlg->Item<CProgressCtrl>(kProgress)->GetPos(), 1);
  EXPECT_TRUE(w.boxes.boxes().empty());

  w.boxes.AnswerWith(platform::IDYES);
  w.now = 2600;  // 2.6 s rounds to the duration
  w.dlg->OnTimer(1);
  EXPECT_FALSE(w.recording.IsRecording());
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text, kSavedOk);
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Save OK");
  EXPECT_EQ(opened, std::vector<std::string>{path});
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(w.dlg->GetDlgItemText(kStartStop), "Start");
  EXPECT_EQ(w.dlg->GetDlgItemText(kStatus), "");
  EXPECT_EQ(w.ProgressRange(), (std::pair{0, 1}));
  EXPECT_TRUE(w.FieldsEnabled());

  // Stopped by hand; no program opens the file or its folder.
  w.boxes.clear();
  opened.clear();
  openWorks = false;
  w.dlg->SendCommand(kStartStop);
  w.Redraw();
  w.dlg->SendCommand(kStartStop);
  ASSERT_EQ(w.boxes.boxes().size(), 2u);
  EXPECT_EQ(w.boxes.boxes()[0].text, kSavedOk);
  EXPECT_EQ(w.boxes.boxes()[1].text,
            "No program was found to open the file, nor its folder:\r\n" + path);
  EXPECT_EQ(w.boxes.boxes()[1].caption, "Error");
  EXPECT_EQ(opened.size(), 2u);

  // A file that cannot be written is an error, not "File saved OK".
  w.boxes.clear();
  const std::string nowhere = w.OutFile("missing/x.gif");
  w.Fill(nowhere, "3");
  w.dlg->SendCommand(kStartStop);
  w.Redraw();
  w.dlg->SendCommand(kStartStop);
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].caption, "Error");
  EXPECT_NE(w.boxes.boxes()[0].text.find(nowhere), std::string::npos);
  EXPECT_FALSE(fs::exists(nowhere));
  SetShellOpenHandler(previous);
}

// Start and Stop with no redraw between: no frame, so no file, and a box says so.
TEST(AnimatedGifUiTest, ARecordingWithoutAFrameSavesNothingAndSaysSo) {
  GifWindow w;
  w.Open();
  const std::string path = w.OutFile("still.gif");
  w.Fill(path, "3");
  varnu::test::PressButton(*w.dlg, "Start");
  ASSERT_TRUE(w.recording.IsRecording());
  varnu::test::PressButton(*w.dlg, "Stop");
  EXPECT_FALSE(w.recording.IsRecording());
  EXPECT_EQ(varnu::test::BoxTexts(w.boxes), "Error: No frame recorded -- file not saved\n");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(w.dlg->GetDlgItemText(kStartStop), "Start");
  EXPECT_TRUE(w.FieldsEnabled());
}

// A real viewer whose "Open it for viewing?" is answered No.
struct GifViewer {
  varnu::test::Viewer viewer;
  varnu::test::TempDir out;
  varnu::test::MessageBoxRecorder boxes;
  GifViewer() { boxes.AnswerWith(platform::IDNO); }
};

TEST(AnimatedGifUiTest, RecordsTheRedrawsOfARealViewer) {
  GifViewer g;
  auto& [viewer, out, boxes] = g;
  CImgViewerDlg& v = *viewer.dlg;
  v.SendCommand(kCreateAnimatedGif);
  CAnimatedGifDlg* dlg = v.AnimatedGifWindow();
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(dlg->IsWindowVisible());

  const std::string path = (out.path() / "viewer.gif").string();
  dlg->SetDlgItemText(kPath, path);
  dlg->SetDlgItemText(kDuration, "30");
  dlg->Item<CComboBox>(kQuality)->SetCurSel(2);
  dlg->SendCommand(kQuality, CBN_SELCHANGE);
  dlg->SendCommand(kStartStop);
  ASSERT_TRUE(v.GifRecorder().IsRecording());
  constexpr int kRedraws = 6;
  // The view pans to and fro, each place redrawn until the recording takes it (it takes a redraw
  // only 30 ms after the one before).
  const std::int32_t cx = v.centreX, cy = v.centreY;
  for (int i = 0; i < kRedraws; ++i) {
    const std::int32_t taken = v.GifRecorder().FrameCount();
    v.SetCentre(cx + ((i + 1) % 2) * 8, cy);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          v.Redraw();
          return v.GifRecorder().FrameCount() > taken;
        },
        10000))
        << i;
  }
  v.Redraw();
  const QImage last = v.View().ViewImage().copy();
  dlg->SendCommand(kStartStop);
  ASSERT_FALSE(v.GifRecorder().IsRecording());
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, kSavedOk);
  const std::vector<unsigned char> file = varnu::test::ReadFileBytes(path);

  // A window made again in place of a recording one finishes that recording first.
  dlg->SendCommand(kStartStop);
  ASSERT_TRUE(v.GifRecorder().IsRecording());
  for (int i = 0; i < 50 && v.GifRecorder().FrameCount() == 0; ++i) {
    v.Redraw();
    QTest::qWait(40);
  }
  v.SendCommand(kCreateAnimatedGif);
  CAnimatedGifDlg* again = v.AnimatedGifWindow();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->IsRecording());
  EXPECT_FALSE(v.GifRecorder().IsRecording());
  EXPECT_EQ(again->GetDlgItemText(kPath), path);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[1].text, kSavedOk);

  const varnu::test::DecodedGif gif = varnu::test::DecodeGif(file);
  ASSERT_EQ(gif.error, 0);
  EXPECT_EQ(gif.width, last.width());
  EXPECT_EQ(gif.height, last.height());
  ASSERT_GE(gif.frames.size(), static_cast<std::size_t>(kRedraws));
  for (const auto& f : gif.frames) EXPECT_EQ(f.paletteBits, 2);
  // "Low": the last frame shows the view at one bit of green.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < last.height(); ++y)
    for (int x = 0; x < last.width(); ++x) {
      const QRgb c = last.pixel(x, y);
      rgba.insert(rgba.end(),
                  {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                   static_cast<std::uint8_t>(qBlue(c)), 255});
    }
  EXPECT_EQ(gif.shown.back(), varnu::test::ReferencePicture(rgba, last.width(), last.height(), 1));
  EXPECT_NE(gif.shown.front(), gif.shown[1]);
}

// Closed by its close box, the window ends its recording as "Stop" does: the file is written,
// later redraws add no frames, and the viewer no longer hands out the closed window.
TEST(AnimatedGifUiTest, ClosingTheWindowEndsItsRecording) {
  GifViewer g;
  auto& [viewer, out, boxes] = g;
  CImgViewerDlg& v = *viewer.dlg;
  varnu::test::ChooseMenuItem(v, "&File", "Create Animated GIF...");
  CAnimatedGifDlg* dlg = v.AnimatedGifWindow();
  ASSERT_NE(dlg, nullptr);
  const fs::path path = out.path() / "closed.gif";
  dlg->SetDlgItemText(kPath, path.string());
  dlg->SetDlgItemText(kDuration, "30");
  dlg->SendCommand(kStartStop);
  ASSERT_TRUE(v.GifRecorder().IsRecording());
  const auto addFrames = [&] {
    const std::int32_t before = v.GifRecorder().FrameCount();
    for (int i = 0; i < 50 && v.GifRecorder().FrameCount() == before; ++i) {
      v.Redraw();
      QTest::qWait(40);
    }
  };
  addFrames();
  addFrames();
  ASSERT_GE(v.GifRecorder().FrameCount(), 1);

  dlg->GetWidget()->close();
  EXPECT_EQ(v.AnimatedGifWindow(), nullptr);
  EXPECT_FALSE(v.GifRecorder().IsRecording());
  ASSERT_EQ(boxes.boxes().size(), 1u) << varnu::test::BoxTexts(boxes);
  EXPECT_EQ(boxes.boxes()[0].text, kSavedOk);
  const varnu::test::DecodedGif gif = varnu::test::DecodeGif(varnu::test::ReadFileBytes(path));
  ASSERT_EQ(gif.error, 0);
  EXPECT_GE(gif.frames.size(), 1u);
  const std::int32_t frames = v.GifRecorder().FrameCount();
  for (int i = 0; i < 3; ++i) {
    v.Redraw();
    QTest::qWait(40);
  }
  EXPECT_EQ(v.GifRecorder().FrameCount(), frames);
  EXPECT_FALSE(v.GifRecorder().IsRecording());

  // The menu builds the window again.
  varnu::test::ChooseMenuItem(v, "&File", "Create Animated GIF...");
  ASSERT_NE(v.AnimatedGifWindow(), nullptr);
  EXPECT_FALSE(v.AnimatedGifWindow()->IsRecording());
}

}  // namespace
