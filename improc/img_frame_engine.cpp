// The frame's compute engine: its making, device and release, the stacks, the threshold level
// and the resampling runs.

#include <algorithm>
#include <cmath>

#include "compute/compute_device.h"
#include "compute/compute_engine.h"
#include "compute/compute_stack_shifts.h"
#include "compute/device_memory.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "improc/background_samplers.h"

namespace {

// Engine buffer ids. The median and spread getters look for a finished stack under 3 and 14, so
// these must match the buffers the engine's own median and spread calls fill.
constexpr std::int32_t kMedianStackId = 3;
constexpr std::int32_t kCountMapId = 6;
constexpr std::int32_t kSpreadStackId = 14;
constexpr std::int32_t kDrizzleOp = 32;
constexpr std::int32_t kDrizzleThreads = 4;

struct KSigmaSettings {
  std::int32_t iterations = 5;
  float k = 2.0f;
};

// The image viewer's Iter and Kappa, or the defaults.
KSigmaSettings KSigmaFor(const RunFramesPort* run) {
  if (!run) return {};
  return {run->ViewerKsIterations(), run->ViewerKsKappa()};
}

// Negative sizes count as 0, and the factors are widened before the product, so 65536 x 65536 does
// not wrap in 32 bits.
std::uint64_t Pixels(std::int32_t width, std::int32_t height) {
  return static_cast<std::uint64_t>(std::max(width, 0)) *
         static_cast<std::uint64_t>(std::max(height, 0));
}

// A larger buffer is accepted, but a count of 0 is refused so that a run never starts on an empty
// image.
bool HoldsPixels(const ComputeBuffer* buffer, std::uint64_t count) {
  return buffer && count > 0 && buffer->PixelCount() >= count;
}

// The output gives the run's range and is read back whole: it must have the result's size.
bool IsOutput(const ComputeBuffer* buffer, std::int64_t width, std::int64_t height) {
  return buffer && width > 0 && height > 0 && buffer->Width() == width &&
         buffer->Height() == height;
}

// Compares half-open host ranges: two buffers that merely touch, one ending where the other
// begins, do not overlap.
bool SameOrOverlapping(const ComputeBuffer& a, const ComputeBuffer& b) {
  const std::uint16_t* a0 = a.Pixels().data();
  const std::uint16_t* b0 = b.Pixels().data();
  return a0 < b0 + b.PixelCount() && b0 < a0 + a.PixelCount();
}

// The values hold one grid after another, so an 8 x 6 grid for 3 frames needs at least 144 floats.
bool HoldsFloats(std::span<const float> values, std::int32_t columns, std::int32_t rows,
                 std::int32_t frames = 1) {
  return columns > 0 && rows > 0 && values.size() >= Pixels(columns, rows) * frames;
}

// A caller's buffer on a device set gets a device copy holding its current host pixels.
bool OnDevice(const ComputeDevice& device, ComputeBuffer& buffer) {
  // A set without a device context works on host memory alone, so there is nothing to copy and
  // that counts as success.
  if (!device.HasContext()) return true;
  if (!buffer.DeviceCopy()) {
    buffer.SetDeviceCopy(
        DeviceBuffer(CreateDeviceBuffer(device, buffer.ByteSize(), buffer.Data())));
    return buffer.DeviceCopy() != nullptr;
  }
  // An existing copy is written again on each call, because the host pixels may have changed since
  // it was made.
  return WriteDeviceBuffer(device, buffer.DeviceCopy(), buffer.Data(), buffer.ByteSize());
}

// The five interpolations map to 17..21 without correction grids and to 22..26 with them, so
// kAlignBilinear gives 17 or 22. An unknown code gives -1, which the engine reports as an error
// when run.
std::int32_t RegistrationOp(std::int32_t interpolation, bool withGrids) {
  if (interpolation < kAlignBilinear || interpolation > kAlignLanczos5) return -1;
  return interpolation - kAlignBilinear + (withGrids ? 22 : 17);
}

// Each group of five operations ends with its three Lanczos ones, which need a coefficient table.
bool LanczosOp(std::int32_t op) {
  return (op >= 19 && op <= 21) || (op >= 24 && op <= 26) || (op >= 29 && op <= 31);
}

}  // namespace

// Rows are the stack type and columns the kind, so type 1 with kind 2 gives 107. Out of range
// gives 0, for which StackOnDevice runs nothing.
std::int32_t StackModeKernel(std::int32_t stackType, std::int32_t stackKind) {
  static constexpr std::int32_t kTable[3][6] = {{102, 108, 106, 102, 143, 145},
                                                {104, 109, 107, 103, 144, 146},
                                                {104, 104, 104, 104, 104, 104}};
  if (stackType < 0 || stackType > 2 || stackKind < 0 || stackKind > 5) return 0;
  return kTable[stackType][stackKind];
}

// The engine exists from construction on, so the methods use it without a null test; what may be
// absent is the device.
ImgFrame::ImgFrame() : engine_(std::make_unique<ComputeEngine>()) {}

ImgFrame::~ImgFrame() {
  Release();
  if (engine_) engine_->Release();
}

// A null device detaches: the frame base becomes an empty span and the engine is told too.
void ImgFrame::AttachDevice(ComputeDevice* device) {
  device_ = device;
  bufferBase_ = device ? device->Frames() : std::span<std::uint16_t>();
  engine_->SetDevice(device);
}

void ImgFrame::ReleaseEngine() {
  engine_->Release();
}

// The common set-up of each run; false without a device. It sets mask, run mode and thread count
// anew, so no run inherits these from the one before. An empty mask means that no frame is left
// out.
bool ImgFrame::AttachEngine(std::span<const std::int32_t> flags, std::int32_t threads) {
  if (!device_) return false;
  engine_->SetDevice(device_);
  // The filler captures this frame and reads device_ when the engine calls it, so the frame must
  // stay at its address while the engine can still run.
  engine_->SetMotionFiller([this](const MotionRequest& r, MotionArrays& arrays) {
    ComputeStackShifts(r.parameters, arrays, r.frameMask, r.referenceTimeMode, frameSlots(),
                       device_->FrameCount());
  });
  engine_->SetFrameMask(flags);
  engine_->SetRunMode(RunMode::Automatic);
  engine_->SetCpuThreadCount(threads);
  return true;
}

ComputeBuffer* ImgFrame::ComputeMedianStack() {
  // The argument is evaluated before AttachEngine can refuse a null device, hence the test here as
  // well.
  if (!AttachEngine({}, device_ ? device_->CpuThreadCount() : 0)) return nullptr;
  return engine_->GetMedianBuffer();
}

ComputeBuffer* ImgFrame::ComputeSpreadStack() {
  if (!AttachEngine({}, device_ ? device_->CpuThreadCount() : 0)) return nullptr;
  return engine_->GetSpreadBuffer();
}

// Returns a view into engine buffer 3, not a copy. An existing buffer is handed back without a
// run, so a caller that needs a fresh stack calls ComputeMedianStack; the result is empty without
// a device.
std::span<const std::uint16_t> ImgFrame::GetMedianStack() {
  ComputeBuffer* stack = engine_->GetBuffer(kMedianStackId, false);
  if (!stack) stack = ComputeMedianStack();
  return stack ? stack->Pixels() : std::span<const std::uint16_t>();
}

std::span<const std::uint16_t> ImgFrame::GetSpreadStack() {
  ComputeBuffer* stack = engine_->GetBuffer(kSpreadStackId, false);
  if (!stack) stack = ComputeSpreadStack();
  return stack ? stack->Pixels() : std::span<const std::uint16_t>();
}

// With more than one frame the background is sampled from the median stack, which may start an
// engine run; otherwise from this frame's own pixels. The cast drops the fraction.
std::int32_t ImgFrame::GetThresholdLevel(double factor) {
  PixelFrame frame{pixels_, width_, height_};
  if (device_ && device_->FrameCount() > 1)
    frame = PixelFrame{GetMedianStack(), device_->Width(), device_->Height()};
  const MeanDeviation background = SampleBackground512(frame);
  return static_cast<std::int32_t>(background.mean + factor * background.deviation);
}

// Takes the shorter way round the circle: for 350 and 10 the two differences are 340 and 20, so
// the answer is false. Exactly 90 is not over. Adding 720 keeps the fmod argument positive for
// ordinary angles, since fmod keeps the sign of its first argument.
bool ImgFrame::IsRotatedOver90(const ImgFrame& other) const {
  const double a = orientation_, b = other.orientation_;
  const double d1 = std::fmod(a - b + 720.0, 360.0);
  const double d2 = std::fmod(b - a + 720.0, 360.0);
  return std::min(d1, d2) > 90.0;
}

// Sets up motion, reference time, marker and thresholds, then launches the kernel whose id was
// given. The result stays owned by the engine under outputId, so a later run with the same id may
// change it.
ComputeBuffer* ImgFrame::StackOnDevice(std::int32_t kernelId, std::span<const std::int32_t> flags,
                                       const std::array<double, 4>& motion,
                                       const StackMarker& marker, std::int32_t outputId) {
  if (!AttachEngine(flags, device_ ? device_->CpuThreadCount() : 0)) return nullptr;
  ComputeEngine& e = *engine_;
  e.SetMotionParameters(motion);
  e.SetReferenceTimeMode(owner_ ? owner_->StackReferenceTime() : kReferenceMean);
  // Engine parameters outlive a call, so the region limit is switched off first and a marker of an
  // earlier run cannot limit this one.
  e.Params().regionMode = 0;
  if (marker.Set()) {
    e.Params().regionMode = 1;
    // The map is cleared first, leaving 0 outside the square; inside it each pixel gets the frame
    // count.
    ComputeBuffer& counts = *e.GetClearedBuffer(kCountMapId);
    const std::int32_t w = device_->Width(), h = device_->Height();
    const auto value = static_cast<std::uint16_t>(std::clamp(device_->FrameCount(), 0, 65535));
    // The square is clipped to the image: at width 96 a marker at (94, 1) with half size 5 covers
    // columns 89 to 95 and rows 0 to 6.
    const std::int32_t y0 = std::max(marker.y - marker.halfSize, 0);
    const std::int32_t y1 = std::min(marker.y + marker.halfSize, h - 1);
    const std::int32_t x0 = std::max(marker.x - marker.halfSize, 0);
    const std::int32_t x1 = std::min(marker.x + marker.halfSize, w - 1);
    for (std::int32_t y = y0; y <= y1; ++y)
      for (std::int32_t x = x0; x <= x1; ++x)
        counts.Pixels()[static_cast<std::size_t>(y) * w + x] = value;
    // A copy that could not take the marker is dropped; the launch makes it from the host.
    if (!OnDevice(*device_, counts)) counts.SetDeviceCopy(DeviceBuffer());
  }
  // Kernel 104 takes its levels from this frame, cut to 16 bits; for the other kernels these
  // parameters keep their values.
  if (kernelId == 104) {
    e.Params().saturationLevel = static_cast<std::uint16_t>(thresholdLevel);
    e.Params().countThreshold = static_cast<std::uint16_t>(detectionThreshold);
    e.Params().flag = 0;
  }
  const KSigmaSettings ks =
      kernelId >= 143 && kernelId <= 146 ? KSigmaFor(owner_) : KSigmaSettings{};
  switch (kernelId) {
    case 102:
      e.RunStackMedianZero(outputId);
      break;
    case 103:
      e.RunStackMedianMotion(outputId);
      break;
    case 104:
      e.RunStackMedianAbvSpread(outputId, true, true);
      break;
    case 106:
      e.RunStackMaxZero(outputId);
      break;
    case 107:
      e.RunStackMaxMotion(outputId);
      break;
    case 108:
      e.RunStackAvgZero(outputId);
      break;
    case 109:
      e.RunStackAvgMotion(outputId);
      break;
    case 110:
      e.RunStackSpreadZero(outputId);
      break;
    case 111:
      e.RunStackSpread9Zero(outputId);
      break;
    case 143:
      e.RunStackKSigmaRegularZero(outputId, ks.iterations, ks.k);
      break;
    case 144:
      e.RunStackKSigmaRegularMotion(outputId, ks.iterations, ks.k);
      break;
    case 145:
      e.RunStackKSigmaMedianZero(outputId, ks.iterations, ks.k);
      break;
    case 146:
      e.RunStackKSigmaMedianMotion(outputId, ks.iterations, ks.k);
      break;
    // An id without a case launches nothing, so the call returns whatever outputId already holds,
    // or null if it holds nothing.
    default:
      break;
  }
  return e.GetBuffer(outputId, false);
}

bool ImgFrame::AlignRegOnDevice(const RegistrationRequest& r) {
  // One filled grid is enough to select the grid operations, and then both must be large enough.
  const bool withGrids = !r.gridX.empty() || !r.gridY.empty();
  const std::int32_t op = RegistrationOp(r.interpolation, withGrids);
  const bool lanczos = LanczosOp(op);
  const std::uint64_t plane = Pixels(r.width, r.height);
  // Overlapping buffers are refused because the output is cleared before the run, which would wipe
  // the input.
  if (!device_ || !HoldsPixels(r.input, plane) || !IsOutput(r.output, r.width, r.height) ||
      SameOrOverlapping(*r.input, *r.output) || (lanczos && r.lanczosTable.empty()))
    return false;
  if (withGrids && (!HoldsFloats(r.gridX, r.gridWidth, r.gridHeight) ||
                    !HoldsFloats(r.gridY, r.gridWidth, r.gridHeight) || r.gridStep <= 0))
    return false;
  // With onePixel the shift counts from 1, so 1.7 becomes 0.7; the subtraction is done in double
  // before narrowing.
  const float shiftX = static_cast<float>(r.onePixel ? r.shiftX - 1.0 : r.shiftX);
  const float shiftY = static_cast<float>(r.onePixel ? r.shiftY - 1.0 : r.shiftY);
  const auto cosine = static_cast<float>(std::cos(r.angle));
  const auto sine = static_cast<float>(std::sin(r.angle));
  std::int32_t cx = r.centreX, cy = r.centreY;
  // The image centre replaces the given one only when both coordinates hold the marker value. The
  // division truncates: 1001 x 801 gives (500, 400).
  if (cx == RegistrationRequest::kImageCentre && cy == RegistrationRequest::kImageCentre) {
    cx = r.width / 2;
    cy = r.height / 2;
  }
  AttachEngine({}, r.threads >= 1 ? r.threads : device_->CpuThreadCount());
  ComputeEngine& e = *engine_;
  if (!OnDevice(*device_, *r.input) || !OnDevice(*device_, *r.output)) return false;
  e.SetReadBack(true);
  e.SetOpId(op);
  e.ClearBuffer(*r.output);
  // Arguments are positional: the order and the optional groups below must match what the
  // operation expects. Grids come before the sizes, and the Lanczos table with its ringing value
  // comes last.
  e.AddBufferArg(r.input);
  e.AddBufferArg(r.output);
  if (withGrids) {
    e.AddArrayArg(r.gridX.data(), Pixels(r.gridWidth, r.gridHeight) * sizeof(float));
    e.AddArrayArg(r.gridY.data(), Pixels(r.gridWidth, r.gridHeight) * sizeof(float));
    e.AddIntArg(r.gridWidth);
    e.AddIntArg(r.gridHeight);
    e.AddIntArg(r.gridStep);
  }
  e.AddIntArg(r.width);
  e.AddIntArg(r.height);
  e.AddIntArg(cx);
  e.AddIntArg(cy);
  e.AddFloatArg(shiftX);
  e.AddFloatArg(shiftY);
  e.AddFloatArg(cosine);
  e.AddFloatArg(sine);
  if (lanczos) {
    e.AddArrayArg(r.lanczosTable.data(), r.lanczosTable.size_bytes());
    e.AddIntArg(static_cast<std::int32_t>(r.lanczosTable.size()));
    e.AddFloatArg(r.ringing);
  }
  e.Run();
  // The argument list is emptied after the run, or the next operation would append to it.
  e.ClearArgs();
  // An unknown interpolation still runs as -1 so that the engine records its error code; the test
  // of op makes the result false in any case.
  return op >= 0 && e.ErrorCode() == 0;
}

// Resamples through coordinate grids, which are required here, unlike in AlignRegOnDevice. An op
// outside 27..31 is run as -1 to set the engine's error code and returns false.
bool ImgFrame::AlignWcsOnDevice(const WcsResampleRequest& r) {
  const bool known = r.op >= 27 && r.op <= 31;
  const std::uint64_t plane = Pixels(r.width, r.height);
  if (!device_ || !HoldsPixels(r.input, plane) || !IsOutput(r.output, r.width, r.height) ||
      SameOrOverlapping(*r.input, *r.output) || !HoldsFloats(r.gridX, r.gridWidth, r.gridHeight) ||
      !HoldsFloats(r.gridY, r.gridWidth, r.gridHeight) || r.gridStep <= 0 ||
      (LanczosOp(r.op) && r.lanczosTable.empty()))
    return false;
  AttachEngine({}, r.threads >= 1 ? r.threads : device_->CpuThreadCount());
  ComputeEngine& e = *engine_;
  if (!OnDevice(*device_, *r.input) || !OnDevice(*device_, *r.output)) return false;
  e.SetReadBack(true);
  e.SetOpId(known ? r.op : -1);
  e.ClearBuffer(*r.output);
  const std::size_t gridBytes = Pixels(r.gridWidth, r.gridHeight) * sizeof(float);
  e.AddBufferArg(r.input);
  e.AddBufferArg(r.output);
  // The table and its length are passed for each operation, even when empty; only the Lanczos ones
  // insist on its content.
  e.AddArrayArg(r.lanczosTable.data(), r.lanczosTable.size_bytes());
  e.AddArrayArg(r.gridX.data(), gridBytes);
  e.AddArrayArg(r.gridY.data(), gridBytes);
  e.AddIntArg(static_cast<std::int32_t>(r.lanczosTable.size()));
  e.AddIntArg(r.gridWidth);
  e.AddIntArg(r.gridHeight);
  e.AddIntArg(r.gridStep);
  e.AddIntArg(r.shift ? 1 : 0);
  e.AddFloatArg(r.ringing);
  e.AddIntArg(r.width);
  e.AddIntArg(r.height);
  e.Run();
  e.ClearArgs();
  return known && e.ErrorCode() == 0;
}

// Combines the device's frames into one image enlarged by scale. The request's size must equal the
// device's frame size, and flip, use and both grid arrays need an entry or a grid for each frame.
bool ImgFrame::DrizzleOnDevice(const DrizzleRequest& r) {
  if (!device_) return false;
  const std::int32_t frames = device_->FrameCount();
  const auto perFrame = static_cast<std::size_t>(std::max(frames, 0));
  // The output size is computed in 64 bits, so a large scale cannot overflow before IsOutput
  // compares it.
  if (r.width != device_->Width() || r.height != device_->Height() || r.scale < 1 ||
      !IsOutput(r.output, std::int64_t{r.width} * r.scale, std::int64_t{r.height} * r.scale) ||
      r.flip.size() < perFrame || r.use.size() < perFrame ||
      !HoldsFloats(r.gridsX, r.gridWidth, r.gridHeight, frames) ||
      !HoldsFloats(r.gridsY, r.gridWidth, r.gridHeight, frames) || r.gridStep <= 0)
    return false;
  AttachEngine({}, kDrizzleThreads);
  ComputeEngine& e = *engine_;
  if (!OnDevice(*device_, *r.output)) return false;
  e.SetReadBack(true);
  e.SetOpId(kDrizzleOp);
  const std::size_t gridBytes = Pixels(r.gridWidth, r.gridHeight) * perFrame * sizeof(float);
  e.AddFramesArg();
  e.AddBufferArg(r.output);
  e.AddIntArg(r.scale);
  e.AddIntArg(r.method);
  e.AddFloatArg(r.drop);
  // Just the first perFrame entries are passed; longer arrays are accepted and their rest ignored.
  e.AddArrayArg(r.flip.data(), perFrame * sizeof(std::int32_t));
  e.AddArrayArg(r.use.data(), perFrame * sizeof(std::int32_t));
  e.AddArrayArg(r.gridsX.data(), gridBytes);
  e.AddArrayArg(r.gridsY.data(), gridBytes);
  e.AddIntArg(r.gridWidth);
  e.AddIntArg(r.gridHeight);
  e.AddIntArg(r.gridStep);
  e.AddIntArg(r.width);
  e.AddIntArg(r.height);
  e.Run();
  e.ClearArgs();
  return e.ErrorCode() == 0;
}
