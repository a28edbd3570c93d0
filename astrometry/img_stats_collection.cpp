#include "astrometry/img_stats_collection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "astrometry/catalog_bands.h"
#include "astrometry/catalog_star_list.h"

namespace {

void FillResiduals(StarStatRecord& r) {
  r.eRA = (r.tRA - r.cRA) * 3600.0 * std::cos(r.tDE * std::numbers::pi / 180.0);
  r.eDE = (r.tDE - r.cDE) * 3600.0;
  r.maxRes = std::max(std::abs(r.eRA), std::abs(r.eDE));
  r.dMag = r.tMag - r.cMag;
  r.adMag = std::abs(r.dMag);
}

}  // namespace

std::optional<std::string> ImgStatsSettingsError(const ImgStatsSettings& settings) {
  if (settings.maxStars < 1) return "'Max Stars' must be at least 1";
  if (settings.selection != 0 && settings.selection != 1)
    return "Please choose a valid star selection";
  return std::nullopt;
}

std::optional<std::string> ImgStatsStartError(const ImgStatsSettings& settings,
                                              const StarCatalog* catalog) {
  if (auto error = ImgStatsSettingsError(settings)) return error;
  if (!catalog) return "Star catalog not loaded (1)";
  if (catalog->usableStars.empty()) return "Star catalog not loaded (3)";
  return std::nullopt;
}

CatalogStarList ImgStatsSample(const StarCatalog& catalog, const ImgStatsSettings& settings) {
  CatalogStarList sample;
  for (const CatalogStar* star : catalog.usableStars) sample.push_back(*star);
  ShuffleCatalogStars(sample, settings.selection);
  TrimCatalogStarList(sample, static_cast<std::size_t>(std::max(settings.maxStars, 0)));
  return sample;
}

ImgStatsCollection::~ImgStatsCollection() {
  Abort();
  Wait();
}

bool ImgStatsCollection::Start(const StarCatalog& catalog, const ImgStatsSettings& settings,
                               const ImgStatsFrame& frame, StarMeasurer measurer,
                               ImgStatsSinks sinks) {
  if (inProgress_ || !frame.solution || !measurer) return false;
  Wait();
  frame_ = frame;
  measurer_ = std::move(measurer);
  sinks_ = std::move(sinks);
  maxStars_ = settings.maxStars;
  sample_ = ImgStatsSample(catalog, settings);
  abort_ = false;
  const auto threads = static_cast<std::size_t>(std::max(settings.threadChoice, 0)) + 1;
  copies_.clear();
  for (std::size_t k = 0; k < threads; ++k)
    copies_.push_back(std::make_unique<StarCatalog>(CopyStarCatalog(catalog)));
  magnitudeBand_.reset();
  if (frame.magnitudeFrame >= 0)
    magnitudeBand_ = GetCatalogBandForImage(catalog.settings, catalog, frame.magnitudeFrame);
  count_ = 0;
  progress_ = 0;
  running_ = threads;
  inProgress_ = true;
  if (sinks_.progress) sinks_.progress(0);
  for (std::size_t k = 0; k < threads; ++k)
    threads_.emplace_back([this, k, threads] { Run(k, threads); });
  return true;
}

void ImgStatsCollection::Wait() {
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
  threads_.clear();
}

void ImgStatsCollection::Run(std::size_t index, std::size_t threads) {
  Collect(index, threads);
  ThreadEnded();
}

void ImgStatsCollection::Collect(std::size_t index, std::size_t threads) {
  const StarCatalog& copy = *copies_[index];
  const double total =
      static_cast<double>(std::min(sample_.size(), static_cast<std::size_t>(maxStars_)));
  std::size_t position = 0;
  for (const CatalogStar& star : sample_) {
    if (position++ % threads != index) continue;
    int count = 0;
    {
      std::lock_guard lock(mutex_);
      count = count_;
    }
    SetProgress(static_cast<int>(count / total * 100.0));
    if (abort_) return;
    if (!MeasureCatalogStar(copy, star)) continue;
    std::lock_guard lock(mutex_);
    if (++count_ >= maxStars_) return;
  }
}

bool ImgStatsCollection::MeasureCatalogStar(const StarCatalog& copy, const CatalogStar& star) {
  const PixelPosition p = frame_.solution->SkyToPixel(star.ra, star.dec);
  if (!(p.x >= 0.0 && p.x < frame_.width && p.y >= 0.0 && p.y < frame_.height)) return false;
  StarStatRecord r;
  r.inX = p.x;
  r.inY = p.y;
  r.tRA = star.ra;
  r.tDE = star.dec;
  r.tMag = CatalogMagnitude(star);
  if (const auto m = measurer_(copy, p.x, p.y)) {
    r.ctX = m->x;
    r.ctY = m->y;
    r.cRA = m->ra;
    r.cDE = m->dec;
    r.cMag = m->magnitude;
    r.flux = m->flux * frame_.gain;
    r.fwhm = m->fwhm;
    r.snrObject = m->snrObject;
    r.snrPeak = m->snrPeak;
    r.snrCcd = m->snrCcd;
  }
  FillResiduals(r);
  std::lock_guard send(sendMutex_);
  if (sinks_.record) sinks_.record(r, maxStars_);
  return true;
}

double ImgStatsCollection::CatalogMagnitude(const CatalogStar& star) const {
  return magnitudeBand_ ? StarMagnitudeInBand(star, *magnitudeBand_) : star.magnitude;
}

void ImgStatsCollection::SetProgress(int percent) {
  std::lock_guard send(sendMutex_);
  progress_ = std::max(progress_, percent);
  if (sinks_.progress) sinks_.progress(progress_);
}

void ImgStatsCollection::ThreadEnded() {
  {
    std::lock_guard lock(mutex_);
    if (--running_ > 0) return;
  }
  if (!inProgress_) return;
  inProgress_ = false;
  abort_ = false;
  std::lock_guard send(sendMutex_);
  progress_ = 0;
  if (sinks_.progress) sinks_.progress(0);
  if (sinks_.done) sinks_.done();
}
