#include "satellites/custom_grid_fit.h"

#include "compute/compute_device.h"
#include "foundation/printf_text.h"
#include "satellites/tle_residuals.h"

namespace {

constexpr std::uint64_t kDummyFrameBytes = 20000;  // one 100 x 100 frame

}  // namespace

std::optional<double> RunCustomGridFit(const ComputeChoicePort* choice, GridFitSink& sink,
                                       CustomGridFitInputs inputs) {
  if (inputs.observations.empty()) {
    sink.LogLine("Please provide at least one observation");
    return std::nullopt;
  }
  if (inputs.observations.size() > kMaxGridFitObservations) {
    sink.LogLine("Please provide not more than 99 observations");
    return std::nullopt;
  }
  const double inputRmse =
      TleRmsResidual({}, inputs.syncedTle, inputs.observations, inputs.observerPositions);
  sink.LogLine(PrintfText("      RMSE of Input TLE=[%f]", inputRmse));
  if (inputs.bestRmse) sink.LogLine(PrintfText("    RMSE of best result=[%f]", *inputs.bestRmse));
  if (inputs.previousRmse)
    sink.LogLine(PrintfText("RMSE of Previous Search=[%f]", *inputs.previousRmse));

  ComputeDevice device(choice);
  // Element sets of state vectors have no device model; they are searched on the processor.
  const bool forceCpu = inputs.syncedTle.ephemerisType == 'H';
  if (!device.Init(kDummyFrameBytes, 1, 100, 100, forceCpu)) return inputRmse;
  GridFit fitter(device);
  Sgp4Satellite result = inputs.syncedTle;
  fitter.Run(sink, inputs.settings, inputs.observations, inputs.observerPositions, inputs.syncedTle,
             result);
  device.Release();
  return inputRmse;
}
