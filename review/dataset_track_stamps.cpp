#include "review/dataset_track_stamps.h"

#include "foundation/printf_text.h"

namespace review {

namespace {

bool Within(int value, int count) {
  return value >= 0 && value < count;
}

}  // namespace

int StampSlotIndex(const StampLayout& s) {
  if (!Within(s.zoom, 2)) return -1;
  if (s.fastTracker) return Within(s.frame, kFastTrackerFrames) ? s.frame + s.zoom * 5 : -1;
  if (!Within(s.combine, 2) || !Within(s.frame, kFullStackFrame + 1)) return -1;
  return s.combine + s.frame * 4 + s.zoom * 2;
}

std::string TrackFolder(std::string_view datasetPath, int trackNumber) {
  return PrintfText("%s/tracks/t%05i", std::string(datasetPath).c_str(), trackNumber - 1);
}

std::vector<StampFile> TrackStampFiles(std::string_view trackFolder, bool fastTracker) {
  const std::string folder(trackFolder);
  std::vector<StampFile> files;
  if (fastTracker) {
    for (int z = 0; z < 2; ++z)
      for (int f = 0; f < kFastTrackerFrames; ++f)
        files.push_back({z, 0, f, PrintfText("%s/z%02i_s%02i.png", folder.c_str(), z + 1, f)});
    return files;
  }
  const auto add = [&](int z, int c, int f) {
    const std::string frame = f == kFullStackFrame ? "full_stack" : PrintfText("s%02i", f);
    files.push_back({z, c, f,
                     PrintfText("%s/z%02i_%s%s.png", folder.c_str(), z == 0 ? 2 : 4, frame.c_str(),
                                c == 1 ? "_mean" : "")});
  };
  for (int z = 0; z < 2; ++z)
    for (int c = 0; c < 2; ++c)
      for (int f = 0; f < kSyntheticFrames; ++f) add(z, c, f);
  for (int z = 0; z < 2; ++z)
    for (int c = 0; c < 2; ++c) add(z, c, kFullStackFrame);
  return files;
}

int NextAnimationFrame(int current, int frameCount, int highestLoaded) {
  int next = current + 1;
  if (next >= frameCount) next = 0;
  if (next > highestLoaded) next = 0;
  return next;
}

int PreviousFrame(int current, int frameCount, int highestLoaded) {
  int previous = current - 1;
  if (previous < 0) previous = frameCount - 1;
  if (previous > highestLoaded) previous = highestLoaded;
  return previous;
}

int NextFrame(int current, int frameCount, int highestLoaded) {
  return NextAnimationFrame(current, frameCount, highestLoaded);
}

}  // namespace review
