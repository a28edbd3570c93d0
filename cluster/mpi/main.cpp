// varnu_mpi: the synthetic tracker's search of one image folder split by motion shares over the
// ranks of an MPI job. Every rank reads the frames from the (shared) folder and searches its
// share of the motions; rank 0 gathers the detections, builds, orders and reduces the tracks as
// a cluster run does, and writes the track list.
//
//   mpirun -np N varnu_mpi <image folder> <track list out> [threads per rank]

#include <mpi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cluster/node_protocol.h"
#include "compute/compute_device.h"
#include "foundation/checked_file_write.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/img_frame.h"
#include "shell/skyloom_dlg.h"
#include "tracker/detection_record.h"
#include "tracker/track_count_settings.h"
#include "tracker/track_reduction.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMinThreshold = 70;
constexpr int kSensitivity = 50;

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

TrackerParams SearchParams(int threads) {
  TrackerParams p;
  p.Granularity = 67;
  p.RateStart = 100.0;
  p.RateStop = 999999.0;
  p.Step = 0.5;
  p.CropEdges = 1;
  p.CropPixels = 30;
  p.MinTravel = 5.0;
  p.Multithreading = threads > 1 ? 1 : 0;
  p.Threads = threads;
  return p;
}

// This rank's share of the search.
std::vector<unsigned char> SearchShare(const std::vector<Frame>& frames, int rank, int ranks,
                                       int threads) {
  const int w = frames[0].width, h = frames[0].height, n = static_cast<int>(frames.size());
  ComputeDevice device;
  if (!device.Init(static_cast<std::uint64_t>(n) * w * h * 2, n, w, h, true)) return {};
  for (int k = 0; k < n; ++k)
    std::copy(frames[k].pixels.begin(), frames[k].pixels.end(), device.Frame(k).begin());
  device.UpdateDeviceBuffer();
  CSkyloomDlg owner;
  owner.trackerParams = SearchParams(threads);
  owner.nodeIndex = ranks > 1 ? rank : -1;
  owner.nodeCount = ranks;
  owner.nodeShares = ShareTable(std::vector<double>(static_cast<std::size_t>(ranks), 1.0));
  ImgFrame first;
  first.AttachDevice(&device);
  first.SetSize(w, h);
  first.SetOwner(&owner);
  first.AllocFrameSlots(n);
  for (int k = 0; k < n; ++k) {
    FrameSlot& slot = first.frameSlots()[k];
    slot.obsTime = frames[k].time - frames[0].time;
    slot.exposure = frames[k].exposure;
    slot.pixels = device.Frame(k).data();
  }
  first.ComputeMedianStack();
  first.staticThreshold = static_cast<std::uint16_t>(first.GetThresholdLevel(3.0));
  first.minThreshold = kMinThreshold;
  first.sensitivity = kSensitivity;
  std::unique_ptr<ImgFrame> slice = first.Clone();
  slice->TrackSlice(0, 1);
  return EncodeDetectionList(slice->detections);
}

// Nothing when written, else why not.
std::optional<std::string> WriteTracks(const std::string& path, const TrackList& tracks) {
  std::string text = "# x y rate_x rate_y rate_x_end rate_y_end quality\n";
  char line[256];
  for (const TrackRecord& t : tracks) {
    std::snprintf(line, sizeof line, "%d %d %.6f %.6f %.6f %.6f %.6f\n", t.X, t.Y, t.RateX, t.RateY,
                  t.RateXEnd, t.RateYEnd, t.Quality);
    text += line;
  }
  return WriteWholeFile(path, text, CouldNotWriteText(path) + ReasonSuffix(path));
}

}  // namespace

int main(int argc, char** argv) {
  MPI_Init(&argc, &argv);
  int rank = 0, ranks = 1;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &ranks);
  if (argc < 3 || argc > 4 || ranks > kMaxClusterEntries) {
    if (rank == 0)
      std::fprintf(stderr,
                   "usage: mpirun -np N varnu_mpi <image folder> <track list> [threads]\n"
                   "(N at most 100)\n");
    MPI_Finalize();
    return 2;
  }
  const int threads = argc == 4 ? std::max(1, std::atoi(argv[3])) : 1;
  std::string error;
  const std::vector<Frame> frames = ReadFrames(argv[1], error);
  std::vector<unsigned char> mine =
      error.empty() ? SearchShare(frames, rank, ranks, threads) : std::vector<unsigned char>();
  int length = static_cast<int>(mine.size()), failed = mine.empty() ? 1 : 0, anyFailed = 0;
  MPI_Allreduce(&failed, &anyFailed, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD);
  if (anyFailed) {
    if (rank == 0 || !error.empty())
      std::fprintf(stderr, "varnu_mpi: rank %d: %s\n", rank,
                   error.empty() ? "a rank could not search its share" : error.c_str());
    MPI_Finalize();
    return 1;
  }
  std::vector<int> lengths(static_cast<std::size_t>(ranks)), offsets(lengths.size());
  MPI_Gather(&length, 1, MPI_INT, lengths.data(), 1, MPI_INT, 0, MPI_COMM_WORLD);
  std::vector<unsigned char> all;
  if (rank == 0) {
    for (int r = 1; r < ranks; ++r) offsets[r] = offsets[r - 1] + lengths[r - 1];
    all.resize(static_cast<std::size_t>(offsets.back() + lengths.back()));
  }
  MPI_Gatherv(mine.data(), length, MPI_UNSIGNED_CHAR, all.data(), lengths.data(), offsets.data(),
              MPI_UNSIGNED_CHAR, 0, MPI_COMM_WORLD);
  int code = 0;
  if (rank == 0) {
    DetectionList detections;
    for (int r = 0; r < ranks; ++r) {
      const auto list = DecodeDetectionList(std::span(all).subspan(offsets[r], lengths[r]));
      if (list) detections.insert(detections.end(), list->begin(), list->end());
    }
    TrackList tracks;
    BuildTracksFromDetections(detections, tracks);
    ReduceTracks({frames[0].width, frames[0].height, frames.back().time - frames.front().time},
                 kDefaultMaxTracks, tracks);
    if (const auto error = WriteTracks(argv[2], tracks)) {
      std::fprintf(stderr, "varnu_mpi: %s\n", error->c_str());
      code = 1;
    } else {
      std::printf("varnu_mpi: %d ranks, %zu detections, %zu tracks written to %s\n", ranks,
                  detections.size(), tracks.size(), argv[2]);
    }
  }
  MPI_Finalize();
  return code;
}
