#pragma once
// The transform applier: a run checks the observation text, counts its observations, reads
// the coefficients, downloads the AAVSO charts the observations name (one at a time on a
// worker thread, each step handed back through the step callback), then transforms every
// observation and writes "transform_results.txt" in the data folder.

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "lightcurves/aavso_chart.h"
#include "lightcurves/transform_coefficients.h"
#include "lightcurves/transform_observation.h"
#include "lightcurves/transform_solvers.h"

struct TransformSettings {
  std::string coefficientsPath;
  bool appendDetails = false;
  bool showOriginal = false;
  std::int32_t coefficientSource = 1;  // 0 embedded in the observations, 1 a coefficients file
  TransformMethod method = TransformMethod::kRecommended;
};

inline constexpr int kBandMapCount = 100;
using BandMap = std::map<double, TransformObservation*>;
using BandMaps = std::array<BandMap, kBandMapCount>;

// The comparison and check records of one observation.
struct CompRecords {
  ChartStar comparison;
  std::optional<ChartStar> check;
};

// The first observation of the band not earlier than date, or the one before it when that is
// nearer (the earlier on a tie); the latest when all are earlier.
const TransformObservation* FindNearestObservation(double date, const BandMaps& maps, int band);

class TransformApplier {
 public:
  // step receives 0 (download the next chart) and 1 (all charts done), posted from any thread;
  // the owner answers with DownloadChart and ProcessObservations on its own thread.
  TransformApplier(TransformLog log, std::function<void(int step)> step, std::string host);
  ~TransformApplier();  // waits for a running download
  TransformApplier(const TransformApplier&) = delete;
  TransformApplier& operator=(const TransformApplier&) = delete;

  TransformSettings& settings() { return settings_; }
  bool Downloading() const { return busy_; }

  // The start stage; true when the chart downloads were started.
  bool Start();
  void DownloadChart();
  // The processing stage; true when the results file was written.
  bool ProcessObservations();

  // Exposed for the run's parts.
  std::optional<CompRecords> FindCompStar(const TransformObservation& o) const;
  void Transform(TransformObservation& target, const BandMaps& maps) const;
  const ChartMap& charts() const { return charts_; }
  const CoefficientMap& coefficients() const { return coefficients_; }

 private:
  bool ReadCoefficients();
  bool ReadObservations(BandMaps& maps, std::vector<std::unique_ptr<TransformObservation>>& all);
  void DownloadChartThread(std::string id, ChartRecord* chart);
  bool HeaderColourRule(TransformObservation& target) const;
  void PrintCharts() const;
  void PrintBandMaps(const BandMaps& maps) const;
  void WriteResults(const std::vector<std::unique_ptr<TransformObservation>>& all) const;
  std::string ResultsHeader(const std::vector<std::string>& input) const;
  std::string ResultLine(const TransformObservation& o) const;
  double Coefficient(int index) const;

  TransformLog log_;
  std::function<void(int)> step_;
  std::string host_;
  TransformSettings settings_;
  std::string delimiter_ = "<?>";
  std::string runDelimiter_;
  ObservationHeaderValues header_;
  std::set<std::string> chartIds_;
  std::deque<std::string> chartQueue_;
  ChartMap charts_;
  CoefficientMap coefficients_;
  std::atomic<bool> busy_{false};
  std::atomic<bool> cancel_{false};
  std::thread thread_;
};
