#pragma once
// For the trailed-mover tests: six 60 s frames, one after the other, of a 512 x 512 star field
// at 1" per pixel with three movers that trail 5, 20 and 40 px per exposure at a signal-to-noise
// ratio of 20, written as FITS files with their TAN plate solution; the stars as the catalog, and
// the truth from outside: astropy's sky place (the frame's header) of each trail's middle at
// mid-exposure, the sum of each trail's light above the sky in the trail aperture's rectangle
// (4 px on each side of the trail and beyond each end), and numpy's least-squares fit of the drawn
// trail to each frame's pixels: where the frame's own noise puts the trail's middle and how far it
// may move it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "astrometry/star_catalog.h"
#include "imagemodel/wcs_solution.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"
#include "tests/trail_render.h"
#include "tracker/synthetic_fits_set.h"

namespace varnu::test {

struct TrailedMover {
  double x = 0.0, y = 0.0;  // the trail's middle on the first frame (a pixel's centre at +0.5)
  double length = 0.0;      // pixels per exposure
  double angle = 0.0;       // degrees, from +x toward +y

  double Cos() const { return std::cos(angle * std::numbers::pi / 180.0); }
  double Sin() const { return std::sin(angle * std::numbers::pi / 180.0); }
  // The trail's middle on frame k (the place at its mid-exposure; a half frame is the midpoint
  // between two): frames follow each other without a gap.
  PixelPosition Middle(double k) const { return {x + k * length * Cos(), y + k * length * Sin()}; }
};

struct TrailedMoverNight {
  static constexpr int kSide = 512, kFrames = 6;
  static constexpr double kExposure = 60.0, kSky = 1000.0, kNoise = 10.0, kSigma = 1.3;
  static constexpr double kZeroPoint = 25.0, kSnr = 20.0;
  static constexpr double kScale = 1.0;                // arcseconds per pixel, the frames' plate
  static constexpr double kFirstStart = 1709323200.0;  // 2024-03-01T20:00:00 UTC, frame 0 opens

  // At SNR 20 in the box of 8 px around the trail (the trail aperture of radius 4).
  static double Flux(const TrailedMover& m) {
    return FluxForSnr(kSnr, 8.0 * (m.length + 8.0), kNoise);
  }
  static double Magnitude(double flux) { return kZeroPoint - 2.5 * std::log10(flux); }

  std::vector<TrailedMover> movers = {
      {60.5, 430.3, 5.0, -15.0}, {70.2, 260.7, 20.0, 10.0}, {40.8, 90.4, 40.0, 18.0}};
  std::vector<PixelPosition> stars;
  std::vector<double> starMagnitudes;
  TempDir dir;
  std::vector<std::string> paths;
  // Oracle answers; empty without astropy.
  std::vector<SkyPosition> starSky;
  std::vector<std::vector<SkyPosition>> moverSky;  // per mover, per half frame from frame 0
  std::vector<std::vector<double>> moverFlux;      // rectangle sums, per mover, per frame
  // The fit of the drawn trail to the frame's pixels: where the frame's noise puts its middle
  // (pixels from the truth, along and across the trail) and how far that noise may move it.
  struct IdealFit {
    double along = 0.0, across = 0.0, sigmaAlong = 0.0, sigmaAcross = 0.0;
  };
  std::vector<std::vector<IdealFit>> idealFits;  // per mover, per frame

  TrailedMoverNight() {
    PlaceStars();
    std::vector<std::uint16_t> planes;
    for (int k = 0; k < kFrames; ++k) Render(k, planes);
    paths = WriteFitsFrames(dir.str(), planes, {kFrames, kSide, kExposure});
    AskOracle();
  }
  bool HasTruth() const { return !moverSky.empty(); }

  CatalogStarList Catalog() const {
    StarCatalog catalog{nullptr};
    for (std::size_t i = 0; i < stars.size(); ++i)
      catalog.AddStar("s" + std::to_string(i), {}, starSky[i].ra, starSky[i].dec, starMagnitudes[i],
                      {}, 0,
                      kStarFromCatalog | kStarInMagnitudeLimits | kStarGenericMagnitudeUsable);
    return catalog.stars;
  }

 private:
  // A grid 50 px apart, clear of every mover's path by 20 px.
  void PlaceStars() {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> magnitude(13.5, 15.5), offset(-0.4, 0.4);
    for (int y = 25; y < kSide - 20; y += 50)
      for (int x = 25; x < kSide - 20; x += 50) {
        const PixelPosition p{x + 0.5 + offset(random), y + 0.5 + offset(random)};
        const double m = magnitude(random);
        bool clear = true;
        for (const TrailedMover& v : movers) {
          const PixelPosition a = v.Middle(0), b = v.Middle(kFrames - 1);
          const double ex = b.x - a.x, ey = b.y - a.y, l2 = ex * ex + ey * ey;
          const double t = std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / l2, 0.0, 1.0);
          if (std::hypot(p.x - a.x - t * ex, p.y - a.y - t * ey) < v.length / 2 + 20) clear = false;
        }
        if (!clear) continue;
        stars.push_back(p);
        starMagnitudes.push_back(m);
      }
  }

  void Render(int k, std::vector<std::uint16_t>& planes) const {
    std::vector<double> plane(std::size_t(kSide) * kSide, kSky);
    for (std::size_t i = 0; i < stars.size(); ++i)
      AddTrail(plane, kSide, kSide, stars[i].x, stars[i].y, stars[i].x, stars[i].y,
               std::pow(10.0, -0.4 * (starMagnitudes[i] - kZeroPoint)), kSigma);
    for (const TrailedMover& m : movers) {
      const PixelPosition c = m.Middle(k);
      const double hx = m.length / 2 * m.Cos(), hy = m.length / 2 * m.Sin();
      AddTrail(plane, kSide, kSide, c.x - hx, c.y - hy, c.x + hx, c.y + hy, Flux(m), kSigma);
    }
    std::mt19937 random(100 + k);
    std::normal_distribution<double> noise(0.0, kNoise);
    for (double v : plane)
      planes.push_back(
          static_cast<std::uint16_t>(std::lround(std::clamp(v + noise(random), 1.0, 65535.0))));
  }

  // Items "sky,k,x,y" (FITS pixels counted from 0) or "sum,k,x,y,a,b,theta": the sum above the
  // sky of the pixels whose centres lie within a along theta and b across of (x, y).
  void AskOracle() {
    const std::string script = R"(
import math
import sys
import numpy as np
from astropy.io import fits
from astropy.wcs import WCS
def erf(a):
    return np.vectorize(math.erf, otypes=[float])(a)
# The pixels' shares of Gaussians of sigma at centres c (pixel i covers i to i + 1), and their
# derivatives by the centre.
def shares(c, n0, n1, sigma):
    i = np.arange(n0, n1, dtype=float)[None, :]
    a, b = (i + 1 - c[:, None]) / sigma, (i - c[:, None]) / sigma
    s = 0.5 * (erf(a / math.sqrt(2)) - erf(b / math.sqrt(2)))
    g = lambda z: np.exp(-0.5 * z * z) / (math.sqrt(2 * math.pi) * sigma)
    return s, g(b) - g(a)
# The least-squares fit of the drawn trail (length, angle and width known) to the frame's pixels
# near it, its middle, flux and sky free: the middle's offset along and across from (x, y), and
# the offset's standard deviations under the frame's noise.
def ideal_fit(data, x, y, length, theta, flux, sigma, noise):
    c, s = math.cos(theta), math.sin(theta)
    reach = length / 2 + 8
    r0, r1 = int(y - reach - 1), int(y + reach + 2)
    c0, c1 = int(x - reach - 1), int(x + reach + 2)
    yy, xx = np.mgrid[r0:r1, c0:c1] + 0.5
    u = (xx - x) * c + (yy - y) * s
    w = -(xx - x) * s + (yy - y) * c
    inside = ((np.abs(u) <= reach) & (np.abs(w) <= 8)).ravel()
    pixels = data[r0:r1, c0:c1].ravel()[inside]
    points = int(math.ceil(length * 10)) + 1
    f = np.linspace(0, 1, points) - 0.5 if points > 1 else np.zeros(1)
    p = np.array([x, y, flux, 1000.0])
    for _ in range(4):
        sx, dsx = shares(p[0] + f * length * c, c0, c1, sigma)
        sy, dsy = shares(p[1] + f * length * s, r0, r1, sigma)
        unit = (sy.T @ sx / points).ravel()[inside]
        byx = (sy.T @ dsx / points).ravel()[inside] * p[2]
        byy = (dsy.T @ sx / points).ravel()[inside] * p[2]
        J = np.stack([byx, byy, unit, np.ones_like(unit)], axis=1)
        step = np.linalg.lstsq(J, pixels - (p[3] + p[2] * unit), rcond=None)[0]
        p = p + step
    cov = np.linalg.inv(J.T @ J)[:2, :2] * noise * noise
    e, n = np.array([c, s]), np.array([-s, c])
    d = p[:2] - [x, y]
    return d @ e, d @ n, math.sqrt(e @ cov @ e), math.sqrt(n @ cov @ n)
cut = sys.argv.index('--')
paths, items, frames = sys.argv[1:cut], sys.argv[cut + 1:], {}
for item in items:
    kind, k, *v = item.split(',')
    k, v = int(k), [float(x) for x in v]
    if k not in frames:
        with fits.open(paths[k]) as f:
            frames[k] = (f[0].header.copy(), np.ascontiguousarray(f[0].data, dtype=np.float64))
    header, data = frames[k]
    if kind == 'sky':
        p = WCS(header).pixel_to_world(v[0], v[1])
        print('%.10f %.10f' % (p.ra.deg, p.dec.deg))
    elif kind == 'fit':
        print('%.6f %.6f %.6f %.6f' % ideal_fit(data, v[0] + 0.5, v[1] + 0.5, *v[2:]))
    else:
        yy, xx = np.mgrid[0:data.shape[0], 0:data.shape[1]]
        u = (xx - v[0]) * np.cos(v[4]) + (yy - v[1]) * np.sin(v[4])
        w = -(xx - v[0]) * np.sin(v[4]) + (yy - v[1]) * np.cos(v[4])
        inside = (np.abs(u) <= v[2]) & (np.abs(w) <= v[3])
        print('%.3f 0' % (data[inside] - %SKY%).sum())
)";
    std::string text = script;
    text.replace(text.find("%SKY%"), 5, std::to_string(kSky));
    std::vector<std::string> args = paths;
    args.push_back("--");
    const auto item = [&](const char* kind, int k, PixelPosition p, std::vector<double> more) {
      std::ostringstream s;
      s.precision(10);
      s << kind << ',' << k << ',' << p.x - 0.5 << ',' << p.y - 0.5;
      for (double v : more) s << ',' << v;
      args.push_back(s.str());
    };
    for (const PixelPosition& p : stars) item("sky", 0, p, {});
    for (const TrailedMover& m : movers)
      for (int k = 0; k < kFrames; ++k) {
        item("sky", k, m.Middle(k), {});
        item("sky", k, m.Middle(k + 0.5), {});
        item("sum", k, m.Middle(k), {m.length / 2 + 4.0, 4.0, m.angle * std::numbers::pi / 180.0});
        item("fit", k, m.Middle(k),
             {m.length, m.angle * std::numbers::pi / 180.0, Flux(m), kSigma, kNoise});
      }
    const auto out = PythonOutput("import astropy.wcs, numpy", text, args);
    if (!out) return;
    std::istringstream lines(*out);
    const auto next = [&] {
      SkyPosition p;
      lines >> p.ra >> p.dec;
      return p;
    };
    for (std::size_t i = 0; i < stars.size(); ++i) starSky.push_back(next());
    for (std::size_t i = 0; i < movers.size(); ++i) {
      moverSky.emplace_back();
      moverFlux.emplace_back();
      idealFits.emplace_back();
      for (int k = 0; k < kFrames; ++k) {
        moverSky.back().push_back(next());
        moverSky.back().push_back(next());
        moverFlux.back().push_back(next().ra);
        IdealFit fit;
        lines >> fit.along >> fit.across >> fit.sigmaAlong >> fit.sigmaAcross;
        idealFits.back().push_back(fit);
      }
    }
    if (!lines) moverSky.clear();
  }
};

// Arcseconds between two sky places.
inline double ArcsecBetween(const SkyPosition& a, const SkyPosition& b) {
  const double d = std::numbers::pi / 180.0;
  const double dra = (a.ra - b.ra) * std::cos(b.dec * d), ddec = a.dec - b.dec;
  return std::hypot(dra, ddec) * 3600.0;
}

}  // namespace varnu::test
