/*
 * Builds one offset image from the bias and dark masters, prepares the flats, and applies them
 * with a scale and a pedestal. Prepare fills a CalibrationRun that the helpers share, in a fixed
 * order: bias, dark, offset image, pedestal, flats. PerformCalibration then works through the
 * loaded frames by way of the first frame's CalibrateFrame and trims their edges after a pseudo
 * flat. PrepareCalibrationStream instead copies the masters out of the engine and releases it,
 * after which CalibrateStreamedFrame handles one frame at a time from those copies. An abort ends
 * the work early but counts as success.
 */
#include "improc/perform_calibration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "compute/calibration_kernels.h"
#include "compute/compute_device.h"
#include "foundation/run_status_port.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "improc/background_samplers.h"
#include "improc/calibration_stream.h"
#include "improc/flat_table.h"
#include "improc/master_dark_selection.h"
#include "improc/progress_log.h"
#include "improc/pseudo_flat_settings.h"

namespace {

// The engine buffer that BuildOffsetImage fills and PrepareCalibrationStream reads back; flats
// must not be given the same id.
constexpr std::int32_t kOffsetBufferId = 15;
constexpr float kDefaultPedestal = 100.0f;

std::string Printed(const char* format, double value) {
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Holds references to the caller's arguments, so it must not outlive the call that made it. Width
// and height stay 0 until Prepare knows that there is work to do; bias and dark stay null when
// their mode is off.
struct CalibrationRun {
  CalibrationRun(const RunFramesPort& r, RunStatusPort& p, const CalibrationSettings& s,
                 ImgFrame& f)
      : frames(r), status(p), settings(s), first(f) {}
  const RunFramesPort& frames;
  RunStatusPort& status;
  const CalibrationSettings& settings;
  ImgFrame& first;
  int width = 0, height = 0;
  float scale = 1.0f, pedestal = 0.0f;
  std::unique_ptr<FitsPixelReader> bias, dark;
  double darkScale = 1.0;
  FlatTable flats;

  void Log(std::string text) const { SendProgressLog(status, std::move(text)); }
  // Passes bias and dark as raw pointers, null when not loaded, so LoadBias and LoadDark have to
  // run first and the run has to keep owning the readers.
  FlatPreparation Preparation() const {
    return {first.engine(),         bias.get(),         dark.get(), settings.subtractBiasFromDark,
            settings.calibrateFlat, settings.scaleDark, width,      height};
  }
};

// Normalisation and hot pixel repair do not count here: a run with only those set skips this step.
bool NothingToDo(const CalibrationSettings& s) {
  return s.biasMode == 0 && s.darkMode == 0 && s.flatMode == 0 && !s.pseudoFlat &&
         !s.applyScaling && !s.addPedestal;
}

std::unique_ptr<FitsPixelReader> OpenMaster(std::string_view path) {
  auto reader = std::make_unique<FitsPixelReader>();
  if (!reader->Open(path)) return nullptr;
  return reader;
}

// Only mode 1 loads a file. Every other mode succeeds and leaves bias null, which later code reads
// as no bias.
bool LoadBias(CalibrationRun& run) {
  if (run.settings.biasMode != 1) return true;
  run.bias = OpenMaster(run.settings.biasPath);
  if (!run.bias || run.bias->width() != run.width || run.bias->height() != run.height) {
    run.bias.reset();
    run.status.ShowInfo("Unable to load bias frame; please verify calibration settings");
    return false;
  }
  run.Log("Bias=[" + run.settings.biasPath + "]");
  return true;
}

// Mode 1 takes darkPath as a file; mode 2 takes it as a folder, from which SelectMasterDark picks
// a path by the first frame's exposure, temperature and size. Other modes succeed without a dark.
bool LoadDark(CalibrationRun& run) {
  const CalibrationSettings& s = run.settings;
  std::string path;
  if (s.darkMode == 1) {
    path = s.darkPath;
  } else if (s.darkMode == 2) {
    if (!SelectMasterDark(s.darkPath, path, run.first.exposure(), run.first.temperature(),
                          run.width, run.height)) {
      run.Log(
          "Unable to find suitable dark frame in specified directory; please verify "
          "calibration settings");
      return false;
    }
  } else {
    return true;
  }
  run.Log("Dark=[" + path + "]");
  run.dark = OpenMaster(path);
  if (!run.dark) {
    run.Log("Unable to load dark frame; please verify calibration settings");
    return false;
  }
  if (run.dark->width() != run.width || run.dark->height() != run.height) {
    run.dark.reset();
    run.Log("Error: Dark frame does not match light frame dimensions");
    return false;
  }
  const double exposure = run.dark->exposure();
  // A light exposure of 300 with a dark of 100 gives 3.0. A dark without a positive exposure keeps
  // 1.0, which avoids a division by zero.
  run.darkScale = s.scaleDark && exposure > 0.0 ? run.first.exposure() / exposure : 1.0;
  return true;
}

// Rows from to to of the offset image.
void OffsetRows(const CalibrationRun& run, int from, int to, std::span<std::uint16_t> offset) {
  const std::size_t w = static_cast<std::size_t>(run.width);
  // Rows of a master that is not loaded stay zero, so the formula below needs no separate case for
  // a missing bias.
  std::vector<double> bias(w, 0.0), dark(w, 0.0);
  const bool minusBias = run.settings.subtractBiasFromDark;
  for (int y = from; y < to; ++y) {
    if (run.bias) run.bias->MapRow(y, bias);
    if (run.dark) run.dark->MapRow(y, dark);
    for (std::size_t x = 0; x < w; ++x) {
      double v = bias[x];
      // The bias is not scaled with the dark. With dark 500, bias 300 and scale 2, subtracting
      // gives (500 - 300) * 2 + 300 = 700; a dark that is already free of bias is taken as it is:
      // 500 * 2 + 300 = 1300.
      if (run.dark) v = (minusBias ? dark[x] - bias[x] : dark[x]) * run.darkScale + bias[x];
      // Adding 0.5 before the truncating cast rounds to nearest, and the clamp keeps the cast
      // within 16 bits when dark minus bias is negative or the scaled dark is large.
      offset[y * w + x] = static_cast<std::uint16_t>(std::clamp(v + 0.5, 0.0, 65535.0));
    }
  }
}

// Bias plus scaled dark, rounded, on the set's processor threads; returns its sampled
// background.
double BuildOffsetImage(CalibrationRun& run) {
  constexpr int kRowsPerTask = 64;
  std::vector<std::uint16_t> offset(static_cast<std::size_t>(run.width) *
                                    static_cast<std::size_t>(run.height));
  // Rounded up so that the last rows get a task: a height of 130 gives 3 tasks, the third with
  // rows 128 and 129 only.
  const int tasks = (run.height + kRowsPerTask - 1) / kRowsPerTask;
  const ComputeDevice& device = *run.first.device();
  // Tasks write separate rows of offset and need no lock. They hold it by reference and it is read
  // right afterwards, so Run has to return only when all tasks are done.
  device.Workers()->Run(
      tasks,
      [&](int k) {
        OffsetRows(run, k * kRowsPerTask, std::min(run.height, (k + 1) * kRowsPerTask), offset);
      },
      device.CpuThreadCount());
  run.first.engine().SetBuffer(kOffsetBufferId, offset);
  return EstimateBackgroundMedian(PixelFrame{offset, run.width, run.height});
}

// Keeps dark pixels from being cut off at 0 when the offset comes close to the sky level. With
// subtracted 300 and reference 350, 400 > 350 sets the default pedestal, even if none was asked
// for; with reference 500 it stays as it was. A pedestal of 1 or more is never replaced.
void ChoosePedestal(CalibrationRun& run, double reference, double subtracted) {
  if (subtracted + 100.0 > reference && run.pedestal < 1.0f) {
    run.pedestal = kDefaultPedestal;
    run.Log(Printed("Pedestal not defined; setting pedestal=[%.0f] ADU", run.pedestal));
  } else {
    run.Log(Printed("Pedestal (offset)=[%.0f] ADU", run.pedestal));
  }
}

// Used both to load the flats and to look them up, so the keys agree. Frames without a header
// share the key "---" and thus one flat in mode 2.
std::string FilterOf(const ImgFrame& frame) {
  std::string keyword, value = "---";
  if (frame.header())
    frame.header()->GetFilterName(ImgFrameLoadOptions{}.filterKeywords, keyword, value);
  return value;
}

bool LoadFlats(CalibrationRun& run) {
  const CalibrationSettings& s = run.settings;
  if (s.flatMode == 1) {
    // Set by LoadSingleFlat to tell a flat of the wrong size from one that cannot be read; it only
    // adds a log line, as both fail.
    bool sizeDiffers = false;
    if (!LoadSingleFlat(s.flatPath, run.flats, run.Preparation(), sizeDiffers)) {
      if (sizeDiffers) run.Log("Error: Flat frame does not match light frame dimensions");
      run.status.ShowInfo("Unable to load flat frame; please verify calibration settings");
      return false;
    }
  } else if (s.flatMode == 2) {
    for (const auto& frame : run.frames.RunFrames()) {
      const std::string filter = FilterOf(*frame);
      // Each filter is loaded once: ten frames in two filters prepare two flats.
      if (FindPreparedFlat(run.flats, filter)) continue;
      if (!LoadFlatForFilter(s.flatPath, run.flats, filter, run.Preparation())) {
        run.Log("Error: Unable to find a flat frame having filter=[" + filter + "]");
        run.status.ShowInfo(
            "Unable to find matching flat frames in specified directory; please verify "
            "calibration settings");
        return false;
      }
    }
  }
  for (const auto& [filter, flat] : run.flats)
    run.Log(s.flatMode == 2 ? "Flat=[" + filter + "]->[" + flat.path + "]"
                            : "Flat=[" + flat.path + "]");
  return true;
}

// Window, passes, order statistic and target level; no passes without the pseudo flat.
FrameCalibration PseudoFlatParameters(CalibrationRun& run) {
  PseudoFlatSettings p;
  // The result can be ignored: on a failure p is left untouched and keeps its defaults.
  LoadPseudoFlatSettings(p);
  FrameCalibration c;
  c.window = p.windowWidth;
  c.percent = p.orderStatistic;
  c.passes = run.settings.pseudoFlat ? p.passes : 0;
  // Returns before the median stack is asked for, which only the target level needs.
  if (c.passes <= 0) return c;
  const PixelFrame stack{run.first.GetMedianStack(), run.width, run.height};
  const double median = SampleBackgroundQuantiles(stack, 0.5).atFraction;
  // The median is scaled because the calibrated pixels are too: scale 2 and median 800.3 give
  // 1600.6, rounded to 1601.
  c.targetLevel =
      p.keepBackgroundLevel ? static_cast<int>(run.scale * median + 0.5) : p.newBackgroundLevel;
  return c;
}

// Takes c by value as a template: the pseudo flat fields stay the same for all frames, while index
// and flat are set anew for each one. An abort leaves the loop and returns true, with the frames
// done so far already calibrated.
bool CalibrateFrames(CalibrationRun& run, FrameCalibration c) {
  const RunStatusPort& status = run.status;
  const auto& frames = run.frames.RunFrames();
  run.Log("Calibrating images...");
  const int count = static_cast<int>(frames.size());
  status.SetProgressRange(0, count);
  c.scale = run.scale;
  c.pedestal = run.pedestal;
  for (int i = 0; i < count && !status.IsAbortRequested(); ++i) {
    ImgFrame& frame = *frames[i];
    c.frameIndex = i;
    // Reset for each frame, or one without a flat would inherit the buffer and level of the frame
    // before it.
    c.flatBufferId = kNoFlatBuffer;
    c.flatLevel = 1.0;
    const PreparedFlat* flat = nullptr;
    if (run.settings.flatMode == 1 && !run.flats.empty()) flat = &run.flats.begin()->second;
    if (run.settings.flatMode == 2) flat = FindPreparedFlat(run.flats, FilterOf(frame));
    if (flat) {
      c.flatBufferId = flat->bufferId;
      c.flatLevel = flat->meanLevel;
    }
    // The first frame's object does the work for every frame; frameIndex says which one is meant.
    if (!run.first.CalibrateFrame(c)) {
      run.Log("Error: Unable to calibrate frame " + std::to_string(i + 1));
      return false;
    }
    // Marked only after the frame's own calibration succeeded, so frames not reached by an abort
    // are not marked here.
    frame.calstatWanted = true;
    frame.biasApplied = run.bias != nullptr;
    frame.darkApplied = run.dark != nullptr;
    frame.flatApplied = c.flatBufferId != kNoFlatBuffer;
    status.SetProgressStatus("Applying Image Calibration", i, count);
    status.SetProgressPos(i);
  }
  return true;
}

// Cuts trim pixels off every edge; frame k moves to slice k of the smaller size.
void TrimEdges(CalibrationRun& run, int trim) {
  const RunStatusPort& status = run.status;
  const auto& frames = run.frames.RunFrames();
  ComputeDevice& device = *run.first.device();
  const int w = run.width - 2 * trim, h = run.height - 2 * trim;
  // Leaves everything as it is when the trim would use up the whole frame.
  if (trim <= 0 || w <= 0 || h <= 0) return;
  std::span<std::uint16_t> all = device.Frames();
  const std::uint64_t oldPlane = static_cast<std::uint64_t>(run.width) * run.height;
  // A 100 x 80 frame trimmed by 5 becomes 90 x 70, so planes shrink from 8000 to 6300 values and
  // frame 1 moves from offset 8000 to 6300.
  const std::uint64_t newPlane = static_cast<std::uint64_t>(w) * h;
  const int count = static_cast<int>(frames.size());
  // Frames and rows must go in ascending order. The target of a row lies before its source and
  // ends before the next source row begins, so moving within one buffer overwrites no pixels still
  // to be read.
  for (int k = 0; k < count && !status.IsAbortRequested(); ++k) {
    for (int y = 0; y < h; ++y) {
      const std::uint16_t* from =
          all.data() + k * oldPlane + static_cast<std::uint64_t>(y + trim) * run.width + trim;
      std::uint16_t* to = all.data() + k * newPlane + static_cast<std::uint64_t>(y) * w;
      std::copy(from, from + w, to);
    }
    ImgFrame& frame = *frames[k];
    // The header sizes have to follow the new slice, or the frame would be described with its old
    // dimensions.
    if (FitsFile* header = frame.header()) {
      header->SetCard(FitsValue::Integer(w), "NAXIS1", {}, false, -1);
      header->SetCard(FitsValue::Integer(h), "NAXIS2", {}, false, -1);
    }
    frame.SetPixelSlice(all.subspan(k * newPlane, newPlane), w, h);
    status.SetProgressStatus("Trimming edges (pseudo flat)", k, count);
  }
  // After an abort the frames left keep their size; nothing is saved then.
  if (!status.IsAbortRequested()) device.SetFrameSize(w, h);
}

bool PrepareMasters(CalibrationRun& run) {
  ImgFrame& first = run.first;
  // A positive cached value is reused; 0 or less means it has to be sampled.
  if (first.cachedBackground <= 0.0)
    first.cachedBackground =
        EstimateBackgroundMedian(PixelFrame{first.pixels(), run.width, run.height});
  const double reference = first.cachedBackground;
  // Both masters come before the offset image, which is built from them, and before LoadFlats,
  // which passes them on to the flat preparation.
  if (!LoadBias(run) || !LoadDark(run)) return false;
  const double subtracted = BuildOffsetImage(run);
  run.Log(Printed("Bkgnd_Reference=[%.0f]", reference));
  run.Log(Printed(" Bkgnd_Subtract=[%.0f]", subtracted));
  ChoosePedestal(run, reference, subtracted);
  return LoadFlats(run);
}

enum class Preparation { kNothingToDo, kFailed, kReady };

Preparation Prepare(const RunFramesPort& frames, RunStatusPort& status,
                    const CalibrationSettings& settings, std::optional<CalibrationRun>& run) {
  SendProgressLog(status, "Begin calibration...");
  ImgFrame* first = frames.FirstFrame();
  if (!first || !first->device()) return Preparation::kFailed;
  // Built in place because a struct with reference members cannot be assigned. The optional stays
  // empty when there is no first frame or device.
  run.emplace(frames, status, settings, *first);
  // Switched-off settings become the neutral values 1 and 0, so later code applies them without
  // asking.
  run->scale = settings.applyScaling ? static_cast<float>(settings.scalingFactor) : 1.0f;
  run->pedestal = settings.addPedestal ? static_cast<float>(settings.pedestal) : 0.0f;
  if (NothingToDo(settings)) {
    status.SetStatusText("Calibration: skipping dark and flat frames");
    return Preparation::kNothingToDo;
  }
  run->width = first->width();
  run->height = first->height();
  return PrepareMasters(*run) ? Preparation::kReady : Preparation::kFailed;
}

// Returns a copy that survives the engine's release, or an empty vector when the buffer does not
// exist.
std::vector<std::uint16_t> EngineCopy(ComputeEngine& engine, std::int32_t id) {
  const ComputeBuffer* buffer = engine.GetBuffer(id, false);
  if (!buffer) return {};
  const std::span<const std::uint16_t> pixels = buffer->Pixels();
  return {pixels.begin(), pixels.end()};
}

}  // namespace

bool PerformCalibration(const RunFramesPort& frames, RunStatusPort& status,
                        const CalibrationSettings& settings) {
  if (status.IsAbortRequested()) return true;
  std::optional<CalibrationRun> run;
  if (const Preparation p = Prepare(frames, status, settings, run); p != Preparation::kReady)
    return p == Preparation::kNothingToDo;
  // The target level is worked out here, before CalibrateFrames changes the pixels.
  const FrameCalibration parameters = PseudoFlatParameters(*run);
  if (!CalibrateFrames(*run, parameters)) return false;
  // Half a window goes from each edge: a window of 31 trims 15 pixels per side, 30 from width and
  // height.
  if (parameters.passes > 0) TrimEdges(*run, parameters.window / 2);
  run->Log("Saving result...");
  return true;
}

bool PrepareCalibrationStream(const RunFramesPort& frames, RunStatusPort& status,
                              const CalibrationSettings& settings, CalibrationStream& stream) {
  if (status.IsAbortRequested()) return true;
  std::optional<CalibrationRun> run;
  if (const Preparation p = Prepare(frames, status, settings, run); p != Preparation::kReady)
    return p == Preparation::kNothingToDo;
  ComputeEngine& engine = run->first.engine();
  // Set only once all masters are ready; CalibrateStreamedFrame does nothing while it is false.
  stream.calibrate = true;
  stream.biasApplied = run->bias != nullptr;
  stream.darkApplied = run->dark != nullptr;
  stream.flatMode = settings.flatMode;
  stream.scale = run->scale;
  stream.pedestal = run->pedestal;
  stream.offset = EngineCopy(engine, kOffsetBufferId);
  for (const auto& [filter, flat] : run->flats)
    stream.flats[filter] = {EngineCopy(engine, flat.bufferId), flat.meanLevel};
  // Has to come after the copies above, which read the engine's buffers.
  engine.Release();
  run->Log("Calibrating images...");
  run->Log("Saving result...");
  return true;
}

void CalibrateStreamedFrame(const CalibrationStream& stream, ImgFrame& frame) {
  if (!stream.calibrate) return;
  const StreamedFlat* flat = nullptr;
  if (stream.flatMode == 1 && !stream.flats.empty()) flat = &stream.flats.begin()->second;
  // The same choice as in CalibrateFrames, but from the stream's copies. A filter missing from the
  // table leaves flat null, and the frame then uses level 1 and no flat pixels.
  if (stream.flatMode == 2) {
    const auto found = stream.flats.find(FilterOf(frame));
    if (found != stream.flats.end()) flat = &found->second;
  }
  const CalibrationScales k{1.0f, static_cast<float>(flat ? flat->level : 1.0), stream.scale,
                            stream.pedestal};
  const std::span<std::uint16_t> pixels = frame.pixels();
  const auto width = static_cast<std::size_t>(frame.width());
  // Goes row by row, reading and writing the same pixels, and stops at the shorter of frame and
  // offset image, so only whole rows present in both are changed.
  for (std::size_t at = 0; at + width <= pixels.size() && at + width <= stream.offset.size();
       at += width)
    CalibratePixels(pixels.data() + at, stream.offset.data() + at,
                    flat ? flat->pixels.data() + at : nullptr, pixels.data() + at, frame.width(),
                    k);
  frame.calstatWanted = true;
  frame.biasApplied = stream.biasApplied;
  frame.darkApplied = stream.darkApplied;
  frame.flatApplied = flat != nullptr;
}
