/*
 * Connects the search to the loaded run: it views the device's pixel buffer as a SohoFrames, runs
 * the stages on it in place and appends the resulting tracks to a text file. For a command-line
 * run CheckSohoCommandLine comes first, since it sets the limits, paths and commandLine flag that
 * the other two functions read. Interactive runs add the restore of the raw pixels, status texts
 * and an update of the device buffer.
 */
#include "comets/soho_search_run.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "comets/soho_track_stages.h"
#include "compute/compute_device.h"
#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"

namespace {

std::optional<SohoFrames> FramesOf(const RunFramesPort& loaded) {
  const auto& frames = loaded.RunFrames();
  ComputeDevice* device = loaded.RunDevice();
  // The first frame gives the size for the whole set, so it must exist. Later entries may be null
  // and get the time 0.0, which keeps times one per frame.
  if (frames.empty() || !frames.front() || !device) return std::nullopt;
  SohoFrames out;
  out.size = {frames.front()->width(), frames.front()->height()};
  out.count = frames.size();
  const std::span<std::uint16_t> all = device->Frames();
  // first() below requires that many elements, so a shorter buffer is turned down here.
  if (all.size() < out.count * out.size.Pixels()) return std::nullopt;
  out.pixels = all.first(out.count * out.size.Pixels());
  for (const auto& f : frames) out.times.push_back(f ? f->obsTime() : 0.0);
  return out;
}

}  // namespace

std::optional<std::string> AppendSohoResults(const RunFramesPort& loaded, const SohoSearch& search,
                                             const std::vector<SohoTrack>& tracks) {
  if (tracks.empty()) return std::nullopt;
  std::vector<std::string> names;
  // A null frame gets an empty name, so that names[f] still belongs to frame f.
  for (const auto& f : loaded.RunFrames()) names.push_back(f ? GetFileNamePart(f->path()) : "");
  std::string lines;
  const std::string dataset = GetFileNamePart(search.datasetFolder);
  for (std::size_t i = 0; i < tracks.size() && i < static_cast<std::size_t>(search.maxTracks); ++i)
    lines += SohoTrackLine(tracks[i], dataset, names);
  if (AppendWholeText(search.outputPath, lines)) return std::nullopt;
  std::error_code error;
  std::string reason = std::filesystem::is_directory(search.outputPath, error)
                           ? ": it is a folder"
                           : ReasonSuffix(search.outputPath);
  if (reason.empty()) reason = ": the write failed";
  return CouldNotWriteText(search.outputPath) + reason;
}

std::vector<SohoTrack> RunSohoSearch(const RunFramesPort& loaded, SohoSearch& search) {
  std::optional<SohoFrames> frames = FramesOf(loaded);
  if (!frames) return {};
  // FramesOf returns frames only when the device is not null, so this needs no test of its own.
  ComputeDevice& device = *loaded.RunDevice();
  const auto status = [&](std::string_view text) {
    if (search.status && !search.commandLine) search.status(text);
  };
  // Stage 0 ends here, yet the restore may have rewritten the pixels, so the device buffer is
  // updated on this path too.
  if (!search.commandLine && !search.RestoreRawFrames(*frames)) {
    device.UpdateDeviceBuffer();
    status("Ready.");
    return {};
  }
  status("Initializing...");
  const SohoDetections detections = search.RunImageStages(*frames);
  std::vector<SohoTrack> tracks;
  if (search.commandLine || search.stopStage == kSohoTrackOutput) {
    status("Creating tracks...");
    tracks = SohoRunTrackStages(search, detections, *frames);
  }
  status("Clean up...");
  if (!search.commandLine) {
    device.UpdateDeviceBuffer();
    status("Ready.");
  }
  return tracks;
}

std::optional<SohoCommandLineFailure> CheckSohoCommandLine(const std::vector<std::string>& args,
                                                           SohoSearch& search) {
  constexpr std::size_t kArguments = 7;
  // Checked first, as the reads up to args[6] depend on it. Settings are stored only after the
  // last check, so a refused command line leaves search unchanged.
  if (args.size() != kArguments)
    return SohoCommandLineFailure{PrintfText("Error: Expected [%i] arguments; [%i] were supplied.",
                                             7, static_cast<int>(args.size())),
                                  "HandleCmdLine_SOHO"};
  // Text that is not a number comes back as 0, which the limits below reject.
  const double minSpeed = std::atof(args[2].c_str()), maxSpeed = std::atof(args[3].c_str());
  const int tracks = std::atoi(args[4].c_str());
  if (minSpeed < 0.1)
    return SohoCommandLineFailure{"Min speed must be 0.1 px/hour or greater", "Error"};
  if (maxSpeed < 0.1)
    return SohoCommandLineFailure{"Max speed must be 0.1 px/hour or greater", "Error"};
  if (tracks < 1) return SohoCommandLineFailure{"Max tracks must be at least 1", "Error"};
  search.maxTracks = tracks;
  // Pixels per hour become seconds per pixel, so the lower speed gives the larger number: 25 gives
  // 144 and 100 gives 36.
  search.slowSecondsPerPixel = 3600.0 / minSpeed;
  search.fastSecondsPerPixel = 3600.0 / maxSpeed;
  search.datasetFolder = args[5];
  search.outputPath = args[6];
  search.commandLine = true;
  return std::nullopt;
}
