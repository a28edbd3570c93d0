#pragma once
// For the tests of the frame's compute-engine methods: a frame on a small test set, with one
// slot per frame (start times 10 s apart, no exposure) pointing at the set's frames.

#include <cstdint>

#include "compute/test_image_set.h"
#include "imagemodel/img_frame.h"

struct FrameOnTestSet {
  FrameOnTestSet(int frames, int width, int height, const TestImageSet::PixelFn& pixel,
                 const ComputeChoicePort* choice = nullptr, const RunFramesPort* owner = nullptr)
      : set(frames, width, height, pixel, 1, choice) {
    frame.AttachDevice(&set.device);
    frame.SetOwner(owner);
    frame.AllocFrameSlots(frames);
    for (int k = 0; k < frames; ++k) {
      frame.frameSlots()[k].obsTime = 10.0 * k;
      frame.frameSlots()[k].pixels = set.device.Frame(k).data();
    }
  }
  std::uint16_t Out(ComputeBuffer* buffer, int x, int y) const {
    return buffer->Pixels()[static_cast<std::size_t>(y) * buffer->Width() + x];
  }

  TestImageSet set;  // outlives the frame
  ImgFrame frame;
};
