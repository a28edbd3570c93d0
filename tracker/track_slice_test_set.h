#pragma once
// For the tracking-driver tests: the pixels of a synthetic set (Gaussian sky noise from a fixed
// seed, optionally one Gaussian source moving in x) and a small search.

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "tracker/tracker_params.h"

struct SyntheticSetSpec {
  int frames = 11;
  int size = 128;
  double interval = 120.0;  // seconds between frame starts
  double exposure = 60.0;
  double background = 1000.0;
  double noise = 10.0;
  unsigned seed = 20240611;
  double sourcePeak = 0.0;  // 0: no source
  double sourceSigma = 1.2;
  double sourceX = 40.0, sourceY = 64.0;  // on the first frame
  double pixelsPerFrame = 1.0;            // x motion
};

inline std::vector<std::uint16_t> SyntheticPixels(const SyntheticSetSpec& s) {
  std::mt19937 random(s.seed);
  std::normal_distribution<double> noise(0.0, s.noise);
  std::vector<std::uint16_t> pixels(std::size_t(s.frames) * s.size * s.size);
  for (int k = 0; k < s.frames; ++k) {
    const double cx = s.sourceX + s.pixelsPerFrame * k;
    for (int y = 0; y < s.size; ++y)
      for (int x = 0; x < s.size; ++x) {
        const double r2 = (x - cx) * (x - cx) + (y - s.sourceY) * (y - s.sourceY);
        double v = s.background + noise(random);
        v += s.sourcePeak * std::exp(-r2 / (2.0 * s.sourceSigma * s.sourceSigma));
        pixels[(std::size_t(k) * s.size + y) * s.size + x] =
            static_cast<std::uint16_t>(std::lround(v));
      }
  }
  return pixels;
}

inline TrackerParams SmallSearch() {
  TrackerParams p;
  p.Granularity = 67;
  p.RateStart = 100.0;  // up to 12 px over the run
  p.RateStop = 999999.0;
  p.Step = 0.5;
  p.CropEdges = 1;
  p.CropPixels = 30;
  p.MinTravel = 5.0;
  return p;
}
