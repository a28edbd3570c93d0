#pragma once
// Star fields of the real sky for the solver tests: the star table of a Tycho-2 index file of
// astrometry.net, seen through a gnomonic camera of a given centre, rotation and scale, and the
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

namespace varnu::test {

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

// A square frame of side pixels centred on centre, up turned by rotation (radians) east of
// north; the frame's centre is pixel (side + 1) / 2.
struct FieldCamera {
  Sky centre;
  double rotation = 0;
  double scale = 10.0;  // arcseconds per pixel
  int side = 1024;

  double Pixel() const { return scale / 3600 * kRadiansPerDegree; }
  double Middle() const { return (side + 1) / 2.0; }
};

// The star table of an index file: unit vectors stored as u32 between the tree's bounds.
inline std::vector<Sky> IndexStars(const std::vector<unsigned char>& file) {
  using Cards = std::map<std::string, std::string, std::less<>>;
  std::vector<double> range;
  std::vector<Sky> stars;
  for (std::size_t at = 0; at < file.size();) {
    Cards cards;
    for (bool end = false; !end && at + kFitsBlockSize <= file.size(); at += kFitsBlockSize) {
      for (std::size_t c = 0; c < kFitsBlockSize && !end; c += kFitsCardSize) {
        const std::string_view card(reinterpret_cast<const char*>(&file[at + c]), kFitsCardSize);
        end = card.starts_with("END ");
        if (card.substr(8, 1) == "=") {
          cards.emplace(TrimBlanks(card.substr(0, 8)), ParseFitsValue(card.substr(8)));
        }
      }
    }
    const std::size_t size =
        cards["NAXIS"] == "2" ? std::stoul(cards["NAXIS1"]) * std::stoul(cards["NAXIS2"]) : 0;
    ByteReader data(
        std::span<const unsigned char>(file).subspan(at, std::min(size, file.size() - at)));
    if (cards["TTYPE1"] == "kdtree_range_stars") {
      while (const auto value = data.Double()) range.push_back(*value);
    } else if (cards["TTYPE1"] == "kdtree_data_stars" && range.size() == 7) {
      for (std::size_t i = 0; i < size / 12; ++i) {
        double xyz[3];
        for (int k = 0; k < 3; ++k) {
          xyz[k] = range[k] + static_cast<std::uint32_t>(*data.Int32()) / range[6];
        }
        stars.push_back({std::atan2(xyz[1], xyz[0]), std::asin(std::clamp(xyz[2], -1.0, 1.0))});
      }
    }
    at += (size + kFitsBlockSize - 1) / kFitsBlockSize * kFitsBlockSize;
  }
  return stars;
}

// Where the camera sees the stars that fall inside its frame, in the table's order.
inline std::vector<FieldPixel> FieldStars(const std::vector<Sky>& stars,
                                          const FieldCamera& camera) {
  std::vector<FieldPixel> frame;
  const Sky& centre = camera.centre;
  const double reach = std::cos(camera.side * camera.Pixel() * std::numbers::sqrt2 / 2 * 1.05);
  for (std::size_t i = 0; i < stars.size(); ++i) {
    const Sky& s = stars[i];
    const double cosC = std::sin(centre.dec) * std::sin(s.dec) +
                        std::cos(centre.dec) * std::cos(s.dec) * std::cos(s.ra - centre.ra);
    if (cosC < reach) continue;
    const double xi = std::cos(s.dec) * std::sin(s.ra - centre.ra) / cosC;
    const double eta = (std::cos(centre.dec) * std::sin(s.dec) -
                        std::sin(centre.dec) * std::cos(s.dec) * std::cos(s.ra - centre.ra)) /
                       cosC;
    const double r = camera.rotation;
    const double u = (xi * std::cos(r) - eta * std::sin(r)) / camera.Pixel();
    const double v = (xi * std::sin(r) + eta * std::cos(r)) / camera.Pixel();
    const double x = camera.Middle() - u, y = camera.Middle() + v;
    if (x > 1 && x < camera.side && y > 1 && y < camera.side) frame.push_back({x, y, i});
  }
  return frame;
}

// The sky the camera sees at pixel p.
inline Sky CameraSky(const FieldCamera& camera, FieldPixel p) {
  const double u = camera.Middle() - p.x, v = p.y - camera.Middle(), r = camera.rotation;
  const double xi = (u * std::cos(r) + v * std::sin(r)) * camera.Pixel();
  const double eta = (-u * std::sin(r) + v * std::cos(r)) * camera.Pixel();
  const double d0 = camera.centre.dec;
  const double denominator = std::cos(d0) - eta * std::sin(d0);
  return {camera.centre.ra + std::atan2(xi, denominator),
          std::atan2(std::sin(d0) + eta * std::cos(d0), std::hypot(xi, denominator))};
}

inline double SeparationArcsec(Sky a, Sky b) {
  const double cosine =
      std::sin(a.dec) * std::sin(b.dec) + std::cos(a.dec) * std::cos(b.dec) * std::cos(a.ra - b.ra);
  return std::acos(std::min(1.0, cosine)) / kRadiansPerDegree * 3600;
}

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
