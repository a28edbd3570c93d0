#include "tools/comet_afrho.h"

#include "photometry/comet_growth.h"

// The comet photometry's own Af(rho), with the calculator's names.
CometCalcAfRho ComputeAfRho(double aperture, double sunDistance, double earthDistance,
                            double sunMagnitude, double cometMagnitude, double plateScale) {
  const AfRho a = ComputeCometAfRho(aperture, sunDistance, earthDistance, sunMagnitude,
                                    cometMagnitude, plateScale);
  return {a.rhoKm, a.afrho, a.afrho10k};
}

void InitCometCalcSettings(CometCalcSettings& s) {
  s = CometCalcSettings{};
}

void UpdateCometCalc(CometCalcSettings& s) {
  s.aperture = s.comaRadius * s.plateScale * 2.0;
  const CometCalcAfRho r = ComputeAfRho(s.aperture, s.sunDistance, s.earthDistance, s.sunMagnitude,
                                        s.cometMagnitude, s.plateScale);
  s.rho = r.rho;
  s.afRho = r.afRho;
  s.afRho10k = r.afRho10k;
}
