#pragma once
// For the tests: frames written as FITS files and loaded as a run's frames on the CPU.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compute/compute_device.h"
#include "imagemodel/img_frame.h"
#include "tracker/synthetic_fits_set.h"

namespace varnu::test {

constexpr int kSide = 64;

// Frames of side x side, one after another in pixels, written as FITS files into folder.
inline void LoadFrames(std::vector<std::unique_ptr<ImgFrame>>& frames, ComputeDevice& device,
                       const std::string& folder, const std::vector<std::uint16_t>& pixels,
                       int side, bool plateSolved) {
  const int count = static_cast<int>(pixels.size() / (static_cast<std::size_t>(side) * side));
  const auto paths = WriteFitsFrames(folder, pixels, {count, side}, plateSolved);
  EXPECT_TRUE(device.Init(std::uint64_t(count) * side * side * 2, count, side, side, true));
  for (int k = 0; k < count; ++k) {
    auto frame = std::make_unique<ImgFrame>();
    frame->AttachDevice(&device);
    EXPECT_EQ(frame->LoadFits(paths[k], k), ImgFrame::kLoaded);
    if (plateSolved) {
      EXPECT_TRUE(frame->LoadPlateSolution());
    }
    frames.push_back(std::move(frame));
  }
}

}  // namespace varnu::test
