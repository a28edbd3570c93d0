#pragma once
// Before a tracking run: synthetic moving targets with a Moffat profile painted into the frames
// (run mode 5), or the frames' pixels exchanged in pairs so that no real object moves
// consistently (run mode 6).

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

class ImgFrame;
class RunFramesPort;
struct TargetInjectionParams;

constexpr double kMoffatBeta = 4.765;
constexpr int kMoffatHalfBox = 15;  // the profile is drawn in a 31 x 31 box

// The Moffat alpha of a profile of that full width at half maximum.
double MoffatAlpha(double fwhm);
// The profile's share of its peak at squared distance r2 from the centre.
double MoffatShare(double r2, double alpha);

// Adds amplitude x the profile around (x, y) into pixels (width x height), saturating at 65535;
// the part of the box outside the image is left out.
void AddMoffatTarget(int width, int height, int x, int y, double fwhm,
                     std::span<std::uint16_t> pixels, double amplitude);

// One target moving at xRate, yRate seconds per pixel (0 in either: a fixed target) into every
// frame slot of first, from (x0, y0) at the first slot's time; saving marks the run's frames to
// be saved beside the first one's folder.
void InjectMovingTestTarget(const RunFramesPort& frames, bool saving, ImgFrame& first, int x0,
                            int y0, double xRate, double yRate, double fwhm, double amplitude);

// The pairs (i, partner) of frame swapping for count frames, one per i below count / 2.
std::vector<std::pair<int, int>> SwapPartners(int count);
// Exchanges the pixels of the run's frames in those pairs and writes them, "%i,%i\r\n" a line,
// to path; the swapping happens even when path cannot be written (false then).
bool WriteSwapIndices(const RunFramesPort& frames, const std::string& path);

// Run mode 5's grid of targets and run mode 6's swap, before the tracker starts; false for
// other modes.
bool PrepareStackingRun(const RunFramesPort& frames, const TargetInjectionParams& targets);
