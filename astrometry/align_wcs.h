#pragma once
// "WCS match" alignment: every plate-solved frame resampled into the reference frame's geometry
// through the two plate solutions, tabulated on coarse coordinate grids.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

class ComputeBuffer;
class ImgFrame;
class RunFramesPort;
class RunStatusPort;
struct AlignSettings;
struct SkyBackgroundSettings;

inline constexpr float kAlignWcsRinging = 0.3f;
inline constexpr std::int32_t kAlignWcsMaxWorkers = 8;

// What every target's resampling shares.
struct WcsAlignParams {
  const ImgFrame* reference = nullptr;  // its sky grid built
  std::span<const float> lanczosTable;
  float ringing = kAlignWcsRinging;
  std::int32_t threads = 1;  // CPU workers of each kernel run
  std::int32_t op = 27;
};

struct AlignWcsContext {
  AlignWcsContext(const RunStatusPort& status, RunFramesPort& frames,
                  const SkyBackgroundSettings& sky)
      : status(status), frames(frames), sky(sky) {}

  // Every run frame but the reference aligned to it, then the summary line.
  void Run(std::int32_t referenceIndex);
  // The frames one after another on frame 0's engine, in CPU mode.
  void AlignSequential(std::int32_t referenceIndex, const WcsAlignParams& params);
  // Aligns target with carrier's engine into output and counts it; a failed target is not saved.
  void AlignTarget(ImgFrame& carrier, ImgFrame& target, const WcsAlignParams& params,
                   ComputeBuffer& output);
  void ShowProgress(std::int32_t index, std::int32_t total);

  std::int32_t alignedCount = 0;
  std::int32_t failedCount = 0;
  std::int32_t progressMax = 0;
  std::mutex lock;  // the counters, progressMax and the progress window while workers run
  double elapsedMs = 0.0;
  // The run's changes to the stored settings; none: the stored ones.
  std::function<void(AlignSettings&)> overrides;
  const RunStatusPort& status;
  RunFramesPort& frames;
  const SkyBackgroundSettings& sky;  // of the reference's star sampling
};

// One worker of the OpenCL path: frames i with i mod workers = worker, on its own carrier.
struct AlignWcsWorkerRecord {
  AlignWcsContext* context = nullptr;
  std::unique_ptr<ImgFrame> carrier;  // a clone of frame 0
  WcsAlignParams params;
  std::int32_t worker = 0, workers = 1;
  std::int32_t frames = 0, width = 0, height = 0;
  std::int32_t referenceIndex = 0;
};

void AlignWcsWorker(AlignWcsWorkerRecord record);

// The kernel op of an interpolation code and the Lanczos order of its table (-1 for none);
// op -1 for an unknown code.
struct WcsKernelChoice {
  std::int32_t op = -1;
  std::int32_t lanczosOrder = -1;
};
WcsKernelChoice ChooseWcsKernel(std::int32_t interpolation);

// False (frames untouched) with fewer than two frames or two solved frames, or without a
// reference; referenceIndex is then -1.
bool AlignWCS(AlignWcsContext& context, std::int32_t& referenceIndex);
