#pragma once
// The merge of near-simultaneous frames (run mode 16): every run of frames within the maximum
// delta time of its first frame becomes one frame, the mean of its valid pixels at the mean time.

#include <cstdint>
#include <span>
#include <vector>

#include "improc/merge_request.h"

class RunFramesPort;
class RunStatusPort;

// Frames first..last (0-based, both included) merge into frame first.
struct MergeGroup {
  int first = 0;
  int last = 0;
};

// Times in frame order; a frame joins the open group while its time minus the group's first
// time is at most maxDelta.
std::vector<MergeGroup> GroupByTime(std::span<const double> times, double maxDelta);

// out[i] = the mean (truncated) of the values of frames[*][i] that are 2 or more, 0 when there
// are none. Rows of width pixels go to the threads by row mod threads. out may be frames[0].
void MergePixels(std::span<const std::span<const std::uint16_t>> frames,
                 std::span<std::uint16_t> out, int width, int threads);

// The thread count brought into 1..the processors this machine has.
int MergeThreadCount(int requested);

// The run's frames merged in place, the merged ones marked to be saved into the output folder;
// false when the run holds no frame.
bool MergeRunFrames(RunFramesPort& frames, const RunStatusPort& status, const MergeRequest& request,
                    const MergeOptions* options = nullptr);
