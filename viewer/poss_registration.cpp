#include "viewer/poss_registration.h"

#include "astrometry/frame_geometry.h"
#include "imagemodel/img_frame.h"

double WrapPossRotation(double degrees) {
  if (degrees > 180.0) return degrees - 360.0;
  if (degrees < -180.0) return degrees + 360.0;
  return degrees;
}

std::optional<PossRegistration> RegisterPossImage(const ImgFrame& reference, const ImgFrame& survey,
                                                  double ra, double dec) {
  const std::optional<double> refScale = GetPixelScale(reference);
  const std::optional<double> possScale = GetPixelScale(survey);
  const std::optional<ImageOrientation> refAngle = GetImageOrientation(reference);
  const std::optional<ImageOrientation> possAngle = GetImageOrientation(survey);
  if (!refScale || !possScale || !refAngle || !possAngle || *possScale <= 0.0) return std::nullopt;
  PossRegistration r;
  const PixelPosition onRef = reference.plateSolution().SkyToPixel(ra, dec);
  const PixelPosition onPoss = survey.plateSolution().SkyToPixel(ra, dec);
  r.refX = onRef.x;
  r.refY = onRef.y;
  r.possX = onPoss.x;
  r.possY = onPoss.y;
  r.scale = *refScale / *possScale;
  r.rotation = WrapPossRotation(possAngle->positionAngle - refAngle->positionAngle);
  r.flipped = refAngle->flipped != possAngle->flipped;
  return r;
}
