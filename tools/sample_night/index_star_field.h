#pragma once
// Star fields of the real sky: the star table of an astrometry.net index file, seen through a
// gnomonic camera of a given centre, rotation and scale.

#include <cstddef>
#include <numbers>
#include <vector>

inline constexpr const char* kTycho2IndexFile =
    "/usr/share/astrometry/index-tycho2-10.littleendian.fits";
inline constexpr double kRadiansPerDegree = std::numbers::pi / 180;

struct Sky {
  double ra = 0;  // radians
  double dec = 0;
};

// Pixel positions in the FITS convention: the centre of the first pixel is 1.
struct FieldPixel {
  double x = 0, y = 0;
  std::size_t star = 0;  // index in the star table
};

// A frame of width x height pixels (height 0: a square) centred on centre, up turned by
// rotation (radians) east of north; the frame's centre is pixel ((width + 1) / 2,
// (height + 1) / 2).
struct FieldCamera {
  Sky centre;
  double rotation = 0;
  double scale = 10.0;  // arcseconds per pixel
  int width = 1024;
  int height = 0;

  int Height() const { return height > 0 ? height : width; }
  double Pixel() const { return scale / 3600 * kRadiansPerDegree; }
  double MiddleX() const { return (width + 1) / 2.0; }
  double MiddleY() const { return (Height() + 1) / 2.0; }
};

// The star table of an index file: unit vectors stored as u32 between the tree's bounds.
std::vector<Sky> IndexStars(const std::vector<unsigned char>& file);

// Where the camera sees the stars that fall inside its frame, in the table's order.
std::vector<FieldPixel> FieldStars(const std::vector<Sky>& stars, const FieldCamera& camera);

// Where the camera sees one point of the sky; false for a point behind the tangent plane.
bool CameraPixel(const FieldCamera& camera, Sky sky, FieldPixel& pixel);

// The sky the camera sees at pixel p.
Sky CameraSky(const FieldCamera& camera, FieldPixel p);

double SeparationArcsec(Sky a, Sky b);
