#pragma once
// For the tracking-driver tests: a synthetic set in memory on a compute device, its first frame
// with one slot per frame, and a main dialog holding the run's tracker parameters.

#include <memory>

#include "compute/test_image_set.h"
#include "imagemodel/img_frame.h"
#include "shell/skyloom_dlg.h"
#include "tracker/track_slice_test_set.h"

// deviceOwner set: the set lives where that device choice sends it.
struct SyntheticRun {
  explicit SyntheticRun(const SyntheticSetSpec& spec,
                        const ComputeChoicePort* deviceOwner = nullptr)
      : pixels(SyntheticPixels(spec)),
        set(
            spec.frames, spec.size, spec.size,
            [this, &spec](int k, int x, int y) {
              return pixels[(std::size_t(k) * spec.size + y) * spec.size + x];
            },
            1, deviceOwner) {
    owner.trackerParams = SmallSearch();
    first.AttachDevice(&set.device);
    first.SetSize(spec.size, spec.size);
    first.SetOwner(&owner);
    first.minThreshold = 70;
    first.AllocFrameSlots(spec.frames);
    for (int k = 0; k < spec.frames; ++k) {
      FrameSlot& slot = first.frameSlots()[k];
      slot.obsTime = spec.interval * k;
      slot.exposure = spec.exposure;
      slot.pixels = set.device.Frame(k).data();
    }
  }
  // The detections of one slice, tracked on a clone of the first frame as a slice thread does.
  DetectionList Track(int slice, int slices) {
    std::unique_ptr<ImgFrame> clone = first.Clone();
    clone->TrackSlice(owner, slice, slices);
    return clone->detections;
  }

  CSkyloomDlg owner;
  std::vector<std::uint16_t> pixels;
  TestImageSet set;  // outlives the frames
  ImgFrame first;
};
