#include "tracker/test_target.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <set>

#include "foundation/paths.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_dir_settings.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "improc/annulus_collectors.h"
#include "improc/progress_log.h"
#include "improc/stacking_support.h"

namespace {

constexpr double kNoMotion = 1e9;
constexpr int kNoiseInner = 6, kNoiseOuter = 15;
constexpr int kPatchSide = 2 * kMoffatHalfBox + 1;

double Shift(double dt, double secondsPerPixel) {
  return secondsPerPixel == 0.0 ? 0.0 : dt / secondsPerPixel;
}

LocalNoise NoiseAround(const TargetDraw& d) {
  ValueList values;
  AnnulusOptions options;
  options.excludeZeroSamples = false;
  options.divideIntoQuadrants = false;
  CollectAnnulusPixels(PixelFrame{d.background, d.width, d.height}, static_cast<int>(d.x),
                       static_cast<int>(d.y), kNoiseInner, kNoiseOuter, values, options);
  if (values.size() <= 4) return {};
  return RobustLocalNoise(std::move(values));
}

struct GridFrame {
  const TestTargetSettings& settings;
  MotionVector motion;
  double fwhm = 0.0;
  double middleTime = 0.0;
};

void InjectGrid(const GridFrame& g, ImgFrame& frame, int width, int height,
                std::vector<TargetPatch>* patches) {
  const TestTargetSettings& s = g.settings;
  const double dt = frame.obsTime() - g.middleTime;
  const double dx = Shift(dt, g.motion.rateX), dy = Shift(dt, g.motion.rateY);
  const TestTargetGridOrigin origin = GridOrigin(s, width, height);
  const std::span<std::uint16_t> pixels = frame.pixels();
  std::vector<std::uint16_t> copy;
  int copies = 1;
  double stepX = 0.0, stepY = 0.0;
  if (s.SimulateStreak) {
    copy.assign(pixels.begin(), pixels.end());
    const double ex = Shift(frame.exposure(), g.motion.rateX);
    const double ey = Shift(frame.exposure(), g.motion.rateY);
    const double length = std::hypot(ex, ey);
    copies = std::max(1, static_cast<int>(length + 0.5));
    if (length > 0.0) stepX = ex / length, stepY = ey / length;
  }
  const std::span<const std::uint16_t> background =
      s.SimulateStreak ? std::span<const std::uint16_t>(copy) : pixels;
  for (int r = 0; r < s.NumY; ++r) {
    for (int c = 0; c < s.NumX; ++c) {
      TargetPatch* patch =
          patches ? &(*patches)[static_cast<std::size_t>(r) * s.NumX + c] : nullptr;
      const double x = origin.x + c * s.SpacingX + dx, y = origin.y + r * s.SpacingY + dy;
      for (int k = 0; k < copies; ++k)
        DrawTestTarget(
            {pixels, background, width, height, x + k * stepX, y + k * stepY, g.fwhm, s.SNR},
            patch);
    }
  }
}

// Saving into chosen, else the run's output folder for suffix, under prefix; false without
// frames.
bool MarkFramesForSaving(RunFramesPort& frames, const char* suffix, const char* prefix,
                         const std::string& chosen = {}) {
  if (frames.RunFrames().empty()) return false;
  const std::vector<RunImageEntry> entries =
      frames.RunImageSet() ? frames.RunImageSet()->RunEntries() : std::vector<RunImageEntry>{};
  const std::string& first = entries.empty() ? frames.RunFrames().front()->path() : entries[0].path;
  const std::string folder =
      chosen.empty() ? MakeOutputFolderPath(GetDirectoryPart(first), suffix) : chosen;
  for (auto& f : frames.RunFrames()) {
    f->savingEnabled = true;
    f->outputFolder = folder;
    f->outputPrefix = prefix;
  }
  return true;
}

}  // namespace

MotionVector TestTargetMotion(const TestTargetSettings& s, const ImgFrame& first, double span) {
  if (s.UsePixelMovement == 0)
    return SpeedPAToMotionVector({s.Speed, s.PA}, first.pixelScale(), first.orientation(),
                                 first.flipped());
  auto rate = [span](std::int32_t pixels) { return pixels == 0 ? kNoMotion : span / pixels; };
  return {rate(s.PixelsX), rate(s.PixelsY)};
}

LocalNoise RobustLocalNoise(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t distinct = std::set<double>(values.begin(), values.end()).size();
  if (distinct > 4) {
    const std::size_t n = values.size();
    const double q1 = values[n / 4], q3 = values[3 * n / 4];
    const double low = q1 - 3.0 * (q3 - q1), high = q3 + 3.0 * (q3 - q1);
    std::erase_if(values, [&](double v) { return v < low || v > high; });
  } else if (distinct == 4) {
    values.erase(values.begin());
    values.pop_back();
  }
  if (values.empty()) return {};
  double sum = 0.0;
  for (double v : values) sum += v;
  const double mean = sum / values.size();
  double squares = 0.0;
  for (double v : values) squares += (v - mean) * (v - mean);
  const std::size_t divisor = values.size() == 1 ? 1 : values.size() - 1;
  return {mean, std::sqrt(squares / divisor)};
}

void DrawTestTarget(const TargetDraw& d, TargetPatch* patch) {
  const LocalNoise noise = NoiseAround(d);
  const double low = std::max(0.0, noise.mean - 2.0 * noise.deviation);
  const double amplitude = (noise.mean + 2.0 * noise.deviation - low) * d.snr + low - noise.mean;
  const double alpha = MoffatAlpha(d.fwhm);
  const int cx = static_cast<int>(d.x + 0.5), cy = static_cast<int>(d.y + 0.5);
  if (patch) {
    patch->cx = cx;
    patch->cy = cy;
  }
  for (int v = 0; v < kPatchSide; ++v) {
    for (int u = 0; u < kPatchSide; ++u) {
      const int px = cx - kMoffatHalfBox + u, py = cy - kMoffatHalfBox + v;
      if (px < 0 || py < 0 || px >= d.width || py >= d.height) continue;
      const std::size_t i = static_cast<std::size_t>(py) * d.width + px;
      if (i >= d.frame.size() || i >= d.background.size()) continue;
      if (patch) patch->pixels[static_cast<std::size_t>(v) * kPatchSide + u] = d.frame[i];
      const int du = u - kMoffatHalfBox, dv = v - kMoffatHalfBox;
      const double value = std::clamp(
          amplitude * MoffatShare(du * du + dv * dv, alpha) + d.background[i], 0.0, 65535.0);
      d.frame[i] = std::max(d.frame[i], static_cast<std::uint16_t>(value));
    }
  }
}

void RestoreTestTargets(std::span<const std::unique_ptr<ImgFrame>> frames,
                        const TargetPatches& patches) {
  const std::size_t count = std::min(frames.size(), patches.size());
  for (std::size_t f = 0; f < count; ++f) {
    if (!frames[f]) continue;
    const std::span<std::uint16_t> pixels = frames[f]->pixels();
    const int width = frames[f]->width(), height = frames[f]->height();
    for (auto p = patches[f].rbegin(); p != patches[f].rend(); ++p) {
      if (p->cx < 0 && p->cy < 0) continue;
      for (int v = 0; v < kPatchSide; ++v) {
        for (int u = 0; u < kPatchSide; ++u) {
          const int px = p->cx - kMoffatHalfBox + u, py = p->cy - kMoffatHalfBox + v;
          if (px < 0 || py < 0 || px >= width || py >= height) continue;
          const std::size_t i = static_cast<std::size_t>(py) * width + px;
          if (i < pixels.size())
            pixels[i] = p->pixels[static_cast<std::size_t>(v) * kPatchSide + u];
        }
      }
    }
  }
}

bool TestTarget(RunFramesPort& frames, const RunStatusPort& status, TargetPatches* patches,
                const TestTargetSettings& s) {
  auto fail = [&](const char* why) {
    SendProgressLog(status, std::string("TestTarget: [failed] ") + why);
    return false;
  };
  if (frames.RunFrames().empty() || !frames.RunFrames().front()) return fail("First image is NULL");
  if (!frames.RunFrames().back()) return fail("Last image is NULL");
  ImgFrame& first = *frames.RunFrames().front();
  if (!first.plateSolutionValid())
    return fail("First image lacks WCS information; please plate solve it.");
  const ImgFrame& last = *frames.RunFrames().back();
  const double fwhm =
      s.FwhmInPixels || first.pixelScale() == 0.0 ? s.FWHM : s.FWHM / first.pixelScale();
  const GridFrame grid{s, TestTargetMotion(s, first, last.obsTime() - first.obsTime()), fwhm,
                       (first.obsTime() + last.obsTime()) / 2.0};
  const int count = static_cast<int>(frames.RunFrames().size());
  const std::size_t targets = static_cast<std::size_t>(std::max(0, s.NumX)) * std::max(0, s.NumY);
  if (patches) patches->assign(count, std::vector<TargetPatch>(targets));
  for (int i = 0; i < count; ++i) {
    SendProgressLog(status, "TestTarget: Processing image... [" + std::to_string(i + 1) + "/" +
                                std::to_string(count) + "]");
    InjectGrid(grid, *frames.RunFrames()[i], first.width(), first.height(),
               patches ? &(*patches)[i] : nullptr);
  }
  SendProgressLog(status, "TestTarget: Completed");
  return true;
}

bool ShuffleImages(RunFramesPort& frames, const RunStatusPort& status) {
  if (frames.RunFrames().empty() || !frames.RunFrames().front()) {
    SendProgressLog(status, "ShuffleImages: [failed] First image is NULL");
    return false;
  }
  std::mt19937 random(
      static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  const int n = static_cast<int>(frames.RunFrames().size());
  for (int i = 1; i <= n - 2; ++i) {
    const int j = i + 1 + static_cast<int>(random() % static_cast<std::uint32_t>(n - 1 - i));
    SendProgressLog(status, "ShuffleImages: Swapping " + std::to_string(i + 1) + " and " +
                                std::to_string(j + 1));
    ImgFrame* a = frames.RunFrames()[i].get();
    ImgFrame* b = frames.RunFrames()[j].get();
    if (!a || !b) {
      SendProgressLog(status, "ShuffleImages: [failed] Image '" + std::to_string((a ? j : i) + 1) +
                                  "' not valid");
      continue;
    }
    const double time = a->obsTime();
    a->SetObsTime(b->obsTime());
    b->SetObsTime(time);
  }
  SendProgressLog(status, "ShuffleImages: Completed");
  return true;
}

bool InjectTestTargets(RunFramesPort& frames, const RunStatusPort& status) {
  if (!MarkFramesForSaving(frames, "_t", "t_")) return false;
  TestTargetSettings settings;
  LoadTestTargetSettings(settings);
  return TestTarget(frames, status, nullptr, settings);
}

bool ShuffleImagesToFolder(RunFramesPort& frames, const RunStatusPort& status) {
  return MarkFramesForSaving(frames, "_s", "s_") && ShuffleImages(frames, status);
}

bool InjectTestTargets(RunFramesPort& frames, const RunStatusPort& status,
                       const TestTargetSettings& settings, const std::string& folder) {
  return MarkFramesForSaving(frames, "_t", "t_", folder) &&
         TestTarget(frames, status, nullptr, settings);
}

bool ShuffleImagesToFolder(RunFramesPort& frames, const RunStatusPort& status,
                           const std::string& folder) {
  return MarkFramesForSaving(frames, "_s", "s_", folder) && ShuffleImages(frames, status);
}
