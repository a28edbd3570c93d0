#include "satellites/grid_fit.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <new>

#include "compute/compute_device.h"
#include "compute/kernel_source.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "satellites/grid_fit_lanes.h"
#include "satellites/tle_residuals.h"

namespace {

using Clock = std::chrono::steady_clock;

// Rows of sub-pass 0 timed for the estimate: 65,536 grid points.
constexpr std::uint64_t kCostRows = 16;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// An RMSE of exactly 0 is passed over.
void KeepIfBetter(double rms, std::uint64_t slot, std::uint64_t index, std::span<double> slotScores,
                  std::span<std::uint64_t> slotIndices) {
  if (rms == 0.0) return;
  if (slotScores[slot] < 0 || rms < slotScores[slot]) {
    slotScores[slot] = rms;
    slotIndices[slot] = index;
  }
}

// The slots of four grid points of one sub-pass, scored on the vector lanes; the lanes those
// leave (deep space, elements that cannot be propagated) one at a time.
void EvaluateFourGridPoints(const Sgp4Satellite& templateTle,
                            std::span<const TleFitObservation> observations,
                            std::span<const std::array<double, 3>> observerPositions,
                            std::span<const PrecessionMatrix> frames,
                            std::span<const GridLaneObservation> laneObservations,
                            const TleGrid& grid, std::uint64_t start,
                            const std::array<std::uint64_t, kGridLanes>& slots,
                            std::span<double> slotScores, std::span<std::uint64_t> slotIndices) {
  GridLaneValues values;
  for (int lane = 0; lane < kGridLanes; ++lane)
    values[lane] = DecodeGridIndex(grid, start + slots[lane]);
  std::array<double, kGridLanes> rms;
  const unsigned scored = GridRmsFourLanes(templateTle, values, laneObservations, rms);
  for (int lane = 0; lane < kGridLanes; ++lane) {
    if (!(scored >> lane & 1u))
      rms[lane] = TleRmsResidual({}, WithGridElements(templateTle, values[lane]), observations,
                                 observerPositions, frames);
    KeepIfBetter(rms[lane], slots[lane], start + slots[lane], slotScores, slotIndices);
  }
}

}  // namespace

void OfferToBestList(std::span<GridBestEntry> best, double score, std::uint64_t index) {
  for (std::size_t i = 0; i < best.size(); ++i) {
    if (best[i].score >= 0 && best[i].score <= score) continue;
    std::move_backward(best.begin() + static_cast<std::ptrdiff_t>(i), best.end() - 1, best.end());
    best[i] = {score, index};
    return;
  }
}

void EvaluateGridPoint(const Sgp4Satellite& templateTle,
                       std::span<const TleFitObservation> observations,
                       std::span<const std::array<double, 3>> observerPositions,
                       std::span<const PrecessionMatrix> frames, const TleGrid& grid,
                       std::int32_t subPass, std::span<double> slotScores,
                       std::span<std::uint64_t> slotIndices, int column, int row) {
  const std::uint64_t slot = static_cast<std::uint64_t>(row) * kGridColumns + column;
  const std::uint64_t index = static_cast<std::uint64_t>(subPass) * kGridSlots + slot;
  if (index >= static_cast<std::uint64_t>(grid.total)) return;
  const Sgp4Satellite point = WithGridElements(templateTle, DecodeGridIndex(grid, index));
  const double rms = TleRmsResidual({}, point, observations, observerPositions, frames);
  KeepIfBetter(rms, slot, index, slotScores, slotIndices);
}

GridEvaluation DefaultGridEvaluation() {
  return GridLanesSupported() ? GridEvaluation::kFourLanes : GridEvaluation::kOnePoint;
}

void GridFitWorker(const Sgp4Satellite& templateTle,
                   std::span<const TleFitObservation> observations,
                   std::span<const std::array<double, 3>> observerPositions,
                   std::span<const PrecessionMatrix> frames, const TleGrid& grid,
                   std::int32_t subPass, int rows, std::span<double> slotScores,
                   std::span<std::uint64_t> slotIndices, int threadCount, int threadIndex,
                   const std::function<bool()>& aborted, GridEvaluation evaluation) {
  const auto threads = static_cast<std::uint64_t>(threadCount);
  const auto own = static_cast<std::uint64_t>(threadIndex);
  // The slots past the grid's end do nothing; stop at the first of them.
  const std::uint64_t start = static_cast<std::uint64_t>(subPass) * kGridSlots;
  const std::uint64_t left = static_cast<std::uint64_t>(grid.total) - start;
  const std::uint64_t end =
      std::min({kGridSlots, left, static_cast<std::uint64_t>(rows) * kGridColumns});
  std::uint64_t evaluated = 0;
  std::uint64_t slot = own;
  if (evaluation == GridEvaluation::kFourLanes && frames.size() == observations.size()) {
    const std::vector<GridLaneObservation> laneObservations =
        GridLaneObservations(templateTle, observations, observerPositions, frames);
    for (; slot + (kGridLanes - 1) * threads < end; slot += kGridLanes * threads) {
      evaluated += kGridLanes;
      if (aborted && evaluated % kGridColumns == 0 && aborted()) return;
      EvaluateFourGridPoints(
          templateTle, observations, observerPositions, frames, laneObservations, grid, start,
          {slot, slot + threads, slot + 2 * threads, slot + 3 * threads}, slotScores, slotIndices);
    }
  }
  for (; slot < end; slot += threads) {
    if (aborted && ++evaluated % kGridColumns == 0 && aborted()) return;
    EvaluateGridPoint(templateTle, observations, observerPositions, frames, grid, subPass,
                      slotScores, slotIndices, static_cast<int>(slot % kGridColumns),
                      static_cast<int>(slot / kGridColumns));
  }
}

std::string GridDurationText(std::string_view label, double seconds) {
  const std::string name(label);
  if (seconds < 60) return PrintfText("%s=[%.0f] sec", name.c_str(), seconds);
  if (seconds < 3600) return PrintfText("%s=[%.1f] min", name.c_str(), seconds / 60);
  if (seconds < 48 * 3600) return PrintfText("%s=[%.2f] hrs", name.c_str(), seconds / 3600);
  return PrintfText("%s=[%.1f] days", name.c_str(), seconds / 86400);
}

std::string GridFitKernelPath() {
  return GetExeFolder() + "/000_kernels/kernel_fit_tle.cl";
}

bool GridFit::Run(GridFitSink& sink, CustomFitSettings& settings,
                  std::span<const TleFitObservation> observations,
                  std::span<const std::array<double, 3>> observerPositions,
                  const Sgp4Satellite& templateTle, Sgp4Satellite& result,
                  std::string_view kernelPath) {
  sink_ = &sink;
  settings_ = &settings;
  template_ = &templateTle;
  result_ = &result;
  observations_.clear();
  observerPositions_.assign(observerPositions.begin(), observerPositions.end());
  observationRecords_.clear();
  for (const TleFitObservation& o : observations) {
    observations_.push_back({o.jd, o.ra, o.dec, {}});
    observationRecords_.insert(observationRecords_.end(), {o.jd, o.ra, o.dec});
  }
  frames_ = ObservationFrames(observations_);
  std::string source;
  if (!cpuMode_) {
    std::optional<std::string> text = ReadOpenCLKernel(kernelPath);
    if (!text) {
      sink.ReportError("Failed to load kernel from file.");
      return false;
    }
    source = std::move(*text);
  }
  if (!SetUp(source)) {
    Release();
    return false;
  }
  const Clock::time_point start = Clock::now();
  bool ok = true;
  while (ok && progress_.passNumber <= progress_.passCount) {
    ok = RunPass();
    ++progress_.passNumber;
  }
  sink.DeliverTiming(MillisecondsSince(start), subPassMsTotal_);
  Release();
  return ok;
}

bool GridFit::SetUp(std::string_view kernelSource) {
  best_.fill({});
  progress_ = {};
  subPassMsTotal_ = 0;
  try {
    slotScores_.assign(kGridSlots, -1.0);
    slotIndices_.assign(kGridSlots, 0);
  } catch (const std::bad_alloc&) {
    sink_->ReportError("GridFit: not enough memory for the slot arrays.");
    return false;
  }
  if (cpuMode_) return true;
  return SetUpDevice(kernelSource);
}

bool GridFit::RunPass() {
  if (sink_->AbortRequested()) return false;
  if (passResults_.empty()) passResults_.resize(static_cast<std::size_t>(progress_.passCount));
  const Clock::time_point passStart = Clock::now();
  std::fill(slotScores_.begin(), slotScores_.end(), -1.0);
  std::fill(slotIndices_.begin(), slotIndices_.end(), 0);
  grid_ = BuildTleGrid(*settings_, *template_);
  // The sub-pass number is a 32-bit kernel argument.
  if (grid_.total < 0 || grid_.total / kGridSlots >= std::numeric_limits<std::int32_t>::max()) {
    sink_->ReportError("GridFit: the grid holds too many points.");
    return false;
  }
  if (!cpuMode_ && !StartDevicePass()) return false;
  if (progress_.passNumber == 1 && !SayCost()) return false;
  best_.fill({});
  const auto total = static_cast<std::uint64_t>(grid_.total);
  const double subPasses = static_cast<double>(total) / static_cast<double>(kGridSlots);
  for (std::int32_t s = 0;; ++s) {
    if (sink_->AbortRequested()) return false;
    const Clock::time_point subPassStart = Clock::now();
    if (cpuMode_)
      RunCpuSubPass(s);
    else if (!RunDeviceSubPass(s))
      return false;
    if (sink_->AbortRequested()) return false;  // a CPU sub-pass may have stopped early
    const double subPassMs = MillisecondsSince(subPassStart);
    subPassMsTotal_ += subPassMs;
    if (s == 0 && progress_.passNumber == 1) SaySubPassCost(subPassMs);
    progress_.elapsedMs = MillisecondsSince(passStart);
    progress_.percent = s / subPasses * 100;
    sink_->ShowProgress(progress_);
    if (static_cast<std::uint64_t>(s + 1) * kGridSlots >= total) break;
  }
  if (!cpuMode_ && !ReadDeviceSlots()) return false;
  for (std::uint64_t slot = 0; slot < kGridSlots; ++slot)
    if (slotScores_[slot] >= 0) OfferToBestList(best_, slotScores_[slot], slotIndices_[slot]);
  if (best_[0].score < 0) return true;  // no point could be scored
  const std::array<double, kGridElementCount> values = DecodeGridIndex(grid_, best_[0].index);
  std::array<double, 7>& record = passResults_[static_cast<std::size_t>(progress_.passNumber - 1)];
  std::copy(values.begin(), values.end(), record.begin());
  record[6] = best_[0].score;
  *result_ = WithGridElements(*result_, values);
  sink_->DeliverResult(best_[0].score, *result_);
  return true;
}

// The first rows of sub-pass 0, timed, give the rate the log's estimate of the grid takes. The
// sub-pass scores their slots again, to the same values.
bool GridFit::SayCost() {
  const auto total = static_cast<std::uint64_t>(grid_.total);
  const std::uint64_t rows =
      std::min<std::uint64_t>(kCostRows, (total + kGridColumns - 1) / kGridColumns);
  const Clock::time_point start = Clock::now();
  if (cpuMode_)
    RunCpuSubPass(0, static_cast<int>(rows));
  else if (!RunDeviceSubPass(0, static_cast<int>(rows)))
    return false;
  if (sink_->AbortRequested()) return false;
  const double seconds = std::max(MillisecondsSince(start) / 1000, 1e-6);
  const double rate = static_cast<double>(std::min(total, rows * kGridColumns)) / seconds;
  const std::uint64_t subPasses = (total + kGridSlots - 1) / kGridSlots;
  sink_->LogLine(PrintfText(
      "Grid=[%.4g] points in [%llu] sub-pass(es); %s at [%.0f] points/s",
      static_cast<double>(total), static_cast<unsigned long long>(subPasses),
      GridDurationText("estimated time", static_cast<double>(total) / rate).c_str(), rate));
  return true;
}

// The whole grid at the rate of its first full sub-pass.
void GridFit::SaySubPassCost(double subPassMs) {
  const auto total = static_cast<std::uint64_t>(grid_.total);
  if (total <= kGridSlots) return;
  const std::uint64_t subPasses = (total + kGridSlots - 1) / kGridSlots;
  const double seconds = subPassMs / 1000 * static_cast<double>(total) / kGridSlots;
  sink_->LogLine(PrintfText("Sub-pass 1 of [%llu] took [%.1f] sec; %s",
                            static_cast<unsigned long long>(subPasses), subPassMs / 1000,
                            GridDurationText("estimated time", seconds).c_str()));
}

void GridFit::RunCpuSubPass(std::int32_t subPass, int rows) {
  auto work = [&](int thread) {
    GridFitWorker(
        *template_, observations_, observerPositions_, frames_, grid_, subPass, rows, slotScores_,
        slotIndices_, threadCount_, thread, [this] { return sink_->AbortRequested(); },
        evaluation_);
  };
  if (CpuThreadPool* pool = device_.Workers()) {
    pool->Reserve(threadCount_);
    pool->Run(threadCount_, work, threadCount_);
  } else {
    for (int t = 0; t < threadCount_; ++t) work(t);
  }
}
