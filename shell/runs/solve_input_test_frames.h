#pragma once
// For the plate-solve input tests: star fields as frames of their own (in memory, or written as
// FITS files and listed in the main dialog's image set), and a grid of star positions.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "astrometry/load_img_at_index.h"
#include "astrometry/test_star_field.h"
#include "shell/runs/recording_main_window.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"
#include "tracker/synthetic_fits_set.h"

namespace varnu::test {

// The frame on a one-frame processor device, without a file.
inline LoadedImage InMemoryFrame(const TestFrame& field, const CSkyloomDlg* owner = nullptr) {
  const PixelFrame view = field.view();
  LoadedImage image;
  image.device = std::make_unique<ComputeDevice>(owner);
  image.device->Init(static_cast<std::uint64_t>(view.width) * view.height * 2, 1, view.width,
                     view.height, true);
  const std::span<std::uint16_t> pixels = image.device->Frame(0);
  std::copy(view.pixels.begin(), view.pixels.end(), pixels.begin());
  image.frame = std::make_unique<ImgFrame>();
  image.frame->SetOwner(owner);
  image.frame->AttachDevice(image.device.get());
  image.frame->SetPixelSlice(pixels, view.width, view.height);
  return image;
}

// columns x rows stars of one amplitude, spacing apart, the first at (first, first).
inline std::vector<TestStar> StarGrid(int columns, int rows, double first, double spacing,
                                      double amplitude) {
  std::vector<TestStar> stars;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      stars.push_back({first + c * spacing, first + r * spacing, amplitude});
  return stars;
}

// count 300 x 200 frames of a grid of twelve stars in folder, without a plate solution.
inline std::vector<std::string> WriteStarGridFrames(const std::string& folder, int count) {
  constexpr int kWidth = 300, kHeight = 200;
  const TestFrame field =
      StarField(kWidth, kHeight, StarGrid(4, 3, 40, 60, 4000), 1, 1.5, 1000.0, 0.0);
  const PixelFrame view = field.view();
  std::vector<std::uint16_t> planes(std::size_t(count) * kWidth * kWidth, 1000);
  for (int k = 0; k < count; ++k)
    std::copy(view.pixels.begin(), view.pixels.end(),
              planes.begin() + std::ptrdiff_t(k) * kWidth * kWidth);
  return WriteFitsFrames(folder, planes, {count, kWidth, 120.0, kWidth, kHeight}, false);
}

// The main dialog with a recording window and an image set of FITS files.
struct SolveInputSet {
  ScopedDataDir data;
  TempDir dir;
  CSkyloomDlg main;
  RecordingMainWindow window{main};
  FakeImageSet set;

  SolveInputSet() { main.imageSet = &set; }
  // One file per frame; width must be at least height.
  void List(const std::vector<TestFrame>& frames, int width, int height) {
    std::vector<std::string> paths;
    for (std::size_t k = 0; k < frames.size(); ++k) {
      const PixelFrame view = frames[k].view();
      const std::string folder = dir.str() + "/f" + std::to_string(k);
      std::filesystem::create_directories(folder);
      const auto written = WriteFitsFrames(
          folder, std::vector<std::uint16_t>(view.pixels.begin(), view.pixels.end()),
          {1, width, 120.0, width, height}, false);
      paths.push_back(written[0]);
    }
    set.SetFiles(paths, width, height);
  }
  std::optional<LoadedImage> Load(int index) {
    int count = 0;
    auto image = LoadImgAtIndex(main, main, index, count, false);
    window.Flush();
    return image;
  }
  std::vector<std::string> TakeLines() {
    window.Flush();
    return std::exchange(window.plateSolveLines, {});
  }
};

}  // namespace varnu::test
