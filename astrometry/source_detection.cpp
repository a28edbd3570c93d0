#include "astrometry/source_detection.h"

#include <algorithm>
#include <mutex>

#include "astrometry/peak_candidates.h"
#include "astrometry/star_measurement.h"
#include "improc/pixel_frame.h"

extern "C" {
#include <astrometry/image2xy.h>
#include <astrometry/simplexy.h>
}

namespace {

// simplexy keeps a cache of its own between runs, so runs take turns.
std::mutex& ExtractorTurn() {
  static std::mutex turn;
  return turn;
}

simplexy_t Parameters(float* image, std::int32_t width, std::int32_t height) {
  simplexy_t s{};
  s.image = image;
  s.nx = width;
  s.ny = height;
  s.dpsf = 1.0f;
  s.plim = 8.0f;
  s.dlim = 1.0f;
  s.saddle = 5.0f;
  s.maxper = 1000;
  s.maxnpeaks = 100000;
  s.maxsize = 2000;
  s.halfbox = 100;
  s.nobgsub = 0;
  s.globalbg = 0.0f;
  s.invert = 0;
  s.sigma = 0.0f;
  return s;
}

// Our image stays ours; the library frees its outputs.
void FreeOutputs(simplexy_t& s) {
  s.image = nullptr;
  s.image_u8 = nullptr;
  simplexy_free_contents(&s);
}

bool AwayFromEdges(float x, float y, std::int32_t width, std::int32_t height) {
  const auto column = static_cast<std::int32_t>(x), row = static_cast<std::int32_t>(y);
  return column >= kSourceEdge && column < width - kSourceEdge && row >= kSourceEdge &&
         row < height - kSourceEdge;
}

DetectedSource Recentroided(const PixelFrame& frame, const simplexy_t& s, std::int32_t i) {
  StarMeasurement m;
  m.peakX = static_cast<std::int32_t>(s.x[i] + 0.5f);
  m.peakY = static_cast<std::int32_t>(s.y[i] + 0.5f);
  RecentroidDetection(frame, m, 1.0);
  return {static_cast<float>(m.x), static_cast<float>(m.y), s.flux[i], s.background[i]};
}

}  // namespace

std::int32_t DetectSources(std::span<const std::uint16_t> pixels, std::int32_t width,
                           std::int32_t height, std::int32_t downsample,
                           std::vector<DetectedSource>& sources) {
  const PixelFrame frame{pixels, width, height};
  if (frame.Empty()) return -1;
  std::vector<float> image(
      pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(std::int64_t{width} * height));
  simplexy_t s = Parameters(image.data(), width, height);
  std::int32_t status = 0;
  {
    const std::lock_guard<std::mutex> lock(ExtractorTurn());
    status = image2xy_run(&s, downsample >= 2 ? downsample : 0, 0);
  }
  if (status != 0) {
    FreeOutputs(s);
    return -1;
  }
  for (std::int32_t i = 0; i < s.npeaks; ++i)
    if (AwayFromEdges(s.x[i], s.y[i], width, height)) sources.push_back(Recentroided(frame, s, i));
  FreeOutputs(s);
  std::stable_sort(sources.begin(), sources.end(), CompareSourceFlux);
  if (sources.size() > kMaxDetectedSources) sources.resize(kMaxDetectedSources);
  return 0;
}
