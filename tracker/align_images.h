#pragma once
// The frame-marking pass of a run: every frame but the first is marked to be saved, under its
// own file name, into the run's output folder for the suffix "_a".

#include "foundation/run_status_port.h"

class RunFramesPort;

// False (after the box) with fewer than two frames.
bool AlignImages(RunFramesPort& frames, const RunStatusPort& status);
