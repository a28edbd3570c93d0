/*
 * Sets up all its data in the constructor. One plate solution turns twelve grid positions into sky
 * coordinates for the catalog, and WriteFrame draws stars at the same pixel positions into two
 * 16-bit FITS files, which are loaded back as frames. Both frames share that solution, so a star
 * sits at the same pixel in each and differs only in brightness. The checks are EXPECTs, so a
 * failed load is reported but construction goes on.
 */
#pragma once
// For the window tests of the statistics and the accuracy test: two plate-solved frames loaded
// from FITS files, both holding the catalog's stars. Frame 2 draws each star with the flux of its
// catalog magnitude at a zero point; frame 1 draws the magnitudes in reverse order.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "astrometry/star_catalog.h"
#include "compute/compute_device.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/img_frame.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_support.h"

namespace varnu::test {

struct TwoFrameStarField {
  static constexpr int width = 200;
  static constexpr int height = 160;
  static constexpr double scale = 0.0005;  // degrees per pixel
  static constexpr double sigma = 1.5;
  static constexpr double sky = 100.0;
  static constexpr double zeroPoint = 24.0;  // magnitude of a flux of 1
  static constexpr int stars = 12;

  ScopedDataDir data;
  TempDir dir;
  MessageBoxRecorder boxes;
  ComputeDevice device{nullptr};
  CSkyloomDlg main;
  WCSSolution solution;
  // Index k means the same star in positions, magnitudes and the catalog name "s" + k.
  std::vector<PixelPosition> positions;
  std::vector<double> magnitudes;

  TwoFrameStarField() {
    solution.kind = 1;
    solution.CRVAL1 = 150.0;
    solution.CRVAL2 = 20.0;
    solution.CRPIX1 = width / 2.0;
    solution.CRPIX2 = height / 2.0;
    solution.CD1_1 = -scale;
    solution.CD2_2 = scale;
    solution.ComputeCdInverse();
    // Two rows of six: star 7 lands at (50.3, 80.7) with magnitude 13.75. The nearest edge is 20
    // pixels away, over 13 sigma, so no star is clipped.
    for (int k = 0; k < stars; ++k) {
      positions.push_back({20.3 + 30 * (k % 6), 30.7 + 50 * (k / 6)});
      magnitudes.push_back(12.0 + 0.25 * k);
      const SkyPosition at = solution.PixelToSky(positions[k].x, positions[k].y);
      main.starCatalog.AddStar(
          "s" + std::to_string(k), {}, at.ra, at.dec, magnitudes[k], {}, 0,
          kStarFromCatalog | kStarInMagnitudeLimits | kStarGenericMagnitudeUsable);
    }
    main.starCatalog.settings.valid = true;
    main.starCatalog.RebuildLists();
    EXPECT_TRUE(device.Init(std::uint64_t(2) * width * height * 2, 2, width, height, true));
    for (int index = 0; index < 2; ++index) {
      const std::string path = dir.str() + "/frame" + std::to_string(index + 1) + ".fits";
      WriteFrame(path, index == 1);
      auto frame = std::make_unique<ImgFrame>();
      frame->AttachDevice(&device);
      EXPECT_EQ(frame->LoadFits(path, index), ImgFrame::kLoaded);
      frame->plateSolution() = solution;
      frame->SetPlateSolutionValid(true);
      main.runFrames.push_back(std::move(frame));
    }
  }
  // Frees the frames first, while the device they are attached to and the rest of main still
  // exist.
  ~TwoFrameStarField() { main.runFrames.clear(); }

  // Magnitude 24 gives a flux of 1 and magnitude 12 about 63096.
  static double FluxOf(double magnitude) { return std::pow(10.0, -0.4 * (magnitude - zeroPoint)); }

 private:
  void WriteFrame(const std::string& path, bool catalogOrder) const {
    std::vector<double> light(std::size_t(width) * height, sky);
    for (int k = 0; k < stars; ++k) {
      // Dividing by 2 pi sigma^2, about 14.14, makes the pixels of a star add up to its flux. The
      // brightest peak is near 4463 above the sky, well within 16 bits.
      const double amplitude =
          FluxOf(magnitudes[catalogOrder ? k : stars - 1 - k]) / (2 * M_PI * sigma * sigma);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          // Pixel centres lie at half-integers, so x = 20.3 falls just left of the centre of pixel
          // 20.
          const double dx = x + 0.5 - positions[k].x, dy = y + 0.5 - positions[k].y;
          light[std::size_t(y) * width + x] +=
              amplitude * std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma));
        }
    }
    std::vector<std::int16_t> samples;
    // The stored value is signed and BZERO adds 32768 back on reading: a sky of 100 is written as
    // -32668.
    for (double v : light) samples.push_back(static_cast<std::int16_t>(std::lround(v) - 32768));
    auto bytes = FitsHeaderBytes(ImageCards(
        16, width, height, {FitsCardText("BZERO", "32768"), FitsCardText("BSCALE", "1")}));
    Append(bytes, FitsDataBytes(samples));
    WriteFileBytes(path, bytes);
  }
};

}  // namespace varnu::test
