#pragma once
// Test targets (a grid of synthetic moving objects drawn into every frame of the run) and the
// image shuffle (the frames' observation times exchanged at random).

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/positional_astronomy.h"
#include "foundation/run_status_port.h"
#include "tracker/test_target_settings.h"

class RunFramesPort;
class ImgFrame;

// Seconds per pixel of the targets along x and y over a sequence of span seconds: from the speed
// and position angle on the first frame, or from the pixel movement (a count of 0: no motion).
MotionVector TestTargetMotion(const TestTargetSettings& settings, const ImgFrame& first,
                              double span);

// The 31 x 31 pixels around a drawn target before it was drawn (row by row from its box's
// corner) and the box's centre; -1, -1 when it was not drawn.
struct TargetPatch {
  std::array<std::uint16_t, 31 * 31> pixels{};
  std::int32_t cx = -1;
  std::int32_t cy = -1;
};
// One list per frame, NumX x NumY records each.
using TargetPatches = std::vector<std::vector<TargetPatch>>;

struct LocalNoise {
  double mean = 0.0;
  double deviation = 0.0;
};
// Mean and deviation of sky values after the robust trim of the injection.
LocalNoise RobustLocalNoise(std::vector<double> values);

// Where a target is drawn and how: the frame, the background it is drawn over (the frame itself
// or a copy), the size, the target's centre, its width in pixels and its SNR.
struct TargetDraw {
  std::span<std::uint16_t> frame;
  std::span<const std::uint16_t> background;
  std::int32_t width = 0;
  std::int32_t height = 0;
  double x = 0.0;
  double y = 0.0;
  double fwhm = 0.0;
  double snr = 0.0;
};
void DrawTestTarget(const TargetDraw& draw, TargetPatch* patch);

// Copies the saved boxes back into the frames' pixels (only pixels inside the image), the last
// drawn target first: neighbouring boxes overlap, and a later box saved an earlier target.
void RestoreTestTargets(std::span<const std::unique_ptr<ImgFrame>> frames,
                        const TargetPatches& patches);

// Into every frame of the run; false (with its log line) when the set cannot take targets.
bool TestTarget(RunFramesPort& frames, const RunStatusPort& status, TargetPatches* patches,
                const TestTargetSettings& settings);
// False without frames.
bool ShuffleImages(RunFramesPort& frames, const RunStatusPort& status);

// The bodies of run modes 13 and 14: every frame marked for saving into the "_t" or "_s" folder
// of the first image, then the injection with the stored settings, or the shuffle.
bool InjectTestTargets(RunFramesPort& frames, const RunStatusPort& status);
bool ShuffleImagesToFolder(RunFramesPort& frames, const RunStatusPort& status);
// A script's calls: its settings, and its folder when not empty.
bool InjectTestTargets(RunFramesPort& frames, const RunStatusPort& status,
                       const TestTargetSettings& settings, const std::string& folder);
bool ShuffleImagesToFolder(RunFramesPort& frames, const RunStatusPort& status,
                           const std::string& folder);
