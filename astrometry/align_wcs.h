#pragma once
// "WCS match" alignment: every plate-solved frame resampled into the reference frame's geometry
// through the two plate solutions, tabulated on coarse coordinate grids.

#include <cstdint>
#include <mutex>

class CSkyloomDlg;

struct AlignWcsContext {
  explicit AlignWcsContext(CSkyloomDlg& main) : owner(main) {}

  std::int32_t alignedCount = 0;
  std::int32_t failedCount = 0;
  std::int32_t progressMax = 0;
  std::mutex lock;  // the counters, progressMax and the progress window while workers run
  double elapsedMs = 0.0;
  CSkyloomDlg& owner;
};

// False (frames untouched) with fewer than two frames or two solved frames, or without a
// reference; referenceIndex is then -1.
bool AlignWCS(AlignWcsContext& context, std::int32_t& referenceIndex);
