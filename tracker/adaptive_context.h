#pragma once
// What the synthetic tracker configuration window reads of the loaded set.

#include "tracker/adaptive_tracker_config.h"

class RunFramesPort;

// From the first run frame (plate geometry, frame times) and the image manager's list.
AdaptiveTrackerContext MakeAdaptiveContext(RunFramesPort& frames);
