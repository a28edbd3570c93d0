#pragma once
// For the confidence tests: a sky scene written as FITS files at 1 arcsec per pixel and loaded as
// a set; with an owner whose options choose it, the set lives on the OpenCL device.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "compute/compute_device.h"
#include "compute/compute_stack_shifts.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_set_loader.h"
#include "tests/test_support.h"
#include "tracker/sky_scene_test_set.h"
#include "tracker/synthetic_fits_set.h"
#include "tracker/track_confidence_features.h"
#include "tracker/track_file_loader.h"

// Weighted mid-times of the halves and the thirds.
inline ConfidenceTimes ConfidenceTimesOf(std::span<const FrameSlot> slots) {
  ConfidenceTimes t{};
  const auto count = static_cast<int>(slots.size());
  int i = 0;
  for (int parts : {2, 3})
    for (int part = 0; part < parts; ++part, ++i) {
      const ItemRange r = SplitRange(count, part, parts);
      double midpoint = 0.0;
      GetFrameRangeTimes(r.first, r.last, slots.data(), count, midpoint, t[i]);
    }
  return t;
}

class LoadedSkyScene {
 public:
  explicit LoadedSkyScene(const SkyScene& scene, const ComputeChoicePort* owner = nullptr)
      : device_(owner) {
    const int frames = scene.frames, size = scene.size;
    const auto paths =
        WriteFitsFrames(dir_.str(), SkyScenePixels(scene), {frames, size, scene.interval});
    ok_ =
        device_.Init(std::uint64_t(frames) * size * size * 2, frames, size, size, owner == nullptr);
    std::vector<ImgFrame*> loaded;
    for (int k = 0; k < frames; ++k) {
      frames_.push_back(std::make_unique<ImgFrame>());
      frames_.back()->AttachDevice(&device_);
      loaded.push_back(frames_.back().get());
    }
    for (std::int32_t code : LoadImgFrameSet(loaded, paths, {}, 2))
      ok_ = ok_ && code == ImgFrame::kLoaded;
    FillFrameSlots(loaded);
  }
  bool ok() const { return ok_; }
  bool onDevice() const { return ok_ && !device_.CpuMode(); }
  ImgFrame& first() { return *frames_.front(); }

  ConfidenceTimes Times() { return ConfidenceTimesOf(first().frameSlots()); }

 private:
  varnu::test::TempDir dir_;
  ComputeDevice device_;
  std::vector<std::unique_ptr<ImgFrame>> frames_;
  bool ok_ = false;
};
