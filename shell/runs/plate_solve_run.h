#pragma once
// The plate-solve run around its solving passes, and the removal of plate solutions from image
// files.

#include <cstdint>
#include <string_view>

struct PlateSolveState;
class CSkyloomDlg;

// One angle of a FITS header value: a single number in degrees, or three numbers (h m s for a
// right ascension, d m s for a declination).
bool ParseHeaderAngle(double& out, std::string_view text, bool isRA);

// The reference image's index for a choice of 1 (first), 2 (middle) or 3 (last) among count
// images; none for any other choice.
bool ReferenceIndexForChoice(std::int32_t choice, std::int32_t count, std::int32_t& index);
// The downsample factor and mode a run uses from the settings' values (0 automatic) and the
// proposal for the reference image.
void SettleDownsampleAndMode(std::int32_t& downsample, std::int32_t& mode,
                             std::int32_t proposedDownsample, std::int32_t proposedMode);

// The entry of the run thread: the run, then the thread ends with exit code 0.
int PlateSolveThreadProc(PlateSolveState& state);
// After a successful Start: marks the run busy and starts its thread.
void StartPlateSolveThread(PlateSolveState& state);

bool StripWCSFromImageFile(const CSkyloomDlg& main, std::string_view path);
