/*
 * Merges runs of frames taken close together into the first frame of each run. MergeRunFrames
 * settles the settings, marks the frames for saving, copies their times and lets GroupByTime cut
 * the list into index ranges; MergeImageGroup then averages each range through MergePixels, which
 * deals the rows out to threads. The frame list is rebuilt only after the last group, because the
 * groups hold indices into the old list.
 */
#include "improc/merge_images.h"

#include <algorithm>
#include <thread>

#include "foundation/paths.h"
#include "foundation/run_status_port.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_dir_settings.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "improc/merge_settings.h"
#include "improc/progress_log.h"
#include "platform/cpu_count.h"

namespace {

constexpr const char* kMergeSuffix = "_m";
constexpr const char* kMergePrefix = "m_";

// Handles rows firstRow, firstRow + step and so on, so calls with the same step and different
// firstRow below it write disjoint rows. out[i] is written after the values of all frames at i
// have been read, which is what lets out be one of the frames.
void MergeRows(std::span<const std::span<const std::uint16_t>> frames, std::span<std::uint16_t> out,
               int width, int firstRow, int step) {
  const int rows = static_cast<int>(out.size() / static_cast<std::size_t>(width));
  for (int row = firstRow; row < rows; row += step) {
    const std::size_t begin = static_cast<std::size_t>(row) * width;
    for (std::size_t i = begin; i < begin + static_cast<std::size_t>(width); ++i) {
      std::uint64_t sum = 0;
      std::uint32_t count = 0;
      for (const auto& frame : frames) {
        const std::uint16_t v = frame[i];
        if (v < 2) continue;  // 0 and 1 are missing data
        sum += v;
        ++count;
      }
      out[i] =
          count == 0 ? 0 : static_cast<std::uint16_t>(std::min<std::uint64_t>(sum / count, 65535));
    }
  }
}

// An overriding folder in options comes first, then the request's folder for a command-line run
// without options, then one derived from the first image's directory. Options without the override
// flag therefore bypass the request's folder.
std::string MergeOutputFolder(const RunFramesPort& frames, const MergeRequest& request,
                              const MergeOptions* options) {
  if (options && options->overrideOutputFolder) return options->outputFolder;
  if (!options && request.commandLine) return request.outputFolder;
  const ImageSetPort* set = frames.RunImageSet();
  const std::vector<RunImageEntry> entries = set ? set->RunEntries() : std::vector<RunImageEntry>{};
  const std::string& first = entries.empty() ? frames.FirstFrame()->path() : entries[0].path;
  return MakeOutputFolderPath(GetDirectoryPart(first), kMergeSuffix);
}

void MergeImageGroup(const RunFramesPort& frames, const MergeGroup& group, int threads) {
  const auto& runFrames = frames.RunFrames();
  ImgFrame& first = *runFrames[group.first];
  // A lone frame keeps its pixels, so a value of 1 stays 1 where a merge would write 0.
  if (group.last == group.first) return;
  std::vector<std::span<const std::uint16_t>> pixels;
  double timeSum = 0.0;
  const std::size_t size = static_cast<std::size_t>(first.width()) * first.height();
  for (int i = group.first; i <= group.last; ++i) {
    const ImgFrame& f = *runFrames[i];
    timeSum += f.obsTime();
    pixels.push_back(f.pixels().first(std::min(size, f.pixels().size())));
  }
  // Times 0, 1.5 and 2 give 3.5 / 3. The first frame's own time is already in the sum, so it can
  // be overwritten.
  first.SetObsTime(timeSum / (group.last - group.first + 1));
  const std::size_t common = std::min_element(pixels.begin(), pixels.end(), [](auto a, auto b) {
                               return a.size() < b.size();
                             })->size();
  // The views need one common length, as MergePixels indexes all frames by the positions of out.
  for (auto& p : pixels) p = p.first(common);
  MergePixels(pixels, first.pixels().first(common), first.width(), threads);
}

}  // namespace

std::vector<MergeGroup> GroupByTime(std::span<const double> times, double maxDelta) {
  std::vector<MergeGroup> groups;
  for (int i = 0; i < static_cast<int>(times.size()); ++i) {
    // Measured from the group's first frame: with maxDelta 2, times 10, 11 and 12.5 split before
    // 12.5, though it is 1.5 after its neighbour.
    if (!groups.empty() && times[i] - times[groups.back().first] <= maxDelta)
      groups.back().last = i;
    else
      groups.push_back({i, i});
  }
  return groups;
}

void MergePixels(std::span<const std::span<const std::uint16_t>> frames,
                 std::span<std::uint16_t> out, int width, int threads) {
  if (width <= 0 || frames.empty()) return;
  threads = std::max(threads, 1);
  // Each thread writes its own rows only; out may alias frames[0] at the same positions.
  std::vector<std::jthread> workers;
  // The calling thread takes the rows of k = 0 below: with 4 threads and 5 rows it does rows 0 and
  // 4, the workers 1, 2 and 3. The jthread destructors join on return, so the viewed pixels must
  // live until then.
  for (int k = 1; k < threads; ++k)
    workers.emplace_back([=] { MergeRows(frames, out, width, k, threads); });
  MergeRows(frames, out, width, 0, threads);
}

int MergeThreadCount(int requested) {
  const int processors = platform::UsableCpuCount();
  return std::clamp(requested, 1, processors);
}

bool MergeRunFrames(RunFramesPort& frames, const RunStatusPort& status, const MergeRequest& request,
                    const MergeOptions* options) {
  std::vector<std::unique_ptr<ImgFrame>>& runFrames = frames.RunFrames();
  if (runFrames.empty()) return false;
  MergeSettings settings;
  // The result can be ignored, since a failed load leaves the defaults. Command-line values then
  // replace both settings, options the delta time alone.
  LoadMergeSettings(settings);
  if (request.commandLine) {
    settings.maxDeltaTime = request.maxDeltaTime;
    settings.threads = request.threads;
  }
  if (options) settings.maxDeltaTime = options->maxDeltaTime;
  const int threads = MergeThreadCount(settings.threads);
  const int count = static_cast<int>(runFrames.size());
  status.SetProgressStatus("Merging images", 0, count);
  const std::string folder = MergeOutputFolder(frames, request, options);
  std::vector<double> times;
  for (auto& f : runFrames) {
    f->savingEnabled = true;
    f->outputFolder = folder;
    f->outputPrefix = kMergePrefix;
    times.push_back(f->obsTime());
  }
  const std::vector<MergeGroup> groups = GroupByTime(times, settings.maxDeltaTime);
  for (const MergeGroup& g : groups) {
    SendProgressLog(status, "Merging images [" + std::to_string(g.first + 1) + "," +
                                std::to_string(g.last + 1) + "]");
    status.SetProgressStatus("Merging images", g.first, count);
    MergeImageGroup(frames, g, threads);
  }
  SendProgressLog(status, "Merging completed; modifying image list...");
  std::vector<std::unique_ptr<ImgFrame>> kept;
  for (const MergeGroup& g : groups) {
    kept.push_back(std::move(runFrames[g.first]));
    // Starts after g.first, whose pointer has just been moved out and is null.
    for (int i = g.first + 1; i <= g.last; ++i) runFrames[i]->Release();
  }
  runFrames = std::move(kept);
  return true;
}
