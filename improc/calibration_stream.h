#pragma once
// A calibration run (mode 11, calibration only, on the processor) over a set larger than
// kWholeSetBytes: instead of the whole set in memory, each worker loads a frame into its own
// slot of the run device, calibrates it and saves it, then takes the next one. Slot 0 holds the
// first frame, which the masters' preparation reads.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "imagemodel/fits_sample_buffer.h"
#include "imagemodel/img_frame.h"
#include "improc/calibration_settings.h"

class RunFramesPort;
class RunStatusPort;
struct RunImageEntry;

// Sets up to this size are held whole (an abort while calibrating them then saves nothing).
inline constexpr std::uint64_t kWholeSetBytes = std::uint64_t{32} << 20;

struct StreamedFlat {
  std::vector<std::uint16_t> pixels;
  double level = 1.0;
};

struct CalibrationStream {
  explicit CalibrationStream(int workerCount);
  int Slots() const { return workers + 1; }

  int workers = 1;
  ImgFrameLoadOptions options;
  // What the preparation found; without calibrate the frames are saved as loaded.
  bool calibrate = false;
  bool biasApplied = false, darkApplied = false;
  std::int32_t flatMode = 0;
  float scale = 1.0f, pedestal = 0.0f;
  std::vector<std::uint16_t> offset;
  std::map<std::string, StreamedFlat, std::less<>> flats;  // by filter, or kSingleFlatKey
  // Per worker.
  std::vector<FitsSampleBuffer> samples;
  // The first frame that did not load, and why.
  std::mutex failureMutex;
  int failedFrame = -1;
  std::string failure;
};

// The stream of a run on the processor with threads set, or null when it keeps its whole set
// (or when settings repair its frames).
std::unique_ptr<CalibrationStream> OpenCalibrationStream(const RunFramesPort& frames,
                                                         const CalibrationSettings& settings,
                                                         std::span<const RunImageEntry> entries,
                                                         int width, int height, int threads);
// True when the frame's file is long enough for the data unit its header describes.
bool HoldsItsPixels(const ImgFrame& frame);
// Loads, calibrates and saves every frame on the stream's workers; false, after saying why,
// when a frame did not load, the run was aborted or a frame was not saved.
bool SaveStreamedFrames(RunFramesPort& frames, const RunStatusPort& status,
                        CalibrationStream& stream);
