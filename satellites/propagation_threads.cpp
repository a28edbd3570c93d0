#include "satellites/propagation_threads.h"

#include <optional>

#include "improc/progress_log.h"
#include "orbits/artsat_positions.h"
#include "reports/observatory_port.h"

void EphemerisPropagationThread(std::unique_ptr<ArtSatRequest> request,
                                const PropagationContext& context, const EphemerisRunHooks& hooks) {
  PropagateForEphemeris(*request, context);
  if (hooks.deliver) hooks.deliver(*request);
  if (hooks.finished) hooks.finished();
  request->results.clear();
}

std::function<bool(ArtSatRequest&)> MainArtSatCompute(const ObservatoryPort& site,
                                                      const RunStatusPort& status) {
  ArtSatRunContext run;
  run.log = [&status](std::string text, int level) {
    SendProgressLog(status, std::move(text), level);
  };
  std::optional<Observatory> observatory;
  if (const Observatory* active = site.ActiveObservatory()) observatory = *active;
  return [run, observatory](ArtSatRequest& request) mutable {
    run.inputs.observatory = observatory ? &*observatory : nullptr;
    return ComputeArtSatPositions(request, run);
  };
}

void TleRefreshThread(std::unique_ptr<ArtSatRequest> request, const TleRefreshHooks& hooks) {
  const auto log = [&hooks](std::string text) {
    if (hooks.log) hooks.log(std::move(text));
  };
  log("Refreshing TLE...");
  if (hooks.compute && hooks.compute(*request)) {
    log("TLE refresh complete.");
    if (hooks.deliver) hooks.deliver(*request);
  }
  request->results.clear();
  request->times.clear();
  if (hooks.finished) hooks.finished();
  if (hooks.ended) hooks.ended();
}
