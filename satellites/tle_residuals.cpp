#include "satellites/tle_residuals.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "foundation/printf_text.h"
#include "satellites/sgp4_state.h"
#include "satellites/topocentric_reductions.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180;

}  // namespace

bool ModelRaDec(const Sgp4Satellite& satellite, double jd, const std::array<double, 3>& observer,
                const PrecessionMatrix& temeToJ2000, double& ra, double& dec) {
  return satellite.TopocentricRaDec(jd, observer, temeToJ2000, ra, dec);
}

std::vector<PrecessionMatrix> ObservationFrames(std::span<const TleFitObservation> observations) {
  std::vector<PrecessionMatrix> frames;
  frames.reserve(observations.size());
  for (const TleFitObservation& o : observations) frames.push_back(TemeToJ2000(o.jd));
  return frames;
}

double TleRmsResidual(const TleFitProgress& progress, const Sgp4Satellite& satellite,
                      std::span<const TleFitObservation> observations,
                      std::span<const std::array<double, 3>> observerPositions,
                      std::span<const PrecessionMatrix> frames) {
  if (observations.empty()) return 0;
  std::vector<PrecessionMatrix> computed;
  if (frames.empty()) {
    computed = ObservationFrames(observations);
    frames = computed;
  }
  // One init for every observation, as the grid kernel does.
  Sgp4State initial;
  const bool deep = satellite.InitSelectedModel(initial);
  double sum = 0;
  for (std::size_t i = 0; i < observations.size(); ++i) {
    const TleFitObservation& o = observations[i];
    double ra, dec;
    if (!satellite.TopocentricRaDec(initial, deep, o.jd, observerPositions[i], frames[i], ra, dec))
      return kFailedTleRms;
    const double s =
        SeparationAndPositionAngle((o.ra - ra) * kDegree, o.dec * kDegree, dec * kDegree, nullptr) /
        kDegree;
    sum += s * s;
    if (progress) {
      const double dRa = std::remainder(o.ra - ra, 360.0) * 3600;
      const double dDec = (o.dec - dec) * 3600;
      progress(1, PrintfText("%03i, %10.2f, %10.2f,   [%s]", static_cast<int>(i + 1), dRa, dDec,
                             o.text.c_str()));
    }
  }
  return std::sqrt(sum / static_cast<double>(observations.size()));
}
