#pragma once
// One image of the set as a stand-alone frame: it owns a private one-frame device that stays on
// the processor, so loading it never touches the frames and devices of a run. Any thread.

#include <memory>
#include <optional>

#include "compute/compute_device.h"
#include "imagemodel/img_frame.h"

class RunFramesPort;
class RunStatusPort;

struct LoadedImage {
  std::unique_ptr<ComputeDevice> device;
  std::unique_ptr<ImgFrame> frame;  // declared after its device, so destroyed first
};

// Entry index of the image manager's list, with the run's device options and frame settings. count
// receives the number of entries first; the texts go to the plate-solve log (verbose adds the two
// progress texts). None on a failure.
std::optional<LoadedImage> LoadImgAtIndex(const RunFramesPort& frames, const RunStatusPort& status,
                                          int index, int& count, bool verbose);
