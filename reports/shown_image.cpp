#include "reports/shown_image.h"

int ObserveAt(const ObservationImages& images, const ObservationContext& context,
              const StarCatalog& catalog, std::int32_t peakSearchRadius, IntegerPosition at,
              Observation& out) {
  CreateObservationInputs in;
  in.context = &context;
  in.catalog = &catalog;
  in.objectImage = images.measured;
  in.objectPhotometryImage = images.second;
  in.starImage = images.zeroMotion;
  in.background = images.background;
  in.startImageIndex = images.frameIndex;
  in.peakSearchRadius = peakSearchRadius;
  in.integerPosition = at;
  in.wantFwhm = true;
  return CreateObservation(in, out);
}

ObservationContext WorkerObservationContext(const RunFramesPort& frames,
                                            const StarCatalogPort& catalog,
                                            const ObservatoryPort& observatory,
                                            RunStatusPort& status) {
  ObservationContext context = ObservationContextFrom(frames, catalog, observatory, status);
  context.showInfo = nullptr;
  context.log = nullptr;
  return context;
}
