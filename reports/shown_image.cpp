#include "reports/shown_image.h"

#include "shell/main_dialog_ports.h"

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

ObservationContext WorkerObservationContext(CSkyloomDlg& main) {
  ObservationContext context =
      ObservationContextFrom(shell::RunFramesOf(main), shell::StarCatalogOf(main),
                             shell::ObservatoryOf(main), shell::RunStatusOf(main));
  context.showInfo = nullptr;
  context.log = nullptr;
  return context;
}
