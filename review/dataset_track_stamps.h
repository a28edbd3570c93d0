#pragma once
// The stamp images a run saved for one track of a dataset: their files, their slots in the
// track viewer's stamp control, and the stepping through their frames.

#include <string>
#include <string_view>
#include <vector>

namespace review {

constexpr int kStampSlots = 16;
constexpr int kSyntheticFrames = 3;  // sub-stacks; frame 3 is the full stack
constexpr int kFastTrackerFrames = 5;
constexpr int kFullStackFrame = 3;

struct StampLayout {
  bool fastTracker = false;
  int zoom = 0;     // 0 the smaller, 1 the larger magnification
  int combine = 0;  // 0 median, 1 average; the fast tracker has median only
  int frame = 0;
};

// The slot of a stamp: f + 5z for the fast tracker, c + 4f + 2z otherwise; -1 out of range.
int StampSlotIndex(const StampLayout& stamp);

struct StampFile {
  int zoom = 0, combine = 0, frame = 0;
  std::string path;
};

// "<dataset>/tracks/t%05i" of track n (counted from 1).
std::string TrackFolder(std::string_view datasetPath, int trackNumber);
// The 16 files of a synthetic-tracker track or the 10 of a fast-tracker track.
std::vector<StampFile> TrackStampFiles(std::string_view trackFolder, bool fastTracker);

// The animation's step: the full stack (frame 3) is never reached.
int NextAnimationFrame(int current, int frameCount, int highestLoaded);
int PreviousFrame(int current, int frameCount, int highestLoaded);
int NextFrame(int current, int frameCount, int highestLoaded);

}  // namespace review
