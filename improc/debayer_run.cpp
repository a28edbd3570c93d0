/*
 * Debayers the frames of a run in parallel and saves the resulting channels. Debayer settles the
 * settings, the folder and the output size, removes earlier channel files and then starts the
 * workers, each with its own engine and its own stride of frames. For each frame a worker resolves
 * the Bayer pattern and calls Compute_Debayer, which runs one operation and saves its buffers. The
 * workers meet only in DebayerShared, whose settings, folder and sizes must be final before the
 * threads start.
 */
#include "improc/debayer_run.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "compute/compute_device.h"
#include "compute/compute_engine.h"
#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "foundation/run_status_port.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_dir_settings.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_writer.h"
#include "imagemodel/run_frames_port.h"
#include "improc/bayer_pattern.h"
#include "improc/debayer_channels.h"
#include "improc/progress_log.h"

namespace {

constexpr std::string_view kOutputSuffix = "_d";
constexpr int kDeviceWorkers = 4;
constexpr std::int32_t kInputBuffer = 40;
// DebayerChannel::buffer indexes this order, so green, buffer 1, is 42.
constexpr std::array<std::int32_t, 3> kOutputBuffers = {41, 42, 43};

std::string UnknownMethodText(const DebayerSettings& s) {
  char text[128];
  std::snprintf(
      text, sizeof text,
      "Compute_Debayer: Unrecognized mode/output combination.\r\nMode=[%i]\r\nOutput=[%i]",
      s.method, s.output);
  return text;
}

std::string ProcessingText(int index, int count) {
  char text[64];
  std::snprintf(text, sizeof text, "Debayer: Processing image %i/%i", index + 1, count);
  return text;
}

std::string DefaultOutputFolder(const RunFramesPort& frames) {
  std::string first;
  // The image set's first entry decides when there is one, and the first loaded frame otherwise.
  const ImageSetPort* set = frames.RunImageSet();
  if (set && !set->RunEntries().empty())
    first = set->RunEntries().front().path;
  else if (const ImgFrame* frame = frames.FirstFrame())
    first = frame->path();
  return MakeOutputFolderPath(GetDirectoryPart(first), kOutputSuffix);
}

// What every worker shares.
struct DebayerShared {
  DebayerShared(const RunFramesPort& r, const RunStatusPort& p, const DebayerSettings& s,
                std::string f)
      : frames(r), status(p), settings(s), folder(std::move(f)) {}
  const RunFramesPort& frames;
  const RunStatusPort& status;
  DebayerSettings settings;
  std::string folder;
  std::int32_t outputWidth = 0, outputHeight = 0;
  std::mutex progress;
  int reported = 0;
  // Workers only ever set it; Debayer reads it once they have all been joined.
  std::atomic<bool> failed{false};
};

void ShowProgress(DebayerShared& shared, int index, int count) {
  std::lock_guard lock(shared.progress);
  // Workers finish out of order. If frame 5 is reported before frame 4, the text goes back to 4
  // but the bar stays at 5.
  shared.reported = std::max(shared.reported, index);
  shared.status.SetProgressStatus("Debayer image", index, count);
  shared.status.SetProgressRange(0, count);
  shared.status.SetProgressPos(shared.reported);
}

void PrepareEngine(ComputeEngine& engine, const RunStatusPort& status, ComputeDevice* device) {
  engine.SetDevice(device);
  engine.SetOwnerWindow(status.GetSafeHwnd());
  engine.SetFrameMask({});
  engine.SetRunMode(RunMode::Automatic);
  // The parallelism comes from the workers: in CPU mode there is one for each CPU thread, and more
  // threads per engine would multiply that number.
  engine.SetCpuThreadCount(1);
  engine.SetReadBack(true);
}

// Frames index mod workers == worker, in order.
void DebayerWorker(DebayerShared& shared, int worker, int workers) {
  const RunStatusPort& status = shared.status;
  const auto& runFrames = shared.frames.RunFrames();
  const int count = static_cast<int>(runFrames.size());
  ComputeEngine engine;
  PrepareEngine(engine, status, runFrames.front()->device());
  const DebayerLog log = [&status](std::string line, bool failure) {
    SendProgressLog(status, std::move(line), kEngineLogKind | (failure ? kLogBitFailure : 0));
  };
  // With 10 frames and 4 workers, worker 1 takes frames 1, 5 and 9, so no frame is touched by two
  // threads.
  for (int i = worker; i < count; i += workers) {
    // Checked between frames only: a frame already started is finished and saved, and leaving here
    // does not set failed.
    if (status.IsAbortRequested()) break;
    ImgFrame& frame = *runFrames[i];
    ShowProgress(shared, i, count);
    const FitsFile* header = frame.header();
    // Resolved for each frame because Auto depends on that frame's header; without a header it is
    // 1, RGGB. The null pointer leaves out the log lines, which Debayer has already sent for the
    // first frame.
    const std::int32_t pattern =
        header ? GetBayerPattern(shared.settings.pattern, *header, nullptr) : 1;
    log(ProcessingText(i, count), false);
    frame.outputFolder = shared.folder;
    // A frame of the run is written with the run's options, one of no run with the defaults.
    const FitsWriteOptions options =
        frame.owner() ? shared.frames.ActiveWriteOptions() : FitsWriteOptions{};
    const DebayerPass pass{engine, pattern, shared.outputWidth, shared.outputHeight, options};
    if (!Compute_Debayer(shared.settings, frame, pass, log)) shared.failed = true;
    frame.savingEnabled = false;
  }
  engine.Release();
}

}  // namespace

DebayerSettings EffectiveDebayerSettings(const DebayerRequest& request,
                                         const DebayerCallerRequest* caller) {
  DebayerSettings s;
  LoadDebayerSettings(s);
  // The braces fill pattern, output and method by position. All three are int32, so a swapped pair
  // would still compile.
  if (request.commandLine) s = {request.pattern, request.output, request.method};
  if (caller) s = {caller->pattern, caller->output, caller->method};
  return s;
}

bool Compute_Debayer(const DebayerSettings& settings, ImgFrame& frame, const DebayerPass& pass,
                     const DebayerLog& log) {
  const std::optional<std::int32_t> op = DebayerOperation(settings.method, settings.output);
  if (!op) {
    // Logged without the failure mark and answered with true, so an unknown method does not make
    // the run fail.
    log(UnknownMethodText(settings), false);
    return true;
  }
  ComputeEngine& e = pass.engine;
  // The operation needs the size of the mosaic, so it is read before SetSize below replaces it
  // with the output size.
  const std::int32_t width = frame.width(), height = frame.height();
  ComputeBuffer* input = e.BorrowBuffer(kInputBuffer, frame.pixels());
  std::array<ComputeBuffer*, 3> outputs{};
  // All three outputs are passed whatever the choice, because the arguments go by position and the
  // list is the same for each operation.
  for (std::size_t k = 0; k < outputs.size(); ++k)
    outputs[k] = e.GetClearedBuffer(kOutputBuffers[k]);
  e.SetOpId(*op);
  e.AddBufferArg(input);
  for (ComputeBuffer* b : outputs) e.AddBufferArg(b);
  e.AddIntArg(width);
  e.AddIntArg(height);
  e.AddIntArg(pass.pattern);
  e.Run();
  e.ClearArgs();
  frame.SetSize(pass.outputWidth, pass.outputHeight);
  // The cast comes before the product so that it is not computed in 32 bits. A 6000 x 4000 mosaic
  // gives 3000 x 2000 = 6,000,000 superpixels, and only that many leading pixels of a buffer are
  // saved.
  const std::size_t n = static_cast<std::size_t>(pass.outputWidth) * pass.outputHeight;
  const FitsWriteOptions& options = pass.writeOptions;
  bool first = true, written = true;
  for (const DebayerChannel& channel : DebayerChannels(settings.output)) {
    const std::span<const std::uint16_t> pixels = outputs[channel.buffer]->Pixels().first(n);
    if (!SaveDebayerChannel(frame, first, pixels, pass.outputWidth, pass.outputHeight, channel.tag,
                            settings.method, options)) {
      const std::string path = DebayerChannelPath(frame, channel.tag);
      log("Debayer: Failed to save '" + path + "'" + ReasonSuffix(path), true);
      written = false;
    }
    // Cleared even after a failed save, since the header's binning cards may already be doubled.
    // The remaining channels are still tried.
    first = false;
  }
  return written;
}

bool Debayer(const RunFramesPort& runFrames, const RunStatusPort& status,
             const DebayerRequest& request, const DebayerCallerRequest* caller) {
  ImgFrame* first = runFrames.FirstFrame();
  if (!first || !first->device()) return false;
  ComputeDevice& device = *first->device();
  // At least one worker, because the count is also the stride of the worker loop and a stride of 0
  // would never end.
  const int workers = std::max(1, device.CpuMode() ? device.CpuThreadCount() : kDeviceWorkers);
  DebayerShared shared(runFrames, status, EffectiveDebayerSettings(request, caller),
                       DefaultOutputFolder(runFrames));
  if (request.commandLine) shared.folder = request.outputFolder;
  if (caller && caller->replaceFolder) shared.folder = caller->outputFolder;
  // One size, taken from the first frame, serves the whole run, so the frames must share their
  // dimensions.
  shared.outputWidth = DebayerOutputSide(first->width(), shared.settings.method);
  shared.outputHeight = DebayerOutputSide(first->height(), shared.settings.method);
  std::vector<const ImgFrame*> frames;
  for (const auto& f : runFrames.RunFrames()) {
    f->outputFolder = shared.folder;
    frames.push_back(f.get());
  }
  std::vector<std::string> lines;
  // Needs the output folders set just above, and must come before the workers start or it would
  // delete their new files.
  RemoveEarlierChannels(frames, lines);
  for (std::string& path : lines) SendProgressLog(status, "Debayer: Removed '" + path + "'");
  lines.clear();
  // Called for its log lines only; the pattern it returns is not used here.
  if (const FitsFile* header = first->header())
    GetBayerPattern(shared.settings.pattern, *header, &lines);
  for (std::string& line : lines) SendProgressLog(status, std::move(line));
  {
    // Leaving this block destroys the jthreads, which joins them. The completion line and the read
    // of failed below depend on that.
    std::vector<std::jthread> threads;
    for (int w = 0; w < workers; ++w)
      threads.emplace_back(DebayerWorker, std::ref(shared), w, workers);
  }
  SendProgressLog(status, "Debayer: Operation completed.");
  return !shared.failed;
}
