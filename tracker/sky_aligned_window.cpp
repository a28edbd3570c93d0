#include "tracker/sky_aligned_window.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "compute/kernel_arg.h"
#include "compute/kernel_job.h"
#include "compute/stack_kernels.h"
#include "tracker/sky_following_shifts.h"

namespace {

// A frame's offset changes far less than a pixel across one block.
constexpr std::int32_t kBlock = kSkyWindowBlock;

std::size_t Plane(const PixelBox& box) {
  return static_cast<std::size_t>(box.Width()) * static_cast<std::size_t>(box.Height());
}

// Bilinear sample at column x between two rows of a frame, wy down from the first; 0 off the
// frame or on an unusable pixel.
std::uint16_t Sample(const std::uint16_t* row0, const std::uint16_t* row1, std::int32_t width,
                     double x, double wy) {
  const double fx = std::floor(x);
  const auto ix = static_cast<std::int32_t>(fx);
  if (ix < 0 || ix + 1 >= width || row0[ix] <= 1) return 0;
  const double wx = x - fx;
  const double v = (double(row0[ix]) * (1 - wx) + double(row0[ix + 1]) * wx) * (1 - wy) +
                   (double(row1[ix]) * (1 - wx) + double(row1[ix + 1]) * wx) * wy;
  // v lies in 0 .. 65535: halves round up, as lround rounds them.
  const auto whole = static_cast<std::int32_t>(v);
  return static_cast<std::uint16_t>(whole + (v - whole >= 0.5 ? 1 : 0));
}

// One frame's samples over one block of the window (zero before).
void SampleBlock(const SkyWindowRequest& r, std::size_t frame, std::int32_t bx, std::int32_t by,
                 std::uint16_t* out) {
  const PixelBox& box = r.box;
  const PixelPosition middle{bx + kBlock / 2.0, by + kBlock / 2.0};
  const PixelPosition e = SkyOffset(r.solutions[frame], r.solutions[r.reference], middle);
  const std::uint16_t* pixels = r.slots[frame].pixels;
  const std::int32_t x1 = std::min(bx + kBlock, box.x1);
  for (std::int32_t y = by; y < std::min(by + kBlock, box.y1); ++y) {
    const double sy = y + e.y, fy = std::floor(sy);
    const auto iy = static_cast<std::int32_t>(fy);
    if (iy < 0 || iy + 1 >= r.height) continue;
    const double wy = sy - fy;
    const std::uint16_t* row0 = pixels + static_cast<std::size_t>(iy) * r.width;
    std::uint16_t* to = out + static_cast<std::size_t>(y - box.y0) * box.Width();
    for (std::int32_t x = bx; x < x1; ++x)
      to[x - box.x0] = Sample(row0, row0 + r.width, r.width, x + e.x, wy);
  }
}

// One frame's own pixels over the window, moved by step.
void CopyStepped(const SkyWindowRequest& r, std::size_t frame, PixelStep step, std::uint16_t* out) {
  const PixelBox& box = r.box;
  const std::uint16_t* pixels = r.slots[frame].pixels;
  const std::int32_t x0 = std::clamp(box.x0 + step.x, 0, r.width) - step.x;
  const std::int32_t x1 = std::clamp(box.x1 + step.x, 0, r.width) - step.x;
  if (x1 <= x0) return;
  for (std::int32_t y = box.y0; y < box.y1; ++y) {
    const std::int32_t sy = y + step.y;
    if (sy < 0 || sy >= r.height) continue;
    const std::uint16_t* from = pixels + static_cast<std::size_t>(sy) * r.width + (x0 + step.x);
    std::copy(from, from + (x1 - x0),
              out + static_cast<std::size_t>(y - box.y0) * box.Width() + (x0 - box.x0));
  }
}

// A zero-motion stack body of the compute engine run on the window's frames alone.
std::vector<std::uint16_t> RunOnWindow(const SkyAlignedWindow& window, KernelBody body) {
  std::vector<std::uint16_t> out(Plane(window.box), 0);
  if (out.empty() || window.slots.empty()) return out;
  std::array<KernelArg, 3> args;
  args[0].host = const_cast<std::uint16_t*>(window.pixels.data());
  args[1].host = out.data();
  KernelJob job;
  job.args = args;
  job.width = window.box.Width();
  job.height = window.box.Height();
  job.frames = static_cast<std::int32_t>(window.slots.size());
  body(job);
  return out;
}

}  // namespace

SkyAlignedWindow AlignSkyWindow(const SkyWindowRequest& request) {
  const std::size_t frames = std::min(request.slots.size(), request.solutions.size());
  SkyAlignedWindow window;
  const std::size_t plane = Plane(request.box);
  if (frames == 0 || plane == 0 || request.reference >= frames) return window;
  window.box = request.box;
  window.pixels.assign(plane * frames, 0);
  const PixelBox& box = request.box;
  for (std::size_t f = 0; f < frames; ++f) {
    std::uint16_t* out = window.pixels.data() + f * plane;
    if (request.slots[f].pixels)
      for (std::int32_t by = box.y0; by < box.y1; by += kBlock)
        for (std::int32_t bx = box.x0; bx < box.x1; bx += kBlock)
          SampleBlock(request, f, bx, by, out);
    FrameSlot slot = request.slots[f];
    slot.pixels = out;
    window.slots.push_back(slot);
  }
  return window;
}

SkyAlignedWindow StepSkyWindow(const SkyWindowRequest& request, std::span<const PixelStep> steps) {
  SkyAlignedWindow window;
  const std::size_t plane = Plane(request.box);
  const std::size_t frames = request.slots.size();
  if (frames == 0 || plane == 0) return window;
  window.box = request.box;
  window.pixels.assign(plane * frames, 0);
  for (std::size_t f = 0; f < frames; ++f) {
    std::uint16_t* out = window.pixels.data() + f * plane;
    if (request.slots[f].pixels)
      CopyStepped(request, f, f < steps.size() ? steps[f] : PixelStep{}, out);
    FrameSlot slot = request.slots[f];
    slot.pixels = out;
    window.slots.push_back(slot);
  }
  return window;
}

std::vector<std::uint16_t> WindowMedian(const SkyAlignedWindow& window) {
  return RunOnWindow(window, StackMedianZero);
}

std::vector<std::uint16_t> WindowSpread(const SkyAlignedWindow& window) {
  return RunOnWindow(window, StackSpread9Zero);
}
