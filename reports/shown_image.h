#pragma once
// The image the viewer shows, copied so that it can be measured off the main thread: where an
// object is centroided, where it is measured, where the reference stars are, and their
// background.

#include <cstdint>
#include <vector>

#include "astrometry/star_catalog.h"
#include "improc/pixel_frame.h"
#include "reports/create_observation.h"

inline constexpr const char* kNotWhileBlinking =
    "Observations must be made from normal (non-animating) stacks";

struct ObservationImages {
  PixelFrame measured;
  PixelFrame second;
  PixelFrame zeroMotion;
  double background = 0.0;
  std::int32_t frameIndex = -1;  // the frame of the magnitudes and the observation's start
};

struct ShownImage {
  std::vector<std::uint16_t> measured;
  std::vector<std::uint16_t> second;
  std::vector<std::uint16_t> zeroMotion;
  std::int32_t width = 0;
  std::int32_t height = 0;
  double background = 0.0;
  std::int32_t frameIndex = -1;  // the viewer's current frame
  bool plainFrame = false;       // the frame itself, no stack
  bool blinking = false;

  ObservationImages Images() const {
    return {{measured, width, height},
            {second, width, height},
            {zeroMotion, width, height},
            background,
            frameIndex};
  }
};

// CreateObservation at an integer pixel of the images, the object measured with its width.
int ObserveAt(const ObservationImages& images, const ObservationContext& context,
              const StarCatalog& catalog, std::int32_t peakSearchRadius, IntegerPosition at,
              Observation& out);

// The run's context for a worker thread: the engine's boxes and log lines stay off, a failed
// measurement is the caller's to tell.
ObservationContext WorkerObservationContext(const RunFramesPort& frames,
                                            const StarCatalogPort& catalog,
                                            const ObservatoryPort& observatory,
                                            RunStatusPort& status);
