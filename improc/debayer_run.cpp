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
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_dir_settings.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_writer.h"
#include "improc/bayer_pattern.h"
#include "improc/debayer_channels.h"
#include "improc/progress_log.h"
#include "shell/skyloom_dlg.h"

namespace {

constexpr std::string_view kOutputSuffix = "_d";
constexpr int kDeviceWorkers = 4;
constexpr std::int32_t kInputBuffer = 40;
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

std::string DefaultOutputFolder(const CSkyloomDlg& main) {
  std::string first;
  if (main.imageSet && !main.imageSet->RunEntries().empty())
    first = main.imageSet->RunEntries().front().path;
  else if (const ImgFrame* frame = main.FirstFrame())
    first = frame->path();
  return MakeOutputFolderPath(GetDirectoryPart(first), kOutputSuffix);
}

// What every worker shares.
struct DebayerShared {
  DebayerShared(CSkyloomDlg& m, const DebayerSettings& s, std::string f)
      : main(m), settings(s), folder(std::move(f)) {}
  CSkyloomDlg& main;
  DebayerSettings settings;
  std::string folder;
  std::int32_t outputWidth = 0, outputHeight = 0;
  std::mutex progress;
  int reported = 0;
  std::atomic<bool> failed{false};
};

void ShowProgress(DebayerShared& shared, int index, int count) {
  std::lock_guard lock(shared.progress);
  shared.reported = std::max(shared.reported, index);
  shared.main.SetProgressStatus("Debayer image", index, count);
  shared.main.SetProgressRange(0, count);
  shared.main.SetProgressPos(shared.reported);
}

void PrepareEngine(ComputeEngine& engine, const CSkyloomDlg& main, ComputeDevice* device) {
  engine.SetDevice(device);
  engine.SetOwnerWindow(main.GetSafeHwnd());
  engine.SetFrameMask({});
  engine.SetRunMode(RunMode::Automatic);
  engine.SetCpuThreadCount(1);
  engine.SetReadBack(true);
}

// Frames index mod workers == worker, in order.
void DebayerWorker(DebayerShared& shared, int worker, int workers) {
  CSkyloomDlg& main = shared.main;
  const int count = static_cast<int>(main.runFrames.size());
  ComputeEngine engine;
  PrepareEngine(engine, main, main.runFrames.front()->device());
  const DebayerLog log = [&main](std::string line, bool failure) {
    SendProgressLog(main, std::move(line), kEngineLogKind | (failure ? kLogBitFailure : 0));
  };
  for (int i = worker; i < count; i += workers) {
    if (main.IsAbortRequested()) break;
    ImgFrame& frame = *main.runFrames[i];
    ShowProgress(shared, i, count);
    const FitsFile* header = frame.header();
    const std::int32_t pattern =
        header ? GetBayerPattern(shared.settings.pattern, *header, nullptr) : 1;
    log(ProcessingText(i, count), false);
    frame.outputFolder = shared.folder;
    const DebayerPass pass{engine, pattern, shared.outputWidth, shared.outputHeight};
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
  if (request.commandLine) s = {request.pattern, request.output, request.method};
  if (caller) s = {caller->pattern, caller->output, caller->method};
  return s;
}

bool Compute_Debayer(const DebayerSettings& settings, ImgFrame& frame, const DebayerPass& pass,
                     const DebayerLog& log) {
  const std::optional<std::int32_t> op = DebayerOperation(settings.method, settings.output);
  if (!op) {
    log(UnknownMethodText(settings), false);
    return true;
  }
  ComputeEngine& e = pass.engine;
  const std::int32_t width = frame.width(), height = frame.height();
  ComputeBuffer* input = e.BorrowBuffer(kInputBuffer, frame.pixels());
  std::array<ComputeBuffer*, 3> outputs{};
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
  const std::size_t n = static_cast<std::size_t>(pass.outputWidth) * pass.outputHeight;
  const FitsWriteOptions options =
      frame.owner() ? frame.owner()->ActiveWriteOptions() : FitsWriteOptions{};
  bool first = true, written = true;
  for (const DebayerChannel& channel : DebayerChannels(settings.output)) {
    const std::span<const std::uint16_t> pixels = outputs[channel.buffer]->Pixels().first(n);
    if (!SaveDebayerChannel(frame, first, pixels, pass.outputWidth, pass.outputHeight, channel.tag,
                            settings.method, options)) {
      const std::string path = DebayerChannelPath(frame, channel.tag);
      log("Debayer: Failed to save '" + path + "'" + ReasonSuffix(path), true);
      written = false;
    }
    first = false;
  }
  return written;
}

bool Debayer(CSkyloomDlg& main, const DebayerCallerRequest* caller) {
  ImgFrame* first = main.FirstFrame();
  if (!first || !first->device()) return false;
  ComputeDevice& device = *first->device();
  const int workers = std::max(1, device.CpuMode() ? device.CpuThreadCount() : kDeviceWorkers);
  const DebayerRequest& request = main.debayerRequest;
  DebayerShared shared(main, EffectiveDebayerSettings(request, caller), DefaultOutputFolder(main));
  if (request.commandLine) shared.folder = request.outputFolder;
  if (caller && caller->replaceFolder) shared.folder = caller->outputFolder;
  shared.outputWidth = DebayerOutputSide(first->width(), shared.settings.method);
  shared.outputHeight = DebayerOutputSide(first->height(), shared.settings.method);
  std::vector<const ImgFrame*> frames;
  for (auto& f : main.runFrames) {
    f->outputFolder = shared.folder;
    frames.push_back(f.get());
  }
  std::vector<std::string> lines;
  RemoveEarlierChannels(frames, lines);
  for (std::string& path : lines) SendProgressLog(main, "Debayer: Removed '" + path + "'");
  lines.clear();
  if (const FitsFile* header = first->header())
    GetBayerPattern(shared.settings.pattern, *header, &lines);
  for (std::string& line : lines) SendProgressLog(main, std::move(line));
  {
    std::vector<std::jthread> threads;
    for (int w = 0; w < workers; ++w)
      threads.emplace_back(DebayerWorker, std::ref(shared), w, workers);
  }
  SendProgressLog(main, "Debayer: Operation completed.");
  return !shared.failed;
}

void RunDebayerMode(CSkyloomDlg& main) {
  main.SetStatusText("Debayering images...");
  if (!Debayer(main)) main.runAborted = true;
  main.runActive = false;
  main.FinishRun();
}
