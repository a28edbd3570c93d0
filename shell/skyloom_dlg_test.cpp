#include "shell/skyloom_dlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "foundation/ops_path.h"
#include "imagemodel/img_frame.h"
#include "photometry/aperture_settings_file.h"
#include "shell/main_dialog_measurement.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace {

using varnu::test::ScopedDataDir;

// Records what the main dialog asks of its window.
struct FakeWindow : MainWindowPort {
  platform::WindowHandle Handle() const override { return {}; }
  bool HasProgressLog() const override { return open; }
  void CloseProgressLog() override { open = false; }
  void ShowProgressLogLine(std::string_view text, bool stamped, bool toFront) override {
    open = true;
    lines.push_back({std::string(text), stamped, toFront});
  }
  void BringProgressLogToFront() override {}
  void RelayoutNavigationBar() override {}
  void ShowActiveObservatory() override { ++observatoryShown; }
  struct Line {
    std::string text;
    bool stamped, toFront;
  };
  std::vector<Line> lines;
  bool open = false;
  int observatoryShown = 0;
};

TEST(MainDialog, ProgressLogKindsShowStampCloseAndThrottle) {
  ScopedDataDir data;
  CSkyloomDlg main;
  FakeWindow window;
  main.SetWindow(&window);
  main.OnProgressLogLine("closing nothing", kLogKindClose, 1000);
  EXPECT_FALSE(window.open);  // kind 5 without a window creates none
  main.OnProgressLogLine("first", 32, 1000);
  for (int i = 0; i < 10; ++i) main.OnProgressLogLine("repeat", kLogKindRepeatable, 1000);
  main.OnProgressLogLine("to front", 48, 1000);
  main.OnProgressLogLine("repeat", kLogKindRepeatable, 1001);
  ASSERT_EQ(window.lines.size(), 3u);
  EXPECT_TRUE(window.lines[0].stamped);
  EXPECT_FALSE(window.lines[0].toFront);
  EXPECT_TRUE(window.lines[1].toFront);
  EXPECT_EQ(window.lines[2].text, "repeat");
  EXPECT_FALSE(window.lines[2].stamped);
  main.OnProgressLogLine("", kLogKindClose, 1002);
  EXPECT_FALSE(window.open);

  std::ifstream log(data.path() / "auto_run" / "log_varnu.txt");
  std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("]: first\r\n"), std::string::npos);
  EXPECT_NE(all.find("]: to front\r\n"), std::string::npos);
}

TEST(MainDialog, ProgressLogLinesOfHiddenModeNeverComeToTheFront) {
  ScopedDataDir data;
  CSkyloomDlg main;
  FakeWindow window;
  main.SetWindow(&window);
  main.interactive = false;
  main.OnProgressLogLine("line", 48, 5);
  ASSERT_EQ(window.lines.size(), 1u);
  EXPECT_FALSE(window.lines[0].toFront);
}

TEST(MainDialog, JobNumbersWrapAfter999) {
  ScopedDataDir data;
  CSkyloomDlg main;
  for (int i = 0; i < 999; ++i) main.NextJobNumber();
  EXPECT_EQ(main.NextJobNumber(), 999);
  EXPECT_EQ(main.NextJobNumber(), 0);
}

TEST(MainDialog, ProcessorChoiceFromOptionFilesAndNodeDevice) {
  ScopedDataDir data;
  CSkyloomDlg main;
  int threads = 0;
  EXPECT_TRUE(main.UseCpuOnly(threads));  // no option files: CPU with one thread
  EXPECT_EQ(threads, 1);
  varnu::test::WriteFileBytes(data.path() / "cpu_only.conf", {0});
  varnu::test::WriteFileBytes(data.path() / "gpu_use_cpu_preprocess.conf", {1});
  varnu::test::WriteFileBytes(data.path() / "cpu_only_num_threads.conf", {6, 0, 0, 0});
  main.runMode = 3;
  EXPECT_FALSE(main.UseCpuOnly(threads));
  main.runMode = 17;  // debayer is a preprocessing run
  EXPECT_TRUE(main.UseCpuOnly(threads));
  EXPECT_EQ(threads, 6);
  main.computeNode = true;
  main.nodeDevice = -4;
  EXPECT_TRUE(main.UseCpuOnly(threads));
  EXPECT_EQ(threads, 4);
  main.nodeDevice = 1;
  EXPECT_FALSE(main.UseCpuOnly(threads));
}

TEST(MainDialog, WindowTitlesSortByteWise) {
  struct Case {
    const char* a;
    const char* b;
    bool less;
  };
  const Case cases[] = {
      {"Image Manager", "Image Viewer", true},
      {"Beta", "alpha", true},
      {"Log", "Log File", true},
      {"Same", "Same", false},
  };
  for (const Case& c : cases) {
    WindowListEntry a, b;
    a.title = c.a;
    b.title = c.b;
    EXPECT_EQ(CompareWindowTitles(a, b), c.less) << c.a << " / " << c.b;
  }
}

TEST(MainDialog, StartupReadsSettingsFilesAndKeepsDefaultsForForeignOnes) {
  ScopedDataDir data;
  // A cluster file of the wrong version is ignored: cluster operation stays enabled.
  varnu::test::WriteFileBytes(data.path() / "skyloom_conf.dat", {0x00, 0x00, 0x02, 0x00, 0x00});
  CSkyloomDlg main;
  EXPECT_EQ(main.clusterOptions.bytes[0], 1);
  main.LoadMainSettings();
  EXPECT_EQ(main.mainSettingsPath, data.str() + "/settings.dat");
  EXPECT_TRUE(std::filesystem::is_empty(data.path()) ||
              !std::filesystem::exists(data.path() / "settings.dat"));
  main.ToggleClusterOperation();
  auto bytes = varnu::test::ReadFileBytes(data.path() / "skyloom_conf.dat");
  ASSERT_EQ(bytes.size(), 68u);
  EXPECT_EQ(bytes[0], 0x01);
  EXPECT_EQ(bytes[2], 0x02);
  EXPECT_EQ(bytes[4], 0x00);
}

TEST(MainDialog, StartupReadsTheStoredApertures) {
  ScopedDataDir data;
  {
    CSkyloomDlg defaults;
    EXPECT_EQ(defaults.apertureSettings.members[0].semiAxisA, 4.0);
    EXPECT_EQ(defaults.measurementRadius, 0);
  }
  // Version 0x1FFFF: radius, dead zone and annulus width.
  std::vector<unsigned char> file(4 + 24, 0);
  varnu::test::Put(file, 0, std::int32_t{0x1FFFF});
  varnu::test::Put(file, 4, 6.5);
  varnu::test::Put(file, 12, 1.0);
  varnu::test::Put(file, 20, 7.0);
  varnu::test::WriteFileBytes(data.path() / "aperture_settings_conf.dat", file);
  CSkyloomDlg main;
  for (const ApertureShape& member : main.apertureSettings.members) {
    EXPECT_EQ(member.semiAxisA, 6.5);
    EXPECT_EQ(member.annulusGap, 1.0);
    EXPECT_EQ(member.annulusOuter, 7.0);
  }
}

TEST(MainDialog, SwapImageWithFirstExchangesThePixelsOfTwoLoadedFrames) {
  ScopedDataDir data;
  varnu::test::TempDir dir;
  varnu::test::MessageBoxRecorder boxes;
  FakeImageSet set;
  SyntheticSetSpec spec;
  spec.frames = 3;
  spec.size = 16;
  set.SetFiles(WriteSyntheticFits(dir.str(), spec), spec.size, spec.size);
  CSkyloomDlg main;
  main.imageSet = &set;
  main.mainSettings.skipImageAlignment = true;
  main.runMode = -1;  // loads the frames and stops
  ASSERT_EQ(main.StartProcessing(true), "");
  ASSERT_EQ(main.runFrames.size(), 3u);
  auto pixels = [&](int i) {
    const auto p = main.runFrames[static_cast<std::size_t>(i)]->pixels();
    return std::vector<std::uint16_t>(p.begin(), p.end());
  };
  const std::vector<std::uint16_t> before[] = {pixels(0), pixels(1), pixels(2)};
  ASSERT_NE(before[0], before[2]);
  const std::uint16_t* buffer = main.runFrames[2]->pixels().data();

  main.SwapImageWithFirst(2);
  EXPECT_EQ(pixels(0), before[2]);
  EXPECT_EQ(pixels(1), before[1]);
  EXPECT_EQ(pixels(2), before[0]);
  EXPECT_EQ(main.runFrames[2]->pixels().data(), buffer);
  for (int outside : {-1, 3}) main.SwapImageWithFirst(outside);
  EXPECT_EQ(pixels(0), before[2]);
  EXPECT_EQ(pixels(2), before[0]);
  EXPECT_TRUE(boxes.boxes().empty());
  main.imageSet = nullptr;
}

TEST(MainDialog, ClosingRemovesThisProcesssWorkFolderOnly) {
  ScopedDataDir data;
  const std::filesystem::path own = data.path() / "ops" / ("f" + std::to_string(::getpid()));
  const std::filesystem::path other = data.path() / "ops" / "f1";
  std::filesystem::create_directories(own / "job");
  std::filesystem::create_directories(other);
  varnu::test::WriteFileBytes(own / "job" / "a.dat", {1});
  varnu::test::WriteFileBytes(other / "b.dat", {2});
  {
    CSkyloomDlg main;
    EXPECT_EQ(GetOpsPath("a.dat"), (own / "a.dat").string());
  }
  EXPECT_FALSE(std::filesystem::exists(own));
  EXPECT_TRUE(std::filesystem::exists(other / "b.dat"));
}

}  // namespace

// A measurement on a worker reads the record while the editor publishes: every copy it takes is
// one of the published records whole, and the last one is stored.
TEST(MainDialog, MeasurementsCopyTheAperturesWholeWhilePublished) {
  ScopedDataDir data;
  CSkyloomDlg main;
  ApertureSettings small, large;
  for (ApertureShape& m : small.members) m = {2.0, 2.0, 0.0, 1.0, 3.0, kCircularAperture};
  for (ApertureShape& m : large.members) m = {9.0, 7.0, 45.0, 4.0, 12.0, kEllipticalAperture};
  std::atomic<bool> done = false;
  std::atomic<int> torn = 0, copies = 0;
  std::thread reader([&] {
    while (!done || copies < 1000) {
      const ApertureSettings a = shell::Aperture(main);
      const double r = a.members[0].semiAxisA;
      const ApertureSettings& expected = r == 2.0 ? small : large;
      for (int k = 0; k < 2; ++k)
        if (a.members[k].semiAxisB != expected.members[k].semiAxisB ||
            a.members[k].annulusOuter != expected.members[k].annulusOuter ||
            a.members[k].shape != expected.members[k].shape)
          ++torn;
      ++copies;
    }
  });
  for (int k = 0; k < 200000; ++k) shell::ReplaceAperture(main, k % 2 == 0 ? small : large);
  done = true;
  reader.join();
  EXPECT_EQ(torn, 0);
  ASSERT_TRUE(shell::PublishAperture(main, large));
  ApertureSettings stored;
  ASSERT_TRUE(LoadApertureSettings(stored));
  EXPECT_EQ(stored.members[1].semiAxisA, 9.0);
}
