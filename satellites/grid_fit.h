#pragma once
// The grid search of element sets: every combination of the six mean elements on the grid of
// the custom-fit settings is scored by its RMSE against the observations, 4096 x 4096 grid
// points per sub-pass, on an OpenCL device (kernel add_struct) or on CPU threads that compute
// the same RMSE. The combination with the smallest RMSE is the result. Before the search the
// results log says what the grid will cost, at the rate of its first rows, and after the first
// of several sub-passes at that sub-pass's rate.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "satellites/custom_fit_settings.h"
#include "satellites/sgp4_satellite.h"
#include "satellites/tle_fit_observation.h"
#include "satellites/tle_grid.h"

class ComputeDevice;

inline constexpr int kGridRows = 4096;
inline constexpr int kGridColumns = 4096;
inline constexpr std::uint64_t kGridSlots = std::uint64_t{kGridRows} * kGridColumns;
inline constexpr int kGridBestCount = 5;

struct GridFitProgress {
  double elapsedMs = 0;
  int passNumber = 1;
  int passCount = 1;
  double percent = 0;
};

// The custom-fit window's side of a run; its calls come from the run's thread.
class GridFitSink {
 public:
  virtual ~GridFitSink() = default;
  // Polled before every sub-pass, and by the CPU threads during one; any thread.
  virtual bool AbortRequested() = 0;
  // Returns once the window has shown it.
  virtual void ShowProgress(const GridFitProgress& progress) = 0;
  // The pass's best: its RMSE and the template with the six elements of the best point.
  virtual void DeliverResult(double rmse, const Sgp4Satellite& result) = 0;
  // After every run, also an aborted or failed one.
  virtual void DeliverTiming(double totalMs, double subPassMs) = 0;
  // A line of the window's results log.
  virtual void LogLine(std::string_view text) = 0;
  // A failure for the main window's log.
  virtual void ReportError(std::string_view text) = 0;
};

struct GridBestEntry {
  double score = -1;  // -1 empty
  std::uint64_t index = 0;
};

// Inserts before the first larger or empty entry, after equal ones; the last entry drops out.
void OfferToBestList(std::span<GridBestEntry> best, double score, std::uint64_t index);

// The slot (row, column) of a sub-pass: its grid point's RMSE, kept when it beats the slot's.
// frames: the observations' ObservationFrames.
void EvaluateGridPoint(const Sgp4Satellite& templateTle,
                       std::span<const TleFitObservation> observations,
                       std::span<const std::array<double, 3>> observerPositions,
                       std::span<const PrecessionMatrix> frames, const TleGrid& grid,
                       std::int32_t subPass, std::span<double> slotScores,
                       std::span<std::uint64_t> slotIndices, int column, int row);

// How a CPU thread scores its slots: one grid point at a time, or four at a time on the vector
// unit (GridFitLanes), the same RMSEs within rounding.
enum class GridEvaluation { kOnePoint, kFourLanes };
// kFourLanes where the processor has the vector unit.
GridEvaluation DefaultGridEvaluation();

// The slots of one CPU thread in the first rows of a sub-pass: those whose number modulo
// threadCount is its index; it stops early when aborted says so.
void GridFitWorker(const Sgp4Satellite& templateTle,
                   std::span<const TleFitObservation> observations,
                   std::span<const std::array<double, 3>> observerPositions,
                   std::span<const PrecessionMatrix> frames, const TleGrid& grid,
                   std::int32_t subPass, int rows, std::span<double> slotScores,
                   std::span<std::uint64_t> slotIndices, int threadCount, int threadIndex,
                   const std::function<bool()>& aborted,
                   GridEvaluation evaluation = DefaultGridEvaluation());

// "label=[12] sec", "[3.5] min", "[2.25] hrs" or "[19.6] days".
std::string GridDurationText(std::string_view label, double seconds);

// The kernel source beside the executable.
std::string GridFitKernelPath();

struct GridFitDeviceState;

class GridFit {
 public:
  // CPU mode when the device has no command queue; its threads score as evaluation says.
  explicit GridFit(ComputeDevice& device, GridEvaluation evaluation = DefaultGridEvaluation());
  ~GridFit();
  GridFit(const GridFit&) = delete;
  GridFit& operator=(const GridFit&) = delete;

  bool CpuMode() const { return cpuMode_; }
  // One pass over the grid; false when the kernel cannot be loaded or built, a device call
  // fails or the search was aborted. The timing goes to the sink in every case once set up.
  bool Run(GridFitSink& sink, CustomFitSettings& settings,
           std::span<const TleFitObservation> observations,
           std::span<const std::array<double, 3>> observerPositions,
           const Sgp4Satellite& templateTle, Sgp4Satellite& result,
           std::string_view kernelPath = GridFitKernelPath());

 private:
  bool SetUp(std::string_view kernelSource);
  bool SetUpDevice(std::string_view kernelSource);
  bool RunPass();
  bool SayCost();
  void SaySubPassCost(double subPassMs);
  bool StartDevicePass();
  bool RunDeviceSubPass(std::int32_t subPass, int rows = kGridRows);
  bool ReadDeviceSlots();
  void RunCpuSubPass(std::int32_t subPass, int rows = kGridRows);
  void Release();

  ComputeDevice& device_;
  bool cpuMode_ = true;
  int threadCount_ = 1;
  GridEvaluation evaluation_;

  // The run's inputs and its working copies.
  GridFitSink* sink_ = nullptr;
  CustomFitSettings* settings_ = nullptr;
  const Sgp4Satellite* template_ = nullptr;
  Sgp4Satellite* result_ = nullptr;
  std::vector<TleFitObservation> observations_;
  std::vector<std::array<double, 3>> observerPositions_;
  std::vector<PrecessionMatrix> frames_;    // TemeToJ2000 per observation
  std::vector<double> observationRecords_;  // jd, ra, dec per observation
  TleGrid grid_{};
  std::vector<double> slotScores_;
  std::vector<std::uint64_t> slotIndices_;
  std::array<GridBestEntry, kGridBestCount> best_{};
  std::vector<std::array<double, 7>> passResults_;
  GridFitProgress progress_;
  double subPassMsTotal_ = 0;
  std::unique_ptr<GridFitDeviceState> deviceState_;
};
