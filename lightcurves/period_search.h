#pragma once
// The period search: lightcurve points folded at many trial periods, a periodic model (Fourier
// series or binned median) fitted at each, the RMSE and amplitude of every trial, the turning
// points of the RMSE curve as candidates, and the best period with its uncertainty.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "lightcurves/lightcurve_points.h"

enum PeriodModelKind : std::int32_t { kModelFourier = 0, kModelBinnedMedian = 1 };

// value from the source unit to the target unit (0 seconds .. 5 years); 0 for a unit outside.
double ConvertTimeUnit(double value, std::int32_t sourceUnit, std::int32_t targetUnit);
double DaysToTimeUnit(double days, std::int32_t unit);
int DecimalsForValue(double x);
std::string GetTimeUnitName(std::int32_t unit);
// Phase in [0, 1) of time t at period p (days) with the offset and the reference epoch.
double FoldPhase(double t, double period, double offset, double epoch);

struct TrialFit {
  double rmse = 0.0;
  double amplitude = 0.0;
};

// Why the points cannot hold the fit at a trial period; kConstrained when they can.
enum class PeriodConstraint : std::uint8_t { kConstrained, kBeyondSpan, kPhaseGap, kAmplitude };
// The points constrain a trial period no longer than their span whose fold leaves no empty
// stretch of phase as wide as a cycle of the fit's highest harmonic, and whose model amplitude
// stays within a few times the points' own range of magnitudes.
PeriodConstraint CheckTrialPeriod(double period, double amplitude,
                                  std::span<const LightcurvePoint> points, int order);
bool AmplitudeBeyondData(double amplitude, std::span<const LightcurvePoint> points);
// "longer than the data span" and the like; empty for a constrained period.
std::string ConstraintText(PeriodConstraint constraint);
// The Fourier model fits one zero point per set beside its harmonics, so that nights whose
// brightness moved between them still fold onto one curve. The group of each point, one per set
// in the order of the set numbers; empty when the points come from one set.
std::vector<int> ZeroPointGroups(std::span<const LightcurvePoint> points);
// Each set's fitted zero point less the first set's; empty for one set or the binned median.
std::vector<double> FitZeroPointOffsets(std::int32_t kind, double period, double offset,
                                        std::span<const LightcurvePoint> points, double epoch,
                                        int order);
// "Zero points: 1: +0.000  2: +0.052" by set number; empty without offsets.
std::string ZeroPointText(std::span<const LightcurvePoint> points, std::span<const double> offsets);

TrialFit EvaluateFourierTrial(double period, double offset, std::span<const LightcurvePoint> points,
                              double epoch, int samples, int order);
TrialFit EvaluateBinnedMedianTrial(double period, double offset,
                                   std::span<const LightcurvePoint> points, double epoch,
                                   int samples, int order);
TrialFit EvaluateTrial(std::int32_t kind, double period, double offset,
                       std::span<const LightcurvePoint> points, double epoch, int samples,
                       int order);

// What the jobs of one search share. The jobs hold it too, so it outlives whoever started them.
struct PeriodSearchShared {
  std::atomic<bool> abort{false};
  std::mutex progressMutex;
  std::int64_t completed = 0;
  int postedPercent = 0;
  std::int64_t totalSteps = 0;
  std::mutex doneMutex;
  int jobsDone = 0;
  int jobCount = 0;
  // Called on a worker thread: a higher whole percentage, and once when every job has ended.
  std::function<void(int percent)> onProgress;
  std::function<void()> onDone;
};

struct PeriodSearchRequest {
  LightcurvePointList points;
  std::int32_t modelKind = kModelFourier;
  double start = 0.0;  // days
  double stop = 0.0;
  std::int32_t steps = 8000;
  double epoch = 0.0;  // time of the earliest point
  std::int32_t curveSamples = 1000;
  std::int32_t order = 4;
  std::int32_t jobs = 1;
};

// Trial results: time = period (days), magnitude = RMSE x 100, phaseAngle = amplitude.
// Returns the sub-range's best period (0 before the first trial).
double ScanTrialPeriods(PeriodSearchShared& shared, std::span<const LightcurvePoint> points,
                        LightcurvePointList& results, std::int32_t modelKind, double from,
                        double to, std::int32_t steps, double epoch, int samples, int order);

// One search on request.jobs threads, each over its own copy of the points and its own part of
// the range. The destructor aborts and joins the threads.
class PeriodSearchRun {
 public:
  PeriodSearchRun(PeriodSearchRequest request, std::function<void(int)> onProgress,
                  std::function<void()> onDone);
  ~PeriodSearchRun();
  PeriodSearchRun(const PeriodSearchRun&) = delete;
  PeriodSearchRun& operator=(const PeriodSearchRun&) = delete;

  void Abort() { shared_->abort = true; }
  // Joins every thread.
  void Wait();
  bool Done() const;
  // The jobs' results in job order (ascending period); call after Wait.
  LightcurvePointList MergedResults() const;

 private:
  struct Job {
    LightcurvePointList points;
    LightcurvePointList results;
    double from = 0.0, to = 0.0;
    std::int32_t steps = 0;
  };
  std::shared_ptr<PeriodSearchShared> shared_;
  std::vector<std::shared_ptr<Job>> jobs_;
  std::vector<std::thread> threads_;
};

struct PeriodCandidate {
  double factorX = 1.0;
  double factorY = 1.0;
  double period = 0.0;  // days
  double rmse = 0.0;    // x 100
  double amplitude = 0.0;
  std::int32_t row = 0;
  // Near half the best period and as good as it within the uncertainty's threshold: the
  // fit order's alias of a simple (sinusoidal) variation, whose true period this is.
  bool halfOfBest = false;
  // Never the best; listed after every constrained candidate.
  PeriodConstraint constraint = PeriodConstraint::kConstrained;
};

struct AmplitudeLimits {
  double minimum = 0.0;
  double maximum = 0.0;
};

struct PeriodSolution {
  double period = 0.0;  // days; 0 when no turning point was found
  double rmse = 0.0;
  double uncertainty = 0.0;                 // days
  std::vector<PeriodCandidate> candidates;  // by RMSE, at most 200
};

// pointCount and pointSpan (days) describe the lightcurve the trials were made from, zeroPoints
// the zero points its model fitted. With the points themselves, every candidate is checked and
// an unconstrained one is never the best; without them the trials are taken as they are.
PeriodSolution FindCandidatePeriods(std::span<const LightcurvePoint> trials, std::size_t pointCount,
                                    double pointSpan, int order,
                                    std::optional<AmplitudeLimits> amplitudes = std::nullopt,
                                    int zeroPoints = 1,
                                    std::span<const LightcurvePoint> points = {});
// The Period List's note on a candidate; empty when there is nothing to say.
std::string CandidateNote(const PeriodCandidate& candidate);
// What a search from start to stop (days) leaves out over points spanning span days, in the
// unit: empty when stop is within the span.
std::string SpanNote(double stop, double span, std::int32_t unit);

// The fitted model sampled at phases k / samples (time = phase, magnitude = model).
LightcurvePointList SampleModelCurve(std::int32_t kind, int samples, double period, double offset,
                                     std::span<const LightcurvePoint> points, double epoch,
                                     int order);
// The model at every point's phase, into its curveValue.
void ApplyModel(std::int32_t kind, double period, double offset, std::span<LightcurvePoint> points,
                double epoch, int order);

// "Period: 5.1234±0.0021 hours": the period and its error in the unit, with the decimals of the
// search step; the step stands for the error when the uncertainty is not larger.
std::string PeriodText(double periodDays, double uncertaintyDays, double nominalStep,
                       std::int32_t stepUnit, std::int32_t unit);
