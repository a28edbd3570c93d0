/*
 * Combines the plate-solved images of a run into one output per filter, or a single output in mode
 * 1. Drizzle settles settings and folder, picks a reference among the solved frames, clears old
 * outputs and builds the reference's sky grid. DrizzleGroups then builds the coordinate grids once
 * and calls WriteGroup for each filter. The first frame doubles as the workspace: its header,
 * grids and device slots serve all the groups, so groups are written one at a time. Success needs
 * both written files and a framesProcessed count equal to the number of frames.
 */
#include "improc/drizzle_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>

#include "compute/compute_buffer.h"
#include "foundation/paths.h"
#include "foundation/run_status_port.h"
#include "imagemodel/img_dir_settings.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_grids.h"
#include "imagemodel/img_frame_time.h"
#include "imagemodel/img_frame_writer.h"
#include "imagemodel/run_frames_port.h"
#include "improc/drizzle_output_wcs.h"
#include "improc/drizzle_request.h"
#include "improc/drizzle_settings.h"
#include "improc/progress_log.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kOutputSuffix = "_z";
constexpr const char* kOutputPrefix = "z_";
// DrizzleOutputName builds names from this start and extension, and RemoveDrizzleOutputs
// recognises them by the same two.
constexpr const char* kOutputStart = "out_";
constexpr const char* kOutputExtension = ".fit";
constexpr std::int32_t kGridThreads = 4;
constexpr int kFailureKind = kEngineLogKind | kLogBitFailure;

template <typename... Args>
std::string Printed(const char* format, Args... args) {
  // Longer text is cut at 511 characters. The arguments go straight to snprintf, so strings must
  // be passed as C strings; messages with paths are concatenated instead.
  char line[512];
  std::snprintf(line, sizeof line, format, args...);
  return line;
}

struct DrizzleJob {
  const RunFramesPort& frames;
  const RunStatusPort& status;
  // Not const: DrizzleGroups reports framesProcessed back through it.
  DrizzleRunRequest& request;
  DrizzleSettings settings;
  std::string folder;
  std::int32_t reference = 0;
};

void Log(const DrizzleJob& job, const std::string& text, int kind = kEngineLogKind) {
  SendProgressLog(job.status, "Drizzle: " + text, kind);
}

void ApplyRequests(DrizzleJob& job, const DrizzleCallerRequest* caller) {
  const DrizzleRunRequest& r = job.request;
  DrizzleSettings& s = job.settings;
  if (r.commandLine) {
    job.folder = r.outputFolder;
    s.dropFactor = r.dropFactor;
    s.reference = r.reference, s.method = r.method, s.mode = r.mode, s.scale = r.scale;
  }
  // The caller comes last and so wins over the command line. It has no drop factor, so that stays
  // as the command line or the settings file left it.
  if (!caller) return;
  s.reference = caller->reference, s.method = caller->method, s.mode = caller->mode;
  s.scale = caller->scale;
  if (caller->overrideOutputFolder) job.folder = caller->outputFolder;
}

std::vector<std::int32_t> SolvedFrames(const RunFramesPort& runFrames) {
  const auto& frames = runFrames.RunFrames();
  std::vector<std::int32_t> solved;
  // Indices into RunFrames in ascending order, which DrizzleReferenceIndex relies on for first,
  // middle and last.
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i]->plateSolutionValid()) solved.push_back(static_cast<std::int32_t>(i));
  return solved;
}

std::vector<std::string> RunImagePaths(const RunFramesPort& frames) {
  std::vector<std::string> paths;
  for (const auto& frame : frames.RunFrames()) paths.push_back(frame->path());
  return paths;
}

// The earlier outputs go only once the run knows it will write new ones.
bool PrepareOutputFolder(const DrizzleJob& job) {
  for (const std::string& path : RemoveDrizzleOutputs(job.folder, RunImagePaths(job.frames)))
    Log(job, "Removed '" + path + "'");
  std::error_code error;
  fs::create_directories(job.folder, error);
  // The folder's existence decides, not the result of create_directories, which also returns false
  // for a folder that was already there.
  if (fs::is_directory(job.folder, error)) return true;
  Log(job, "Unable to create output folder '" + job.folder + "'", kFailureKind);
  return false;
}

void SetGroupCards(FitsFile& header, const std::string& group, double exposure, double time) {
  header.SetCard(FitsValue::String(group), "FILTER", {}, true, -1);
  header.SetCard(FitsValue::String(group), "FILTERS", {}, false, -1);
  for (const char* keyword : {"EXPTIME", "EXPOSURE"})
    header.SetCard(FitsValue::Real(exposure), keyword, {}, true, -1);
  // DATE-OBS below carries date and time together; a TIME-OBS left from the first frame could
  // contradict it.
  header.RemoveCard("TIME-OBS");
  header.SetCard(FitsValue::String(FormatUtcDateTime(time)), "DATE-OBS", {}, true, -1);
}

// One output of the frames whose filter is group (all of them in mode 1).
bool WriteGroup(const DrizzleJob& job, const std::string& group, DrizzleRequest op,
                std::span<const std::string> filters, ComputeBuffer& output) {
  // op is a copy, so the use span set below, which points at a local vector, does not outlive this
  // call in the caller's request.
  const auto& frames = job.frames.RunFrames();
  const bool all = job.settings.mode == 1;
  std::vector<std::int32_t> use(frames.size(), 0);
  double exposure = 0.0, time = 0.0;
  for (std::size_t k = 0; k < frames.size(); ++k) {
    if (!all && filters[k] != group) continue;
    use[k] = 1;
    exposure += frames[k]->exposure();
    // 0 stands for not set yet, so the time is that of the group's first frame in run order, not
    // the earliest one. Exposures add up: 300, 300 and 600 s give 1200.
    if (time == 0.0) time = frames[k]->obsTime();
  }
  op.use = use;
  // The buffer is shared by the groups; without this the previous filter's pixels would still be
  // in it.
  output.Clear();
  ImgFrame& first = *frames.front();
  const std::string path = job.folder + "/" + DrizzleOutputName(job.settings.mode, group);
  // The group name comes from an image header and becomes part of a file name, so it is checked
  // before the device does any work.
  if (!IsPlainFileName(group) || !first.header() || !first.DrizzleOnDevice(op)) {
    Log(job, "Unable to combine the images of filter [" + group + "]", kFailureKind);
    return false;
  }
  SetGroupCards(*first.header(), group, exposure, time);
  const auto write = job.frames.ActiveWriteOptions();
  if (!WriteFitsFile(first, path, output.Pixels(), output.Width(), output.Height(), false, nullptr,
                     write)) {
    Log(job, "Failed to save '" + path + "'", kFailureKind);
    return false;
  }
  first.savingEnabled = false;
  return true;
}

bool DrizzleGroups(DrizzleJob& job) {
  const auto& frames = job.frames.RunFrames();
  const std::int32_t scale = job.settings.scale;
  ImgFrame& first = *frames.front();
  const ImgFrame& reference = *frames[job.reference];
  // Sized from the first frame: 6000 x 4000 at scale 2 becomes 12000 x 8000, four times the
  // pixels.
  ComputeBuffer output(scale * first.width(), scale * first.height(),
                       std::span<const std::uint16_t>());
  std::vector<std::string> filters;
  // A set, so each filter name gives one output and the groups are written in sorted order.
  std::set<std::string> groups;
  std::vector<std::int32_t> flip;
  std::vector<const ImgFrame*> views;
  // flip, filters and views are filled in step with the run's frames, so the same index means the
  // same frame in all of them.
  for (auto& frame : frames) {
    frame->gridScale = scale;
    frame->savingEnabled = false;
    flip.push_back(frame->IsRotatedOver90(reference) ? 1 : 0);
    filters.push_back(DrizzleFilterName(*frame));
    groups.insert(filters.back());
    views.push_back(frame.get());
  }
  const auto count = static_cast<std::int32_t>(frames.size());
  // Done once, ahead of the groups. The first frame can itself be the reference, and a second call
  // would then scale its cards again.
  if (first.header() && reference.header())
    SetDrizzleOutputWcs(*first.header(), *reference.header(), scale);
  first.AllocFrameSlots(count);
  Log(job, "Generating coordinate buffer...");
  BuildDrizzleGrids(reference, first, views, kGridThreads);
  Log(job, Printed("Processing images [%i]...please wait...", count));
  job.status.SetProgressStatus("Drizzle image", 0, count);
  // Returns true, but framesProcessed is still 0, which makes Drizzle report the run as aborted.
  if (job.status.IsAbortRequested()) return true;
  const GridSize size = first.coordinateGridSize();
  DrizzleRequest op;
  op.output = &output;
  op.width = first.width(), op.height = first.height(), op.scale = scale;
  op.method = job.settings.method, op.drop = static_cast<float>(job.settings.dropFactor);
  // The request refers to the grids held by the first frame, so they are cleared only after the
  // last group.
  op.gridsX = first.grids.drizzleGridX, op.gridsY = first.grids.drizzleGridY;
  op.gridWidth = size.columns, op.gridHeight = size.rows, op.gridStep = first.gridStep;
  op.flip = flip;
  bool written = true;
  for (const std::string& group : groups) {
    // WriteGroup stands on the left of && so that later groups are still written after one has
    // failed.
    written = WriteGroup(job, group, op, filters, output) && written;
    // Mode 1 has put all frames into this one output. Its FILTER card carries the name that sorts
    // first.
    if (job.settings.mode == 1) break;
  }
  job.request.framesProcessed = count;
  first.grids.drizzleGridX.clear();
  first.grids.drizzleGridY.clear();
  return written;
}

}  // namespace

std::int32_t DrizzleReferenceIndex(std::span<const std::int32_t> solved, std::int32_t reference) {
  if (solved.empty()) return -1;
  if (reference == 1) return solved.front();
  if (reference == 3) return solved.back();
  // Any other value, 0 and 2 included, takes the middle: for solved frames 0, 2, 5 and 7 that is
  // index 2, frame 5, while 1 gives frame 0 and 3 gives frame 7.
  return solved[solved.size() / 2];
}

std::string DrizzleFilterName(const ImgFrame& frame) {
  std::string keyword, value;
  // Frames with no header, no filter card or an empty one share the name C and so end up together
  // in out_C.fit.
  if (!frame.header() ||
      !frame.header()->GetFilterName(ImgFrameLoadOptions{}.filterKeywords, keyword, value) ||
      value.empty())
    return "C";
  return value;
}

std::string DrizzleOutputName(std::int32_t mode, std::string_view group) {
  if (mode == 1) return std::string(kOutputStart) + "all" + kOutputExtension;
  return std::string(kOutputStart) + std::string(group) + kOutputExtension;
}

std::vector<std::string> RemoveDrizzleOutputs(std::string_view folder,
                                              std::span<const std::string> keep) {
  std::vector<std::string> removed;
  std::error_code error;
  // A folder that does not exist sets error, so the loop is skipped and the list stays empty.
  for (fs::directory_iterator it(fs::path(folder), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Separate from error, which steers the loop: a problem with one entry must not end the scan.
    std::error_code statusError;
    // The 4 is the length of the extension, so something must stand between start and end:
    // out_.fit has 8 characters and stays, out_L.fit has 9 and qualifies. Symbolic links are left
    // alone.
    if (!name.starts_with(kOutputStart) || !name.ends_with(kOutputExtension) ||
        name.size() <= std::string_view(kOutputStart).size() + 4 ||
        !fs::is_regular_file(fs::symlink_status(it->path(), statusError)))
      continue;
    // An input of the run may itself be named like an output; it is recognised by file identity,
    // not by its path text.
    const bool kept = std::any_of(keep.begin(), keep.end(), [&](const std::string& path) {
      std::error_code sameError;
      return fs::equivalent(it->path(), path, sameError);
    });
    std::error_code removeError;
    if (!kept && fs::remove(it->path(), removeError)) removed.push_back(it->path().string());
  }
  // Directory order is unspecified; sorting makes the log lines repeatable.
  std::sort(removed.begin(), removed.end());
  return removed;
}

bool Drizzle(const RunFramesPort& runFrames, const RunStatusPort& status,
             DrizzleRunRequest& request, const DrizzleCallerRequest* caller) {
  const auto& frames = runFrames.RunFrames();
  if (frames.empty()) return false;
  DrizzleJob job{runFrames, status, request, {}, {}, 0};
  LoadDrizzleSettings(job.settings);
  ApplyRequests(job, caller);
  if (job.folder.empty())
    job.folder = MakeOutputFolderPath(GetDirectoryPart(frames.front()->path()), kOutputSuffix);
  const auto started = std::chrono::steady_clock::now();
  // This check and the one for solved frames come before PrepareOutputFolder, so a refused run
  // leaves the earlier outputs in place.
  if (job.settings.scale < 1 || job.settings.scale > 2) {
    Log(job, "Scale must be 1 or 2.", kFailureKind);
    return false;
  }
  const std::vector<std::int32_t> solved = SolvedFrames(runFrames);
  if (solved.empty()) {
    Log(job, "None of the images have a plate solution.", kFailureKind);
    return false;
  }
  job.reference = DrizzleReferenceIndex(solved, job.settings.reference);
  for (const auto& frame : frames) {
    frame->outputFolder = job.folder;
    frame->outputPrefix = kOutputPrefix;
  }
  const auto total = static_cast<std::int32_t>(frames.size());
  const auto count = static_cast<std::int32_t>(solved.size());
  // A partly solved run goes on with a warning; only a run with no solved frame at all is refused.
  Log(job, count < total ? Printed("%i/%i images have plate solution [Warning]", count, total)
                         : std::string("All images plate solved [OK]"));
  Log(job, Printed("Scale=[%i]", job.settings.scale));
  Log(job, Printed("Method=[%i]", job.settings.method));
  Log(job, Printed("Mode=[%i]", job.settings.mode));
  status.SetProgressStatus("Drizzle images", 0, 1);
  if (!PrepareOutputFolder(job)) return false;
  ImgFrame& reference = *frames[job.reference];
  // The scale is set before the sky grid is built, and DrizzleGroups later gives the same value to
  // all frames.
  reference.gridScale = job.settings.scale;
  reference.BuildSkyCoordinateGrid();
  // Cleared so that a count from an earlier run cannot make an aborted one look complete.
  request.framesProcessed = 0;
  const bool written = DrizzleGroups(job);
  const std::chrono::duration<double, std::milli> elapsed =
      std::chrono::steady_clock::now() - started;
  Log(job, Printed("[%s] Elapsed=[%8.3f] ms", "End stopwatch", elapsed.count()));
  const bool complete = written && request.framesProcessed == total;
  Log(job, complete ? "All OK" : "Processing aborted.");
  // The sky grids are no longer needed once the groups are done, so they are emptied whether or
  // not the run succeeded.
  reference.grids.skyGridRA.clear();
  reference.grids.skyGridDec.clear();
  return complete;
}
