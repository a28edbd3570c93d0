#pragma once
// The merge stage: the slices' detections joined on the first run frame.

#include "foundation/run_status_port.h"

class ImgFrame;
class SliceSet;

// With tracking set the slices' lists are appended in slice order; the slice frames are
// released either way.
void MergeDetections(const SliceSet& slices, const RunStatusPort& status, ImgFrame& first,
                     bool tracking);
