/*
 * Runs a calibration frame by frame when the set is too large to be held whole.
 * OpenCalibrationStream decides whether to stream and with how many workers; SaveStreamedFrames
 * then hands StreamFrame to the frame saver as the step that fills and calibrates a worker's slot.
 * The masters' results must be in the stream before that, because CalibrateStreamedFrame works
 * from it. Sample buffers are separate per worker, while the failure record is shared and written
 * under a mutex.
 */
#include "improc/calibration_stream.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "compute/compute_device.h"
#include "foundation/run_status_port.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_frame_set_loader.h"
#include "imagemodel/run_frames_port.h"
#include "improc/perform_calibration.h"
#include "platform/cpu_count.h"
#include "platform/message_box.h"

namespace {

// Any of these keeps the run on the whole-set path, since OpenCalibrationStream then returns null.
bool RepairsFrames(const CalibrationSettings& s) {
  return s.pseudoFlat || s.normalise || s.fixHotPixels || s.fixRowsColumns || s.invertPixels;
}

// Frame index loaded into the worker's slot (the first frame is there already) and calibrated.
bool StreamFrame(const RunFramesPort& frames, const RunStatusPort& status,
                 CalibrationStream& stream, int worker, int index) {
  ImgFrame& frame = *frames.RunFrames()[static_cast<std::size_t>(index)];
  if (index > 0) {
    const std::string path = frame.path();
    // The samples are read into the worker's slot and become the frame's pixels there.
    FitsSampleBuffer& samples = stream.samples[static_cast<std::size_t>(worker)];
    // Slot 0 belongs to the first frame, so worker 0 uses slot 1; this is why Slots() is workers +
    // 1.
    const std::span<std::uint16_t> slot = frames.RunDevice()->Frame(worker + 1);
    samples.Lend({reinterpret_cast<unsigned char*>(slot.data()), slot.size_bytes()});
    const std::int32_t code = frame.LoadFits(path, worker + 1, stream.options, &samples);
    if (code != ImgFrame::kLoaded) {
      std::lock_guard lock(stream.failureMutex);
      // Workers finish in no fixed order, so the lowest index wins: failures at 7 and then 4
      // report frame 4.
      if (stream.failedFrame < 0 || index < stream.failedFrame) {
        stream.failedFrame = index;
        stream.failure = FrameLoadErrorText(code, path);
      }
      return false;
    }
    frame.LoadPlateSolution();
  }
  CalibrateStreamedFrame(stream, frame);
  status.SetProgressStatus("Applying Image Calibration", index,
                           static_cast<int>(frames.RunFrames().size()));
  return true;
}

}  // namespace

CalibrationStream::CalibrationStream(int workerCount)
    : workers(workerCount), samples(static_cast<std::size_t>(workerCount)) {}

std::unique_ptr<CalibrationStream> OpenCalibrationStream(const RunFramesPort& frames,
                                                         const CalibrationSettings& settings,
                                                         std::span<const RunImageEntry> entries,
                                                         int width, int height, int threads) {
  if (frames.RunMode() != 11 || frames.CalibrationMode() != 1) return nullptr;
  // Widened before multiplying to avoid 32-bit overflow. One 4000 x 3000 frame is 24,000,000 bytes
  // and stays whole; two make 48,000,000, above the limit of 33,554,432.
  const std::uint64_t bytes = entries.size() * static_cast<std::uint64_t>(width) *
                              static_cast<std::uint64_t>(height) * sizeof(std::uint16_t);
  if (bytes <= kWholeSetBytes) return nullptr;
  if (RepairsFrames(settings)) return nullptr;
  // As many workers as the processor threads set, and never fewer than a whole-set run loads
  // and saves its frames with.
  const int cpus = platform::UsableCpuCount();
  const int loaders = std::clamp(cpus, 1, kMaxFrameLoadThreads);
  // Asking for 32 threads on 8 usable CPUs gives 8 workers; with 3 frames the clamp below cuts
  // that to 3. An empty set has already returned null for its 0 bytes, so the clamp's upper bound
  // is at least 1.
  const int workers = std::max(std::min(threads, cpus), loaders);
  auto stream =
      std::make_unique<CalibrationStream>(std::clamp(workers, 1, static_cast<int>(entries.size())));
  stream->options.scale = frames.ActiveScaleOptions();
  return stream;
}

bool HoldsItsPixels(const ImgFrame& frame) {
  const FitsFile* header = frame.header();
  std::int32_t bitpix = 0, axes = 0, width = 0, height = 0;
  if (!header || !header->GetInt("BITPIX", bitpix) || !header->GetInt("NAXIS", axes) ||
      !header->GetInt("NAXIS1", width) || !header->GetInt("NAXIS2", height) || axes < 2 ||
      width <= 0 || height <= 0)
    return false;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(frame.path(), error);
  // BITPIX is negative for floating-point samples, hence abs: -32 gives 4 bytes, so 20 x 15 pixels
  // need 1200.
  const std::uint64_t data = static_cast<std::uint64_t>(width) *
                             static_cast<std::uint64_t>(height) *
                             static_cast<std::uint64_t>(std::abs(bitpix) / 8);
  // The size is tested against the header first because the unsigned subtraction would wrap for a
  // shorter file.
  return !error && size >= static_cast<std::uint64_t>(header->headerSize()) &&
         size - static_cast<std::uint64_t>(header->headerSize()) >= data;
}

bool SaveStreamedFrames(RunFramesPort& frames, const RunStatusPort& status,
                        CalibrationStream& stream) {
  const bool saved = frames.SaveProcessedImages(
      false,
      [&](int worker, int index) { return StreamFrame(frames, status, stream, worker, index); },
      stream.workers);
  // The slots now hold other frames' pixels, or none.
  for (const auto& frame : frames.RunFrames())
    frame->SetPixelSlice({}, frame->width(), frame->height());
  // Shown after the save call returns, so a run with several failed frames raises one message
  // here.
  if (stream.failedFrame >= 0)
    platform::MessageBox(status.GetSafeHwnd(), stream.failure, "Error", platform::MB_OK);
  return saved;
}
