/*
 * Runs the main dialog over five synthetic frames in two run modes, with alignment on, and
 * compares the disk before and after. The input files must keep their bytes, and the aligned
 * frames must appear in a folder beside the input. Each case builds its own dialog, window and
 * temporary folder, so nothing carries over between modes.
 */
#include "tracker/align_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "shell/runs/recording_main_window.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace {

using varnu::test::MessageBoxRecorder;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

// A folder that can't be opened gives an empty list instead of an exception, because the error
// code overload is used. Sorting is needed since directory iteration has no defined order.
std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// With "Skip image alignment" off every run marks frames 2..n for saving; they go into the
// run's output folder and the user's files stay as they were.
TEST(AlignImages, ARunWithAlignmentLeavesItsInputsAndSavesIntoTheOutputFolder) {
  struct Case {
    const char* name;
    int mode;
  } cases[] = {{"View Images", 1}, {"conventional tracker", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir data;
    TempDir dir;
    MessageBoxRecorder boxes;
    FakeImageSet set;
    CSkyloomDlg main;
    RecordingMainWindow window(main);
    main.imageSet = &set;
    main.mainSettings.skipImageAlignment = false;
    main.trackerSettings2.minimumImageRuleOff = 1;
    const std::filesystem::path input = dir.path() / "night";
    std::filesystem::create_directory(input);
    SyntheticSetSpec spec;
    spec.frames = 5;
    spec.size = 64;
    const std::vector<std::string> paths =
        WriteSyntheticFits(input.string(), spec, true, 0, 0, -32);
    // The bytes are kept from before the run, since the comparison afterwards needs the untouched
    // content.
    std::vector<std::vector<unsigned char>> before;
    for (const std::string& path : paths) before.push_back(ReadFileBytes(path));
    set.SetFiles(paths, spec.size, spec.size);

    main.runMode = c.mode;
    EXPECT_EQ(main.StartProcessing(true), "");
    // The files and the log may be inspected only once the run has ended.
    window.WaitForRunEnd();
    EXPECT_TRUE(window.runFinished) << main.GetRunProgress().status;
    EXPECT_TRUE(boxes.boxes().empty());
    for (std::size_t i = 0; i < paths.size(); ++i)
      EXPECT_TRUE(ReadFileBytes(paths[i]) == before[i]) << paths[i];
    // An unchanged count shows that the run put no extra file next to the inputs.
    EXPECT_EQ(FileNames(input).size(), paths.size());
    // Five frames give four files, img001 to img004; the first frame is not saved.
    EXPECT_EQ(
        FileNames(dir.path() / "night_a"),
        (std::vector<std::string>{"img001.fits", "img002.fits", "img003.fits", "img004.fits"}));
    EXPECT_EQ(window.logLines, std::vector<std::string>{"Save complete: 4 frame(s) in '" +
                                                        (dir.path() / "night_a").string() + "'."});
  }
}

}  // namespace
