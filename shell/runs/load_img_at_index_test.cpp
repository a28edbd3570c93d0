#include "astrometry/load_img_at_index.h"

#include <gtest/gtest.h>

#include "shell/runs/recording_main_window.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace {

using varnu::test::ScopedDataDir;
using varnu::test::TempDir;

struct OneImageLoad {
  ScopedDataDir data;
  TempDir dir;
  CSkyloomDlg main;
  RecordingMainWindow window{main};
  FakeImageSet set;
  OneImageLoad() { main.imageSet = &set; }
  std::optional<LoadedImage> Load(int index, int& count, bool verbose) {
    auto image = LoadImgAtIndex(main, main, index, count, verbose);
    window.Flush();
    return image;
  }
};

TEST(LoadImgAtIndex, FailuresSayWhyAndCountTheList) {
  OneImageLoad t;
  int count = -1;
  EXPECT_FALSE(t.Load(0, count, false));
  EXPECT_EQ(count, 0);
  const auto paths =
      WriteFitsFrames(t.dir.str(), std::vector<std::uint16_t>(16 * 16, 1000), {1, 16}, false);
  t.set.SetFiles({paths[0], t.dir.str() + "/missing.fits"}, 16, 16);
  for (int index : {-1, 2}) EXPECT_FALSE(t.Load(index, count, false));
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(t.Load(1, count, true));
  EXPECT_EQ(t.window.plateSolveLines,
            (std::vector<std::string>{"LoadImgAtIndex: No images in set.",
                                      "LoadImgAtIndex: Invalid image index",
                                      "LoadImgAtIndex: Invalid image index",
                                      "LoadImgAtIndex: Unable to get dimensions from file"}));
}

TEST(LoadImgAtIndex, AFrameOfItsOwnWithOneSlotAndThePlateSolution) {
  for (bool solved : {false, true}) {
    SCOPED_TRACE(solved ? "solved" : "not solved");
    OneImageLoad t;
    std::vector<std::uint16_t> pixels(24 * 24);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint16_t>(900 + i);
    t.set.SetFiles(WriteFitsFrames(t.dir.str(), pixels, {1, 24}, solved), 24, 24);
    int count = 0;
    auto image = t.Load(0, count, !solved);
    ASSERT_TRUE(image);
    const ImgFrame& frame = *image->frame;
    EXPECT_EQ(frame.width(), 24);
    EXPECT_EQ(std::vector(frame.pixels().begin(), frame.pixels().end()), pixels);
    EXPECT_TRUE(image->device->CpuMode());
    ASSERT_EQ(frame.frameSlots().size(), 1u);
    EXPECT_EQ(frame.frameSlots()[0].pixels, frame.pixels().data());
    EXPECT_EQ(frame.exposure(), 60.0);
    EXPECT_EQ(frame.plateSolutionValid(), solved);
    if (solved) {
      EXPECT_NEAR(frame.pixelScale(), 1.0, 1e-6);
    }
    const std::vector<std::string> verbose = {"LoadImgAtIndex: Updating device buffer...",
                                              "LoadImgAtIndex: Image loaded OK"};
    EXPECT_EQ(t.window.plateSolveLines, solved ? std::vector<std::string>{} : verbose);
  }
}

// The active observatory's Q factor divides the pixels; without an active one it is not applied.
TEST(LoadImgAtIndex, TheActiveObservatoryScalesThePixels) {
  const struct {
    bool active;
    std::uint16_t expected;
  } cases[] = {{false, 1000}, {true, 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.active);
    OneImageLoad t;
    t.main.activeObservatoryFlag = c.active;
    t.main.observatory.timing.applyQFactor = true;
    t.main.observatory.timing.qFactor = 2.5;
    t.set.SetFiles(
        WriteFitsFrames(t.dir.str(), std::vector<std::uint16_t>(16 * 16, 1000), {1, 16}, false), 16,
        16);
    int count = 0;
    auto image = t.Load(0, count, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->frame->pixels()[17], c.expected);
  }
}

}  // namespace
