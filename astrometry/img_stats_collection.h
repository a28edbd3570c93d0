#pragma once
// One collection of image statistics: a sample of the catalog's usable stars measured on the
// shown image by N threads, each on its own copy of the catalog, records handed to the report
// one at a time.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "astrometry/img_stats_measure.h"
#include "astrometry/img_stats_report.h"
#include "astrometry/img_stats_settings.h"
#include "astrometry/star_catalog.h"
#include "imagemodel/wcs_solution.h"

struct ImgStatsFrame {
  std::optional<WCSSolution> solution;  // a copy of the first frame's
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t magnitudeFrame = -1;  // the shown plain frame's index; -1 a stack
  double gain = 1.0;                 // camera gain of the active observatory
};

// Called from the collecting threads, never two at once.
struct ImgStatsSinks {
  std::function<void(const StarStatRecord& record, int maxStars)> record;
  std::function<void()> done;
  std::function<void(int percent)> progress;
};

// The message for settings that cannot start a collection.
std::optional<std::string> ImgStatsSettingsError(const ImgStatsSettings& settings);
// The message for settings or a catalog that cannot start a collection.
std::optional<std::string> ImgStatsStartError(const ImgStatsSettings& settings,
                                              const StarCatalog* catalog);

// The usable stars copied, shuffled by the selection and cut to max stars.
CatalogStarList ImgStatsSample(const StarCatalog& catalog, const ImgStatsSettings& settings);

class ImgStatsCollection {
 public:
  ImgStatsCollection() = default;
  ImgStatsCollection(const ImgStatsCollection&) = delete;
  ImgStatsCollection& operator=(const ImgStatsCollection&) = delete;
  // Aborts and waits for the threads.
  ~ImgStatsCollection();

  // False while a collection runs or without a plate solution. The threads work on copies of the
  // catalog made here, so the catalog may change once Start returns.
  bool Start(const StarCatalog& catalog, const ImgStatsSettings& settings,
             const ImgStatsFrame& frame, StarMeasurer measurer, ImgStatsSinks sinks);
  void Abort() { abort_ = true; }
  void Wait();
  bool InProgress() const { return inProgress_; }
  const CatalogStarList& sample() const { return sample_; }

 private:
  void Run(std::size_t index, std::size_t threads);
  void Collect(std::size_t index, std::size_t threads);
  bool MeasureCatalogStar(const StarCatalog& copy, const CatalogStar& star);
  double CatalogMagnitude(const CatalogStar& star) const;
  void SetProgress(int percent);
  void ThreadEnded();

  std::vector<std::unique_ptr<StarCatalog>> copies_;  // one a thread
  std::optional<std::uint16_t> magnitudeBand_;        // of the shown plain frame
  ImgStatsFrame frame_;
  StarMeasurer measurer_;
  ImgStatsSinks sinks_;
  int maxStars_ = 0;
  CatalogStarList sample_;
  std::mutex mutex_;  // the count and the running threads
  std::mutex sendMutex_;
  int count_ = 0;
  std::size_t running_ = 0;
  int progress_ = 0;
  std::atomic<bool> abort_{false};
  std::atomic<bool> inProgress_{false};
  std::vector<std::thread> threads_;
};
