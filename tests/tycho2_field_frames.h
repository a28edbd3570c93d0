#pragma once
// Star fields of the real sky for the solver tests (the sample night's field camera), and the
// distance of a written plate solution from that camera.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/binary_io.h"
#include "imagemodel/fits_card.h"
#include "tools/sample_night/index_star_field.h"

namespace varnu::test {

using ::CameraPixel;
using ::CameraSky;
using ::FieldCamera;
using ::FieldPixel;
using ::FieldStars;
using ::IndexStars;
using ::kRadiansPerDegree;
using ::kTycho2IndexFile;
using ::SeparationArcsec;
using ::Sky;

// The value of the first card of keyword in a header of 80-column cards; NaN when absent.
inline double HeaderValue(std::string_view header, std::string_view keyword) {
  for (std::size_t at = 0; at + kFitsCardSize <= header.size(); at += kFitsCardSize) {
    const std::string_view card = header.substr(at, kFitsCardSize);
    if (TrimBlanks(card.substr(0, 8)) == keyword) {
      return std::stod(CleanNumericValue(card.substr(8)));
    }
  }
  return NAN;
}

struct SolutionError {
  double centreArcsec = NAN;     // CRVAL from what the camera sees at CRPIX + offset
  double rotationDegrees = NAN;  // the solution's turn less the camera's
};

// How far a TAN solution header is from the camera; offset is added to CRPIX to give FITS
// pixels (0 for a solution in the FITS convention).
inline SolutionError SolutionErrorOf(std::string_view header, const FieldCamera& camera,
                                     double offset = 0) {
  const FieldPixel crpix{HeaderValue(header, "CRPIX1") + offset,
                         HeaderValue(header, "CRPIX2") + offset};
  const Sky crval{HeaderValue(header, "CRVAL1") * kRadiansPerDegree,
                  HeaderValue(header, "CRVAL2") * kRadiansPerDegree};
  const double angle = std::atan2(HeaderValue(header, "CD2_1"), HeaderValue(header, "CD2_2"));
  return {SeparationArcsec(crval, CameraSky(camera, crpix)),
          std::remainder(angle - camera.rotation, 2 * std::numbers::pi) / kRadiansPerDegree};
}

}  // namespace varnu::test
