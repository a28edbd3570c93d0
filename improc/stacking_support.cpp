/*
 * Alters the pixels of a run's frames before tracking starts. In mode 5 each point of a grid
 * becomes a moving target, drawn frame by frame at a position worked out from the frame's time; in
 * mode 6 frames trade pixels in pairs and the pairs are written to a text file. The changes are
 * made in place, and the compute device is refreshed after them.
 */
#include "improc/stacking_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "compute/compute_device.h"
#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "imagemodel/img_dir_settings.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "improc/target_injection_params.h"

namespace {

constexpr const char* kInjectedPrefix = "i_";
constexpr const char* kInjectedSuffix = "_i";

int RoundAway(double v) {
  return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// Truncated x centre - (count / 2) x spacing + i x spacing.
int GridPosition(std::int32_t centre, std::int32_t count, std::int32_t spacing, int i) {
  // With centre 100 and spacing 20, a count of 3 gives 80, 100, 120. An even count has no middle
  // and leans low: 4 gives 60, 80, 100, 120.
  return centre - (count / 2) * spacing + i * spacing;
}

}  // namespace

double MoffatAlpha(double fwhm) {
  // Solves MoffatShare = 1/2 at a radius of fwhm / 2 for alpha; a width of 3 pixels gives about
  // 3.79.
  return fwhm / (2.0 * std::sqrt(std::pow(2.0, 1.0 / kMoffatBeta) - 1.0));
}

double MoffatShare(double r2, double alpha) {
  return 1.0 / std::pow(1.0 + r2 / (alpha * alpha), kMoffatBeta);
}

void AddMoffatTarget(int width, int height, int x, int y, double fwhm,
                     std::span<std::uint16_t> pixels, double amplitude) {
  const double alpha = MoffatAlpha(fwhm);
  for (int dy = -kMoffatHalfBox; dy <= kMoffatHalfBox; ++dy) {
    for (int dx = -kMoffatHalfBox; dx <= kMoffatHalfBox; ++dx) {
      const int px = x + dx, py = y + dy;
      // Without this test a px of -1 would index the last pixel of the row above.
      if (px < 0 || py < 0 || px >= width || py >= height) continue;
      const std::size_t i = static_cast<std::size_t>(py) * width + px;
      if (i >= pixels.size()) continue;
      const double v = pixels[i] + amplitude * MoffatShare(dx * dx + dy * dy, alpha);
      // Clamped before the cast, which drops the fraction; a negative amplitude stops at 0.
      pixels[i] = static_cast<std::uint16_t>(std::clamp(v, 0.0, 65535.0));
    }
  }
}

void InjectMovingTestTarget(const RunFramesPort& frames, bool saving, ImgFrame& first, int x0,
                            int y0, double xRate, double yRate, double fwhm, double amplitude) {
  const auto& runFrames = frames.RunFrames();
  first.GetMedianStack();  // before any injected light reaches it
  const std::span<const FrameSlot> slots = first.frameSlots();
  if (slots.empty()) return;
  const double t0 = slots[0].obsTime;
  const double peak = std::trunc(amplitude);
  // The same index is used for slots and frames, so the shorter list sets the limit.
  const std::size_t count = std::min(slots.size(), runFrames.size());
  // Beside the folder of the first frame, as the other runs that write frames do.
  const std::string folder =
      saving && count > 0
          ? MakeOutputFolderPath(GetDirectoryPart(runFrames[0]->path()), kInjectedSuffix)
          : std::string();
  for (std::size_t i = 0; i < count; ++i) {
    ImgFrame& frame = *runFrames[i];
    if (saving) {
      frame.savingEnabled = true;
      frame.outputPrefix = kInjectedPrefix;
      frame.outputFolder = folder;
    }
    int dx = 0, dy = 0;
    // Also keeps a zero rate out of the divisions below.
    if (xRate != 0.0 && yRate != 0.0) {
      // Rates are seconds per pixel, hence the division: 160 s after the first slot at 80 s per
      // pixel is 2 pixels. A negative rate moves the target the other way.
      dx = RoundAway((slots[i].obsTime - t0) / xRate);
      dy = RoundAway((slots[i].obsTime - t0) / yRate);
    }
    AddMoffatTarget(first.width(), first.height(), x0 + dx, y0 + dy, fwhm, frame.pixels(), peak);
  }
}

std::vector<std::pair<int, int>> SwapPartners(int count) {
  std::vector<std::pair<int, int>> pairs;
  // Even i takes partners down from the last frame, odd i up from the middle. The two walks share
  // the upper half without meeting, so no frame is exchanged twice; with an odd count one frame
  // keeps its pixels.
  int high = count - 1, middle = count / 2;
  for (int i = 0; i < count / 2; ++i) {
    int partner = 0;
    if (i % 2 == 0) {
      partner = high;
      high = std::max(high - 1, 0);
    } else {
      partner = middle;
      middle = std::min(middle + 1, count - 1);
    }
    pairs.emplace_back(i, partner);
  }
  return pairs;
}

bool WriteSwapIndices(const RunFramesPort& frames, const std::string& path) {
  const auto& runFrames = frames.RunFrames();
  const int count = static_cast<int>(runFrames.size());
  std::string lines;
  for (const auto& [i, partner] : SwapPartners(count)) {
    if (partner != i) {
      auto a = runFrames[i]->pixels(), b = runFrames[partner]->pixels();
      // Frames of different size trade just the length they have in common.
      std::swap_ranges(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin());
    }
    char line[32];
    // Two ints of up to 11 characters, the comma, the line end and the terminator need 26 bytes at
    // most.
    std::snprintf(line, sizeof line, "%i,%i\r\n", i, partner);
    lines += line;
  }
  return WriteFileAtomic(
      path, std::span(reinterpret_cast<const unsigned char*>(lines.data()), lines.size()));
}

bool PrepareStackingRun(const RunFramesPort& frames, const TargetInjectionParams& p) {
  ImgFrame* first = frames.FirstFrame();
  const int mode = frames.RunMode();
  if (!first || (mode != 5 && mode != 6)) return false;
  if (mode == 5) {
    for (int i = 0; i < p.xCount; ++i)
      for (int j = 0; j < p.yCount; ++j)
        InjectMovingTestTarget(frames, p.saveInjectedFrames, *first,
                               GridPosition(p.xCentre, p.xCount, p.xSpacing, i),
                               GridPosition(p.yCentre, p.yCount, p.ySpacing, j), p.xRate, p.yRate,
                               p.fwhm, p.amplitude);
  } else {
    // The run goes on whatever this returns, as the pixels have been exchanged by then.
    WriteSwapIndices(frames, "swap_indices.txt");
  }
  ComputeDevice* device = frames.RunDevice();
  // Has to follow the pixel changes above; a missing device or one in CPU mode is passed over.
  if (device && !device->CpuMode()) device->UpdateDeviceBuffer();
  return true;
}
