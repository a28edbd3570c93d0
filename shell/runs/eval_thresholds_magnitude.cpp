// The median magnitude of the injected targets: each grid target measured on the stack along
// the injected motion against the catalog stars of the first frame's median stack.

#include <algorithm>
#include <optional>
#include <vector>

#include "compute/compute_buffer.h"
#include "foundation/positional_astronomy.h"
#include "imagemodel/img_frame.h"
#include "improc/background_samplers.h"
#include "improc/progress_log.h"
#include "reports/create_observation.h"
#include "shell/runs/eval_thresholds_run.h"
#include "shell/skyloom_dlg.h"

namespace {

// Passed to StackOnDevice as the kernel for the stack along the injected motion.
constexpr std::int32_t kMedianMotionKernel = 103;
constexpr std::int32_t kMotionStackBuffer = 5;
// With four or fewer measured targets the step reports 0 and keeps nothing for reuse.
constexpr std::size_t kFewestMagnitudes = 5;

// Inputs shared by the measurements of one grid. The context and the catalog are held by
// reference, so both must outlive this struct.
struct TargetImages {
  const ObservationContext& context;
  const StarCatalog& catalog;
  PixelFrame motionStack;
  PixelFrame medianStack;
  double background = 0.0;
  std::int32_t searchRadius = 2;
};

// Position and brightness both come from the motion stack, where the moving target adds up, while
// the catalog stars are read from the median stack. A nonzero return from CreateObservation
// becomes an empty result, so the caller skips that target instead of averaging in a bad value.
std::optional<double> MeasureTestTarget(const TargetImages& images, int x, int y) {
  CreateObservationInputs in;
  in.context = &images.context;
  in.catalog = &images.catalog;
  in.objectImage = images.motionStack;
  in.objectPhotometryImage = images.motionStack;
  in.starImage = images.medianStack;
  in.background = images.background;
  in.startImageIndex = 0;
  in.peakSearchRadius = images.searchRadius;
  in.integerPosition = {x, y};
  Observation out;
  if (CreateObservation(in, out) != 0) return std::nullopt;
  return out.magnitude;
}

}  // namespace

double EvalThresholdsRun::CheckTestTargetImages() {
  if (!settings_.computeMagnitude || !catalogLoaded_) return 0.0;
  // Steps that differ only in sensitivity or granularity have the same targets, so the last median
  // is reused. BeginThresholdGrid sets both keys to -1 so that a new run measures afresh.
  if (step_.fwhm == magnitudeFwhm_ && step_.snr == magnitudeSnr_) return lastMagnitude_;
  main_.SetStatusText("Computing magnitudes...");
  const char* failure = nullptr;
  if (main_.runFrames.empty() || !main_.runFrames.front())
    failure = "TestTarget: [failed] First image is NULL";
  else if (!main_.runFrames.back())
    failure = "TestTarget: [failed] Last image is NULL";
  else if (!main_.runFrames.front()->plateSolutionValid())
    failure = "TestTarget: [failed] First image lacks WCS information; please plate solve it.";
  if (failure) {
    PostProgressLog(main_, failure, 0);
    return 0.0;
  }
  return MeasureTestTargetGrid();
}

double EvalThresholdsRun::MeasureTestTargetGrid() {
  ImgFrame& first = *main_.FirstFrame();
  // Speed and position angle become a pixel motion through the first frame's scale, orientation
  // and flip, which is why a valid plate solution is checked before this call.
  const MotionVector m = SpeedPAToMotionVector({injectedSpeed_, injectedPA_}, first.pixelScale(),
                                               first.orientation(), first.flipped());
  const ComputeBuffer* stacked = first.StackOnDevice(
      kMedianMotionKernel, {}, {m.rateX, m.rateY, m.rateX, m.rateY}, {}, kMotionStackBuffer);
  if (!stacked) return 0.0;
  // The stacked pixels are copied out of the compute buffer into a vector that lives until the
  // grid is measured.
  const std::vector<std::uint16_t> motion(stacked->Pixels().begin(), stacked->Pixels().end());
  const std::int32_t w = first.width(), h = first.height();
  const PixelFrame median{first.GetMedianStack(), w, h};
  const ObservationContext context = ObservationContextFrom(main_, main_, main_, main_);
  const TargetImages images{context,
                            main_.starCatalog,
                            {motion, w, h},
                            median,
                            EstimateBackgroundMedian(median),
                            main_.starSearchRadius};
  // The same request was used for the injection, since step_ has not changed in between; spacing
  // and counts therefore agree.
  const TestTargetSettings s = InjectionRequest();
  std::vector<double> magnitudes;
  if (!main_.starCatalog.usableStars.empty() && first.plateSolutionValid()) {
    for (int i = 0; i < s.NumY; ++i) {
      for (int j = 0; j < s.NumX; ++j) {
        // The offset of 4.5 spacings centres ten columns. For a width of 440 and a spacing of 30
        // the first x is 220 - 135 = 85 and the last is 85 + 270 = 355.
        const int x = static_cast<int>(w / 2.0 - 4.5 * s.SpacingX + s.SpacingX * j);
        const int y = static_cast<int>(h / 2.0 - 4.5 * s.SpacingY + s.SpacingY * i);
        if (const auto magnitude = MeasureTestTarget(images, x, y))
          magnitudes.push_back(*magnitude);
      }
    }
  }
  // Leaving here keeps the old keys, so the next step with the same FWHM and SNR tries again.
  if (magnitudes.size() < kFewestMagnitudes) return 0.0;
  std::sort(magnitudes.begin(), magnitudes.end());
  // For an even count this is the upper of the two middle values: 100 magnitudes give index 50,
  // the 51st in order.
  lastMagnitude_ = magnitudes[magnitudes.size() / 2];
  magnitudeFwhm_ = step_.fwhm;
  magnitudeSnr_ = step_.snr;
  return lastMagnitude_;
}
