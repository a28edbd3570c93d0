#include "viewer/poss_registration.h"

#include "imagemodel/frame_geometry.h"
#include "imagemodel/img_frame.h"

namespace {

// Through the sky, differenced over kStep pixels each way of the centre.
std::array<double, 4> SurveyPerFramePixel(const WCSSolution& reference, const WCSSolution& survey,
                                          PixelPosition centre) {
  constexpr double kStep = 8.0;
  const auto onSurvey = [&](double dx, double dy) {
    const SkyPosition sky = reference.PixelToSky(centre.x + dx, centre.y + dy);
    return survey.SkyToPixel(sky.ra, sky.dec);
  };
  const PixelPosition right = onSurvey(kStep, 0.0), left = onSurvey(-kStep, 0.0);
  const PixelPosition down = onSurvey(0.0, kStep), up = onSurvey(0.0, -kStep);
  return {(right.x - left.x) / (2 * kStep), (down.x - up.x) / (2 * kStep),
          (right.y - left.y) / (2 * kStep), (down.y - up.y) / (2 * kStep)};
}

}  // namespace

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
  r.surveyPerFrame = SurveyPerFramePixel(reference.plateSolution(), survey.plateSolution(), onRef);
  r.scale = *refScale / *possScale;
  r.rotation = WrapPossRotation(possAngle->positionAngle - refAngle->positionAngle);
  r.flipped = refAngle->flipped != possAngle->flipped;
  return r;
}
