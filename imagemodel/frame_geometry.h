#pragma once
// The geometry of a plate-solved frame, derived from its plate solution: centre, pixel scale,
// orientation, field size, corners, sky bounds, and whether a sky position falls on it. Each
// function only reads the frame and gives nothing for a frame without a plate solution.

#include <array>
#include <cstdint>
#include <optional>

#include "imagemodel/wcs_solution.h"

class ImgFrame;

struct ImageOrientation {
  double positionAngle = 0.0;  // of the frame's +y axis, degrees from north through east
  bool flipped = false;        // the CD matrix has a negative determinant
  bool north = false;          // the centre lies at declination 0 or above
};

// Arcminutes.
struct ImageFieldSize {
  double width = 0.0;
  double height = 0.0;
  double diagonal = 0.0;
};

// Degrees. A field across right ascension 0 has raMin above raMax.
struct RADecBounds {
  double raMin = 0.0, raMax = 0.0;
  double decMin = 0.0, decMax = 0.0;
};

struct FramePixel {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Right ascensions come out in [0, 360).
std::optional<SkyPosition> GetImageCenterRADec(const ImgFrame& frame);
// Arcseconds per pixel.
std::optional<double> GetPixelScale(const ImgFrame& frame);
std::optional<ImageOrientation> GetImageOrientation(const ImgFrame& frame);
std::optional<ImageFieldSize> GetImageFieldSize(const ImgFrame& frame);
// 10 pixels inside the corners (x, y), (w - x, y), (w - x, h - y), (x, h - y), in this order.
std::optional<std::array<SkyPosition, 4>> GetImageCornerRADec(const ImgFrame& frame);
std::optional<RADecBounds> GetImageRADecBounds(const ImgFrame& frame);
// The largest distance in arcseconds from (ra, dec) to the frame, over a 16 x 16 grid of
// pixels and the far corner; the catalog loaders' query radius.
std::optional<double> GetMaxDistanceFromPoint(const ImgFrame& frame, double ra, double dec);
// The pixel of (ra, dec) when it lies on the frame (0 <= x < width, 0 <= y < height).
std::optional<FramePixel> IsSkyPositionInImage(const ImgFrame& frame, double ra, double dec);
