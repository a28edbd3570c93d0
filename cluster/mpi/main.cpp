// varnu_mpi: the synthetic tracker's search of one image folder split by motion shares over the
// ranks of an MPI job. Every rank reads the frames from the (shared) folder and searches its
// share of the motions with the data folder's settings (VARNU_DATA_DIR), as an automatic run of
// the folder would; rank 0 gathers the detections, builds, orders, reduces, classes and prunes
// the tracks as that run does, and writes track_list_all.trk and tracks_ascii_all.csv into the
// output folder.
//
//   mpirun -np N varnu_mpi <image folder> <output folder> [threads per rank]
//
// The output folder must exist; without a thread count the data folder's holds.

#include <mpi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cluster/mpi/unattended_confidence.h"
#include "cluster/node_protocol.h"
#include "compute/compute_device.h"
#include "compute/compute_stack_shifts.h"
#include "foundation/checked_file_write.h"
#include "foundation/obs_data_path.h"
#include "imagemodel/detection_record.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/track_reduction.h"
#include "imagemodel/wcs_loader.h"
#include "reports/active_observatory.h"
#include "review/track_csv_export.h"
#include "review/track_list_rows.h"
#include "tracker/adaptive_tracker_config.h"
#include "tracker/auto_run_settings.h"
#include "tracker/min_threshold.h"
#include "tracker/run_tracker_settings.h"
#include "tracker/track_count_settings.h"
#include "tracker/track_file.h"
#include "tracker/tracker_params.h"
#include "tracker/tracker_run_context.h"
#include "tracker/tracker_settings.h"
#include "tracker/tracking_progress.h"

namespace fs = std::filesystem;

namespace {

struct Frame {
  std::string path;
  double time = 0.0, exposure = 0.0;
  int width = 0, height = 0;
  std::vector<std::uint16_t> pixels;
};

// 16-bit frames with BZERO 32768 (unsigned), in time order; empty with the reason on failure.
std::vector<Frame> ReadFrames(const std::string& folder, std::string& error) {
  std::vector<Frame> frames;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".fits" && ext != ".fit" && ext != ".fts")) continue;
    FitsFile fits;
    Frame f;
    f.path = e.path().string();
    std::int32_t bitpix = 0;
    double bzero = 0.0;
    if (!fits.Read(f.path, true) || !fits.GetInt("BITPIX", bitpix) || bitpix != 16 ||
        !fits.GetInt("NAXIS1", f.width) || !fits.GetInt("NAXIS2", f.height) ||
        !fits.GetObsTime(f.time)) {
      error = "Unable to read a 16-bit image with an observation time: " + f.path;
      return {};
    }
    fits.GetDouble("BZERO", bzero);
    fits.GetDouble("EXPTIME", f.exposure);
    const auto data = fits.data();
    const std::size_t count = static_cast<std::size_t>(f.width) * f.height;
    if (data.size() < count * 2) {
      error = "The image is cut short: " + f.path;
      return {};
    }
    f.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const auto raw = static_cast<std::int16_t>((data[2 * i] << 8) | data[2 * i + 1]);
      f.pixels[i] = static_cast<std::uint16_t>(std::clamp(raw + bzero, 0.0, 65535.0));
    }
    frames.push_back(std::move(f));
  }
  std::sort(frames.begin(), frames.end(),
            [](const Frame& a, const Frame& b) { return a.time < b.time; });
  if (frames.size() < 3) error = "At least 3 images are needed in " + folder;
  return frames;
}

double MedianExposure(const std::vector<Frame>& frames) {
  std::vector<double> exposures;
  for (const Frame& f : frames) exposures.push_back(f.exposure);
  std::nth_element(exposures.begin(), exposures.begin() + exposures.size() / 2, exposures.end());
  return exposures[exposures.size() / 2];
}

// The search an automatic run of the data folder would make: its tracker settings over the
// stored adaptive configuration, with the detection settings' minimum movement and timeout;
// threads above 0 replace the settings' threads.
TrackerParams SearchParams(const std::vector<Frame>& frames, const AutoRunSettings& autoRun,
                           int threads) {
  TrackerSettings detection;
  LoadTrackerSettings2(detection);
  TrackerParams p;
  p.TimeoutMinutes = detection.timeoutMinutes;
  p.MinTravel = detection.minimumMovement;
  AdaptiveTrackerSettings settings;
  LoadAdaptiveTrackerConfig(settings);
  FillFromAutoRunSettings(settings, MedianExposure(frames), autoRun);
  CopyAdaptiveSettings(settings, p);
  if (threads > 0) {
    p.Multithreading = threads > 1 ? 1 : 0;
    p.Threads = threads;
  }
  return p;
}

// A rank's run of the tracker: its parameters and share, with no window to report to and
// nothing to abort or pause it.
class RankRun final : public TrackerRunContext, public RunStatusPort {
 public:
  TrackerParams params;
  std::int32_t nodeIndex = -1;
  std::int32_t nodeCount = 0;
  std::vector<std::uint16_t> nodeShares;

  const RunStatusPort& SliceStatus() const override { return *this; }
  const TrackerParams& SearchParams() const override { return params; }
  int SearchReferenceTime() const override { return kReferenceMean; }
  std::int32_t NodeIndex() const override { return nodeIndex; }
  std::int32_t NodeCount() const override { return nodeCount; }
  std::span<const std::uint16_t> NodeShares() const override { return nodeShares; }
  bool IsSearchPaused() const override { return false; }
  std::int64_t PausedSeconds() const override { return 0; }
  ShownProgressBar ShownBar() const override { return {}; }
  TrackingProgress& SearchProgress() const override { return progress_; }
  void StartSliceTiming(std::int32_t) const override {}
  void StopSliceTiming(std::int32_t) const override {}

  void SetStatusText(std::string_view) const override {}
  void SetProgressStatus(std::string_view, int, int) const override {}
  void SetProgressRange(int, int) const override {}
  void SetProgressPos(int) const override {}
  bool IsAbortRequested() const override { return false; }
  bool IsProgressCancelled() const override { return false; }
  void ShowInfo(std::string_view) override {}
  int OnProgressLogLine(std::string_view, int) override { return 0; }
  platform::WindowHandle GetSafeHwnd() const override { return {}; }
  void PostToWindow(unsigned, platform::WPARAM, platform::LPARAM) const override {}
  bool IsAutoRunActive() const override { return false; }
  bool IsScriptRunActive() const override { return false; }

 private:
  mutable TrackingProgress progress_;
};

// One rank's search.
struct Search {
  RankRun run;
  ComputeDevice device;
  ImgFrame first;
};

// The first frame with its plate solution and every frame's pixels on the device; false when
// the device cannot hold them.
bool LoadSearch(Search& s, const std::vector<Frame>& frames) {
  const int w = frames[0].width, h = frames[0].height, n = static_cast<int>(frames.size());
  if (!s.device.Init(static_cast<std::uint64_t>(n) * w * h * 2, n, w, h, true)) return false;
  for (int k = 0; k < n; ++k)
    std::copy(frames[k].pixels.begin(), frames[k].pixels.end(), s.device.Frame(k).begin());
  s.device.UpdateDeviceBuffer();
  s.first.LoadHeader(frames[0].path);
  s.first.LoadPlateSolution();
  s.first.AttachDevice(&s.device);
  s.first.SetSize(w, h);
  s.first.AllocFrameSlots(n);
  for (int k = 0; k < n; ++k) {
    FrameSlot& slot = s.first.frameSlots()[k];
    slot.obsTime = frames[k].time - frames[0].time;
    slot.exposure = frames[k].exposure;
    slot.pixels = s.device.Frame(k).data();
  }
  s.first.ComputeMedianStack();
  return true;
}

// The thresholds of an automatic run: 3 sigma, and the minimum from its sensitivity.
void SetThresholds(ImgFrame& first, int sensitivity) {
  first.staticThreshold = static_cast<std::uint16_t>(first.GetThresholdLevel(3.0));
  first.sensitivity = sensitivity;
  first.minThreshold = MinThresholdFromSensitivity(sensitivity, &first);
}

// This rank's share of the search.
std::vector<unsigned char> SearchShare(Search& s, const std::vector<Frame>& frames,
                                       const AutoRunSettings& autoRun, int rank, int ranks,
                                       int threads) {
  if (!LoadSearch(s, frames)) return {};
  s.run.params = SearchParams(frames, autoRun, threads);
  s.run.nodeIndex = ranks > 1 ? rank : -1;
  s.run.nodeCount = ranks;
  s.run.nodeShares = ShareTable(std::vector<double>(static_cast<std::size_t>(ranks), 1.0));
  SetThresholds(s.first, autoRun.sensitivity);
  std::unique_ptr<ImgFrame> slice = s.first.Clone();
  slice->TrackSlice(s.run, 0, 1);
  return EncodeDetectionList(slice->detections);
}

TrackFile ListHeader(const ImgFrame& first, const std::vector<Frame>& frames) {
  TrackFile file;
  file.imageCount = static_cast<std::int32_t>(frames.size());
  file.staticThreshold = first.staticThreshold;
  file.minThreshold = first.minThreshold;
  file.sensitivity = first.sensitivity;
  file.firstFrameTime = frames[0].time;
  file.firstFrameExposure = frames[0].exposure;
  file.firstFrameWidth = first.width();
  file.firstFrameHeight = first.height();
  if (first.plateSolutionValid()) file.plateSolution = first.plateSolution();
  for (const Frame& f : frames) file.imageNames.push_back(fs::path(f.path).filename().string());
  return file;
}

// Each frame's own plate solution, the first's where one has none; empty when the first has
// none.
std::vector<WCSSolution> FrameSolutions(const ImgFrame& first, const std::vector<Frame>& frames) {
  if (!first.plateSolutionValid()) return {};
  std::vector<WCSSolution> solutions;
  for (const Frame& f : frames) {
    WCSSolution solution;
    solutions.push_back(LoadWCSFromFITS(solution, f.path) ? solution : first.plateSolution());
  }
  return solutions;
}

// The tracks of the gathered detections, reduced, classed and pruned as a local run does.
std::optional<std::string> MakeTracks(Search& s, const std::vector<Frame>& frames,
                                      const AutoRunSettings& autoRun,
                                      const DetectionList& detections) {
  TrackList& tracks = s.first.tracks;
  BuildTracksFromDetections(detections, tracks);
  std::int32_t maxTracks = kDefaultMaxTracks;
  LoadTrackerSettings1(maxTracks);
  ReduceTracks({frames[0].width, frames[0].height, frames.back().time - frames.front().time},
               maxTracks, tracks);
  if (!ComputeUnattendedConfidence(s.first, autoRun, FrameSolutions(s.first, frames)))
    return "The confidence of the tracks could not be computed";
  return std::nullopt;
}

// The track list and its CSV as a local run names them in its output folder; nothing when
// written, else why not.
std::optional<std::string> WriteTracks(const fs::path& folder, const ImgFrame& first,
                                       const std::vector<Frame>& frames, TrackList& tracks) {
  const std::optional<PlateGeometry> geometry =
      first.plateSolutionValid() ? std::optional<PlateGeometry>(PlateGeometry{
                                       first.pixelScale(), first.orientation(), first.flipped()})
                                 : std::nullopt;
  review::TrackCsvJob job;
  job.hasFirstFrame = true;
  job.firstTime = frames.front().time;
  job.lastTime = frames.back().time;
  for (TrackRecord& t : tracks) {
    review::StoreSkyMotion(t, geometry);
    job.tracks.push_back({t, std::nullopt});
  }
  TrackFile file = ListHeader(first, frames);
  file.tracks = tracks;
  std::string error;
  const std::string trk = (folder / "track_list_all.trk").string();
  if (!file.SaveTrackList(trk, "", "", error, -1, true)) return error;
  const std::string csv = (folder / "tracks_ascii_all.csv").string();
  if (!review::ExportTracksCsv(job, csv, "", "")) return CouldNotWriteText(csv) + ReasonSuffix(csv);
  return std::nullopt;
}

// True on every rank when failed is true on any.
bool AnyRankFailed(bool failed) {
  int mine = failed ? 1 : 0, any = 0;
  MPI_Allreduce(&mine, &any, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD);
  return any != 0;
}

// Every rank's detections on rank 0, in rank order; nothing on the other ranks.
DetectionList GatherDetections(std::span<const unsigned char> mine, int rank, int ranks) {
  int length = static_cast<int>(mine.size());
  std::vector<int> lengths(static_cast<std::size_t>(ranks)), offsets(lengths.size());
  MPI_Gather(&length, 1, MPI_INT, lengths.data(), 1, MPI_INT, 0, MPI_COMM_WORLD);
  std::vector<unsigned char> all;
  if (rank == 0) {
    for (int r = 1; r < ranks; ++r) offsets[r] = offsets[r - 1] + lengths[r - 1];
    all.resize(static_cast<std::size_t>(offsets.back() + lengths.back()));
  }
  MPI_Gatherv(mine.data(), length, MPI_UNSIGNED_CHAR, all.data(), lengths.data(), offsets.data(),
              MPI_UNSIGNED_CHAR, 0, MPI_COMM_WORLD);
  DetectionList detections;
  for (int r = 0; rank == 0 && r < ranks; ++r) {
    const auto list = DecodeDetectionList(std::span(all).subspan(offsets[r], lengths[r]));
    if (list) detections.insert(detections.end(), list->begin(), list->end());
  }
  return detections;
}

// Rank 0's end of the job: the tracks written; the exit code.
int FinishTracks(Search& search, const std::vector<Frame>& frames, const AutoRunSettings& autoRun,
                 const DetectionList& detections, const char* folder, int ranks) {
  std::optional<std::string> error = MakeTracks(search, frames, autoRun, detections);
  if (!error) error = WriteTracks(folder, search.first, frames, search.first.tracks);
  if (error) {
    std::fprintf(stderr, "varnu_mpi: %s\n", error->c_str());
    return 1;
  }
  std::printf("varnu_mpi: %d ranks, %zu detections, %zu tracks written to %s\n", ranks,
              detections.size(), search.first.tracks.size(), folder);
  return 0;
}

// Ends the job when any rank failed, each rank that knows why saying so; true when it did.
bool EndedOnFailure(bool failed, const std::string& error, int rank, const char* what) {
  if (!AnyRankFailed(failed)) return false;
  if (!error.empty() || (rank == 0 && !failed))
    std::fprintf(stderr, "varnu_mpi: rank %d: %s\n", rank, error.empty() ? what : error.c_str());
  MPI_Finalize();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  MPI_Init(&argc, &argv);
  SetObservatoryIdSource(&ListObservatoryId);
  int rank = 0, ranks = 1;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &ranks);
  if (argc < 3 || argc > 4 || ranks > kMaxClusterEntries) {
    if (rank == 0)
      std::fprintf(stderr,
                   "usage: mpirun -np N varnu_mpi <image folder> <output folder> [threads]\n"
                   "(N at most 100)\n");
    MPI_Finalize();
    return 2;
  }
  const int threads = argc == 4 ? std::max(1, std::atoi(argv[3])) : 0;
  std::string error;
  std::vector<Frame> frames;
  if (rank == 0 && !fs::is_directory(argv[2]))
    error = std::string("The output folder does not exist: ") + argv[2];
  else
    frames = ReadFrames(argv[1], error);
  if (EndedOnFailure(!error.empty(), error, rank, "another rank could not read the images"))
    return 1;
  if (rank == 0) {
    std::printf("varnu_mpi: %d ranks search %zu images\n", ranks, frames.size());
    std::fflush(stdout);
  }
  AutoRunSettings autoRun;
  LoadAutoRunSettings(autoRun);
  auto search = std::make_unique<Search>();
  const std::vector<unsigned char> mine =
      SearchShare(*search, frames, autoRun, rank, ranks, threads);
  if (mine.empty()) error = "could not search its share";
  if (EndedOnFailure(mine.empty(), error, rank, "a rank could not search its share")) return 1;
  const DetectionList detections = GatherDetections(mine, rank, ranks);
  const int code =
      rank == 0 ? FinishTracks(*search, frames, autoRun, detections, argv[2], ranks) : 0;
  MPI_Finalize();
  return code;
}
