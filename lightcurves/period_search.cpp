/*
 * Finds the period of a lightcurve by folding its points at many trial periods, fitting a Fourier
 * series or a binned median table to each, and keeping the RMSE and amplitude. PeriodSearchRun
 * divides the period range among threads; each fills the result list of its own job, while
 * progress and completion are counted in a shared record under mutexes. Once the threads are
 * finished, the merged trials, in order of period, go to FindCandidatePeriods, which takes the
 * turning points of the RMSE curve as candidates and estimates the uncertainty of the best. The
 * remaining functions refit a chosen period for drawing and format the results as text.
 */
#include "lightcurves/period_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/printf_text.h"
#include "lightcurves/binned_median.h"
#include "lightcurves/fourier_fit.h"

namespace {

constexpr std::size_t kMaxCandidates = 200;

// With several sets a point is compared with the curve of its own group. The groups were built
// from the same points in the same order, so index i fits both.
double PointModel(const FourierSeriesFit& fit, double phase, std::size_t i) {
  return fit.groups.empty() ? fit.Evaluate(phase) : fit.EvaluateInGroup(phase, fit.groups[i]);
}

// The table knows no groups, so the index is ignored; the overload lets Measure and ApplyModel
// treat both models alike.
double PointModel(const BinnedMedianTable& table, double phase, std::size_t) {
  return table.Evaluate(phase);
}

template <class Model>
TrialFit Measure(const Model& model, std::span<const LightcurvePoint> points,
                 std::span<const double> phases, int samples) {
  // The RMSE comes from the points, the amplitude from the curve sampled at k / samples, peak to
  // peak. With samples at 0 or below, the amplitude is left as TrialFit sets it.
  TrialFit fit;
  if (!points.empty()) {
    double sum = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double d = PointModel(model, phases[i], i) - points[i].magnitude;
      sum += d * d;
    }
    fit.rmse = std::sqrt(sum / static_cast<double>(points.size()));
  }
  if (samples <= 0) return fit;
  // Both extremes start from a real curve value; starting at 0 would turn magnitudes around 12
  // into an amplitude of 12.
  double lo = model.Evaluate(0.0), hi = lo;
  for (int k = 1; k < samples; ++k) {
    const double v = model.Evaluate(static_cast<double>(k) / samples);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  fit.amplitude = hi - lo;
  return fit;
}

std::vector<double> Phases(double period, double offset, std::span<const LightcurvePoint> points,
                           double epoch) {
  // The phases keep the order of the points, because callers pair the two by index.
  std::vector<double> phases;
  phases.reserve(points.size());
  for (const LightcurvePoint& p : points)
    phases.push_back(FoldPhase(p.time, period, offset, epoch));
  return phases;
}

void FitFourier(FourierSeriesFit& fit, std::span<const double> phases,
                std::span<const LightcurvePoint> points, int order) {
  fit.rangeStart = 0.0;
  fit.rangeEnd = 1.0;
  fit.points.clear();
  fit.points.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i)
    fit.points.emplace_back(phases[i], points[i].magnitude);
  // Points, range and groups must be in place before Fit runs.
  fit.groups = ZeroPointGroups(points);
  fit.Fit(order);
}

void FitBinnedMedian(BinnedMedianTable& table, std::span<const double> phases,
                     std::span<const LightcurvePoint> points, int order) {
  // The order goes into Init here, not into a final fit call. The steps depend on each other:
  // medians need all points added, and empty bins are filled before Transform works on the table.
  table.Init(order, 0.0, 1.0);
  for (std::size_t i = 0; i < points.size(); ++i) table.Add(phases[i], points[i].magnitude);
  table.ComputeMedians();
  table.FillEmptyBins();
  table.Transform();
}

// Fits the model of the kind and hands it to use.
template <class Use>
void WithModel(std::int32_t kind, double period, double offset,
               std::span<const LightcurvePoint> points, double epoch, int order, Use use) {
  // The model built below lives only during the call of use, so use must not keep a reference to
  // it. It is instantiated for both model types and has to accept either.
  const std::vector<double> phases = Phases(period, offset, points, epoch);
  // Any kind other than the binned median is fitted as a Fourier series.
  if (kind == kModelBinnedMedian) {
    BinnedMedianTable table;
    FitBinnedMedian(table, phases, points, order);
    use(table, phases);
  } else {
    FourierSeriesFit fit;
    FitFourier(fit, phases, points, order);
    use(fit, phases);
  }
}

// Direction of the RMSE curve from one trial to the next.
struct DirectionTracker {
  int direction = 0;  // 1 rising, -1 falling, 0 before the first comparison
  bool haveDirection = false;
  // True when trial i turns the direction (trial i - 1 is then a turning point).
  bool Step(const std::span<const LightcurvePoint> trials, std::size_t i) {
    // The state carries over from call to call, so trials have to be passed one after another in
    // rising order.
    if (i == 0) return false;
    const double a = trials[i - 1].magnitude, b = trials[i].magnitude;
    // Equal values keep the current direction; at the very first comparison they count as falling.
    // RMSE values 5, 5, 6 therefore turn at trial 2 and make trial 1 a turning point.
    int d = b > a ? 1 : b < a ? -1 : (haveDirection ? direction : -1);
    const bool turned = haveDirection && d != direction;
    direction = d;
    haveDirection = true;
    return turned;
  }
};

// Keeps the offered trial with the smallest distance; on a tie the earlier one stays.
struct SideChoice {
  std::optional<std::size_t> index;
  double e = 0.0;
  void Offer(std::size_t i, double distance) {
    if (!index || distance < e) {
      index = i;
      e = distance;
    }
  }
};

// The squared RMSE a trial may reach and still count as good as the best.
double RmseThreshold(double bestValue, std::size_t pointCount, double span, int order,
                     int zeroPoints) {
  // The degrees of freedom left, at least 1 so that the division holds. With 100 points, a span of
  // 10, order 4 and one zero point, d is 100 - 19 = 81, and a best value of 2.0 gives a threshold
  // of 4 * (1 + 1/81), about 4.049.
  const double d =
      std::max(1.0, static_cast<double>(pointCount) - (span + 2.0 * order + zeroPoints));
  return bestValue * bestValue * (1.0 + 1.0 / d);
}

// Within this many percent of the threshold counts as reaching it.
constexpr double kNearPercent = 10.0;

// Walks through the trials and looks on each side of the best for the one whose squared RMSE comes
// nearest the threshold. The uncertainty is the distance in period from the best to the closer
// match of the two sides.
double Uncertainty(std::span<const LightcurvePoint> trials, std::size_t best, double threshold) {
  SideChoice left, right;
  bool rightSide = false;
  DirectionTracker tracker;
  for (std::size_t i = 0; i < trials.size(); ++i) {
    // The tracker must see every trial, the best included, or the next comparison would start from
    // a stale direction.
    const bool turned = tracker.Step(trials, i);
    if (i == best) {
      rightSide = true;
      continue;
    }
    // A turn met before the best starts the left choice anew and drops the matches collected so
    // far.
    if (turned && !rightSide) left = {};
    // A turn at trial best + 1 is the minimum itself and is expected; the next one ends the slope
    // to the right.
    if (turned && rightSide && i - 1 != best) break;
    if (i == 0) continue;
    const double v = trials[i].magnitude;
    // For a threshold of 4.05, a trial of 2.05 is off by 0.1525 or 3.8 percent and counts, while
    // 2.2 is off by 19.5 percent and does not.
    const double e = std::abs(v * v - threshold);
    if (threshold > 0 && e * 100.0 / threshold < kNearPercent)
      (rightSide ? right : left).Offer(i, e);
  }
  const double bestPeriod = trials[best].time;
  const SideChoice* side = nullptr;
  if (left.index && right.index)
    side = right.e < left.e ? &right : &left;
  else if (left.index)
    side = &left;
  else if (right.index)
    side = &right;
  // Without a match on either side the uncertainty is 0.
  return side ? std::abs(trials[*side->index].time - bestPeriod) : 0.0;
}

// Relative distance from half the best period that still counts as its alias.
constexpr double kHalfTolerance = 0.02;

// Marks at most one candidate, the constrained one nearest half the best period. With a best of 8
// hours, 4.05 hours is off by 0.0125 and qualifies.
void MarkHalfOfBest(std::span<PeriodCandidate> candidates, double best, double threshold) {
  if (!(best > 0) || !(threshold > 0)) return;
  PeriodCandidate* nearest = nullptr;
  for (PeriodCandidate& c : candidates) {
    if (c.constraint != PeriodConstraint::kConstrained) continue;
    const double off = std::abs(c.period / (best / 2) - 1.0);
    // The difference is signed here: an RMSE below the threshold passes too.
    const bool good = (c.rmse * c.rmse - threshold) * 100.0 / threshold < kNearPercent;
    if (off < kHalfTolerance && good &&
        (!nearest || off < std::abs(nearest->period / (best / 2) - 1.0)))
      nearest = &c;
  }
  if (nearest) nearest->halfOfBest = true;
}

// A model amplitude beyond this many times the magnitudes' range is the fit running wild.
constexpr double kAmplitudeRangeFactor = 2.0;

double MagnitudeRange(std::span<const LightcurvePoint> points) {
  // minmax requires a range that is not empty.
  if (points.empty()) return 0.0;
  const auto [lo, hi] = std::ranges::minmax(points, {}, &LightcurvePoint::magnitude);
  return hi.magnitude - lo.magnitude;
}

double TimeSpan(std::span<const LightcurvePoint> points) {
  if (points.empty()) return 0.0;
  const auto [lo, hi] = std::ranges::minmax(points, {}, &LightcurvePoint::time);
  return hi.time - lo.time;
}

// The widest stretch of phase, around the cycle, that holds no folded point.
double WidestPhaseGap(double period, std::span<const LightcurvePoint> points) {
  // Without points the whole cycle is one gap.
  if (points.empty()) return 1.0;
  // The choice of epoch only rotates the phases and does not change the gaps between them.
  std::vector<double> phases = Phases(period, 0.0, points, points.front().time);
  std::ranges::sort(phases);
  // The gap across the end of the cycle: for phases 0.1, 0.4 and 0.8 it is 0.3, and the inner gap
  // of 0.4 wins. A single point leaves a gap of 1.
  double widest = phases.front() + 1.0 - phases.back();
  for (std::size_t i = 1; i < phases.size(); ++i)
    widest = std::max(widest, phases[i] - phases[i - 1]);
  return widest;
}

// Each candidate's period and RMSE as factors of the first row's.
void SetFactors(std::span<PeriodCandidate> candidates) {
  // The rows must already be sorted, since the first serves as the unit; a zero there gives
  // factors of 0 instead of a division by zero.
  if (candidates.empty()) return;
  const PeriodCandidate first = candidates.front();
  for (PeriodCandidate& c : candidates) {
    c.factorX = first.period != 0 ? c.period / first.period : 0.0;
    c.factorY = first.rmse != 0 ? c.rmse / first.rmse : 0.0;
  }
}

// Called by the worker threads after each trial. Counting and comparing under one lock lets only
// one thread post a given percent; with 1000 steps that is about every tenth trial.
void ReportProgress(PeriodSearchShared& shared) {
  int percent = 0;
  {
    std::lock_guard lock(shared.progressMutex);
    ++shared.completed;
    if (shared.totalSteps <= 0) return;
    percent = static_cast<int>(static_cast<double>(shared.completed) /
                               static_cast<double>(shared.totalSteps) * 100.0);
    if (percent <= shared.postedPercent) return;
    shared.postedPercent = percent;
  }
  // Called after the lock is released, so a slow callback does not block the counter. It runs on
  // the worker threads and must cope with calls from several of them.
  if (shared.onProgress) shared.onProgress(percent);
}

}  // namespace

// Gives each point the number of its set, counted in order of setId: points from sets 7, 3, 7 get
// 1, 0, 1. Sets are told apart by pointer, not by id.
std::vector<int> ZeroPointGroups(std::span<const LightcurvePoint> points) {
  std::vector<const PhotoSet*> sets;
  for (const LightcurvePoint& p : points)
    if (std::ranges::find(sets, p.set) == sets.end()) sets.push_back(p.set);
  std::vector<int> groups;
  // One set needs no separate zero points; callers take the empty result as a fit without groups.
  if (sets.size() < 2) return groups;
  std::ranges::stable_sort(sets, {}, [](const PhotoSet* s) {
    // Points without a set form a group of their own, sorted to the end.
    return s ? s->setId : std::numeric_limits<std::int32_t>::max();
  });
  groups.reserve(points.size());
  for (const LightcurvePoint& p : points)
    groups.push_back(static_cast<int>(std::ranges::find(sets, p.set) - sets.begin()));
  return groups;
}

std::vector<double> FitZeroPointOffsets(std::int32_t kind, double period, double offset,
                                        std::span<const LightcurvePoint> points, double epoch,
                                        int order) {
  std::vector<double> offsets;
  if (kind != kModelFourier || period <= 0.0) return offsets;
  FourierSeriesFit fit;
  FitFourier(fit, Phases(period, offset, points, epoch), points, order);
  if (fit.groups.empty()) return offsets;
  // Each offset is a group's constant relative to the constant term of the fit, listed by group
  // number.
  for (double c : fit.groupConstants()) offsets.push_back(c - fit.constantTerm());
  return offsets;
}

std::string ZeroPointText(std::span<const LightcurvePoint> points,
                          std::span<const double> offsets) {
  // Needs the points that the offsets were fitted to, so that the group numbers agree. A group
  // without a set is labelled with its number plus one. The result reads like "Zero points: 3:
  // +0.012  7: -0.012".
  const std::vector<int> groups = ZeroPointGroups(points);
  std::string text = "Zero points:";
  for (std::size_t g = 0; g < offsets.size(); ++g) {
    const auto at = std::ranges::find(groups, static_cast<int>(g));
    const PhotoSet* set = at != groups.end() ? points[at - groups.begin()].set : nullptr;
    const int label = set ? set->setId : static_cast<int>(g) + 1;
    text += PrintfText("%s%i: %+.3f", g == 0 ? " " : "  ", label, offsets[g]);
  }
  return offsets.empty() ? std::string() : text;
}

bool AmplitudeBeyondData(double amplitude, std::span<const LightcurvePoint> points) {
  // Written as a negation so that an amplitude that is not a number also counts as beyond the
  // data. A range of 0.5 magnitudes allows amplitudes up to 1.0.
  return !(amplitude <= kAmplitudeRangeFactor * MagnitudeRange(points));
}

PeriodConstraint CheckTrialPeriod(double period, double amplitude,
                                  std::span<const LightcurvePoint> points, int order) {
  // Comes first because the phase check divides by the period. The first check that fails names
  // the reason.
  if (!(period > 0) || period > TimeSpan(points)) return PeriodConstraint::kBeyondSpan;
  // An order of 4 requires the widest gap to stay below a quarter of the cycle.
  if (WidestPhaseGap(period, points) >= 1.0 / std::max(1, order))
    return PeriodConstraint::kPhaseGap;
  if (AmplitudeBeyondData(amplitude, points)) return PeriodConstraint::kAmplitude;
  return PeriodConstraint::kConstrained;
}

std::string ConstraintText(PeriodConstraint constraint) {
  switch (constraint) {
    case PeriodConstraint::kBeyondSpan:
      return "longer than the data span";
    case PeriodConstraint::kPhaseGap:
      return "the folded data leave a phase gap the fit cannot span";
    case PeriodConstraint::kAmplitude:
      return "the fitted amplitude is far beyond the data's range";
    case PeriodConstraint::kConstrained:
      break;
  }
  return {};
}

std::string CandidateNote(const PeriodCandidate& candidate) {
  // An unconstrained period is reported as such before anything else.
  if (candidate.constraint != PeriodConstraint::kConstrained)
    return "Unconstrained: " + ConstraintText(candidate.constraint);
  if (candidate.halfOfBest) return "Half the best: the period of a sinusoidal variation";
  return {};
}

std::string SpanNote(double stop, double span, std::int32_t unit) {
  // Both values are in days; the unit only affects the text.
  if (!(stop > span)) return {};
  const std::string name = GetTimeUnitName(unit);
  return PrintfText(
      "Periods over the data span of %.3f %s, up to the %.3f %s tried, are "
      "unconstrained and never chosen.",
      DaysToTimeUnit(span, unit), name.c_str(), DaysToTimeUnit(stop, unit), name.c_str());
}

double DaysToTimeUnit(double days, std::int32_t unit) {
  static constexpr double kPerDay[] = {86400.0, 1440.0, 24.0, 1.0, 1.0 / 7.0, 1.0 / 365.2422};
  return unit >= 0 && unit <= 5 ? days * kPerDay[unit] : 0.0;
}

double ConvertTimeUnit(double value, std::int32_t sourceUnit, std::int32_t targetUnit) {
  // An unknown source unit would make the divisor below 0. An unknown target also yields 0. As an
  // example, 90 minutes are 0.0625 days and so 1.5 hours.
  if (sourceUnit < 0 || sourceUnit > 5) return 0.0;
  const double days = value / DaysToTimeUnit(1.0, sourceUnit);
  return DaysToTimeUnit(days, targetUnit);
}

// Decimals that still show a step of size x: 0.05 gives 2. Zero and negative values reach the end
// and give 8.
int DecimalsForValue(double x) {
  static constexpr double kLimits[] = {0.9999,   0.09999,  0.009999, 0.0009999,
                                       9.999e-5, 9.999e-6, 9.999e-7, 9.999e-8};
  for (int d = 0; d < 8; ++d)
    if (x >= kLimits[d]) return d;
  return 8;
}

std::string GetTimeUnitName(std::int32_t unit) {
  static constexpr const char* kNames[] = {"seconds", "minutes", "hours", "days", "weeks", "years"};
  return unit >= 0 && unit <= 5 ? kNames[unit] : "<unknown time unit>";
}

double FoldPhase(double t, double period, double offset, double epoch) {
  // fmod keeps the sign of its first argument, so 3650 whole periods are added to keep times
  // before the epoch positive. With period 0.5, a time 0.1 before the epoch becomes 1824.9, leaves
  // 0.4 and gives phase 0.8.
  return std::fmod(t - epoch - offset + 3650.0 * period, period) / period;
}

TrialFit EvaluateFourierTrial(double period, double offset, std::span<const LightcurvePoint> points,
                              double epoch, int samples, int order) {
  TrialFit fit;
  WithModel(kModelFourier, period, offset, points, epoch, order,
            [&](const auto& model, const auto& phases) {
              fit = Measure(model, points, phases, samples);
            });
  return fit;
}

TrialFit EvaluateBinnedMedianTrial(double period, double offset,
                                   std::span<const LightcurvePoint> points, double epoch,
                                   int samples, int order) {
  TrialFit fit;
  WithModel(kModelBinnedMedian, period, offset, points, epoch, order,
            [&](const auto& model, const auto& phases) {
              fit = Measure(model, points, phases, samples);
            });
  return fit;
}

TrialFit EvaluateTrial(std::int32_t kind, double period, double offset,
                       std::span<const LightcurvePoint> points, double epoch, int samples,
                       int order) {
  return kind == kModelBinnedMedian
             ? EvaluateBinnedMedianTrial(period, offset, points, epoch, samples, order)
             : EvaluateFourierTrial(period, offset, points, epoch, samples, order);
}

double ScanTrialPeriods(PeriodSearchShared& shared, std::span<const LightcurvePoint> points,
                        LightcurvePointList& results, std::int32_t modelKind, double from,
                        double to, std::int32_t steps, double epoch, int samples, int order) {
  double bestPeriod = 0.0, bestValue = 0.0;
  if (steps < 1) return bestPeriod;
  // The end of the range is not tried itself, so neighbouring jobs do not repeat the period where
  // they meet.
  const double step = (to - from) / steps;
  for (std::int32_t i = 0; i < steps; ++i) {
    // Checked before each trial, so an abort waits for one fit at most and keeps the results
    // gathered so far.
    if (shared.abort) return bestPeriod;
    const double p = from + i * step;
    const TrialFit fit = EvaluateTrial(modelKind, p, 0.0, points, epoch, samples, order);
    const double value = fit.rmse * 100.0;
    if (i == 0 || value < bestValue) {
      bestValue = value;
      bestPeriod = p;
    }
    // Trials travel as lightcurve points: time holds the period, magnitude the RMSE times 100, and
    // phaseAngle the amplitude. FindCandidatePeriods reads them back the same way.
    LightcurvePoint r;
    r.time = p;
    r.magnitude = value;
    r.phaseAngle = fit.amplitude;
    results.push_back(std::move(r));
    ReportProgress(shared);
  }
  return bestPeriod;
}

PeriodSearchRun::PeriodSearchRun(PeriodSearchRequest request, std::function<void(int)> onProgress,
                                 std::function<void()> onDone)
    : shared_(std::make_shared<PeriodSearchShared>()) {
  const int jobs = std::max(1, static_cast<int>(request.jobs));
  shared_->onProgress = std::move(onProgress);
  shared_->onDone = std::move(onDone);
  shared_->totalSteps = request.steps;
  shared_->jobCount = jobs;
  const double width = (request.stop - request.start) / jobs;
  // Equal, adjoining parts in order of period: 0.1 to 0.4 over 3 jobs gives 0.1 to 0.2, 0.2 to 0.3
  // and 0.3 to 0.4.
  for (int k = 0; k < jobs; ++k) {
    auto job = std::make_shared<Job>();
    job->points = request.points;
    job->from = request.start + k * width;
    job->to = request.start + (k + 1) * width;
    job->steps = request.steps / jobs;
    jobs_.push_back(job);
  }
  // The shared record and all jobs are filled in before the first thread starts, because the
  // threads read them without a lock. Each thread holds its own shared pointers to both.
  for (const auto& job : jobs_)
    threads_.emplace_back([shared = shared_, job, kind = request.modelKind, epoch = request.epoch,
                           samples = request.curveSamples, order = request.order] {
      ScanTrialPeriods(*shared, job->points, job->results, kind, job->from, job->to, job->steps,
                       epoch, samples, order);
      // The last thread is determined under the lock, so onDone runs once, also after an abort. It
      // runs outside the lock and may call Done, but not Wait, since a thread cannot join itself.
      bool last = false;
      {
        std::lock_guard lock(shared->doneMutex);
        last = ++shared->jobsDone == shared->jobCount;
      }
      if (last && shared->onDone) shared->onDone();
    });
}

PeriodSearchRun::~PeriodSearchRun() {
  // Aborting first keeps the wait short. The threads must be joined before their objects are
  // destroyed, or the program would terminate.
  Abort();
  Wait();
}

void PeriodSearchRun::Wait() {
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

bool PeriodSearchRun::Done() const {
  std::lock_guard lock(shared_->doneMutex);
  return shared_->jobsDone == shared_->jobCount;
}

LightcurvePointList PeriodSearchRun::MergedResults() const {
  // The jobs are joined in order of their ranges, so neighbouring trials stay neighbours in
  // period. Call it only after the threads have finished, as they append to their lists without a
  // lock.
  LightcurvePointList merged;
  for (const auto& job : jobs_)
    merged.insert(merged.end(), job->results.begin(), job->results.end());
  return merged;
}

namespace {

// The turning points within the amplitude limits into candidates, constrained ones first by
// RMSE; returns the trial of the best constrained one.
std::optional<std::size_t> CollectCandidates(std::span<const LightcurvePoint> trials, int order,
                                             std::optional<AmplitudeLimits> amplitudes,
                                             std::span<const LightcurvePoint> points,
                                             std::vector<PeriodCandidate>& candidates) {
  std::optional<std::size_t> best;
  DirectionTracker tracker;
  for (std::size_t i = 0; i < trials.size(); ++i) {
    if (!tracker.Step(trials, i)) continue;
    // The turn shows one trial late. Peaks of the RMSE are taken as well as dips, but the first
    // and last trials never are, having a neighbour on one side only.
    const LightcurvePoint& t = trials[i - 1];
    if (amplitudes && (t.phaseAngle < amplitudes->minimum || t.phaseAngle > amplitudes->maximum))
      continue;
    PeriodCandidate c{1.0, 1.0, t.time, t.magnitude, t.phaseAngle, 0};
    // Without the points no check is made.
    if (!points.empty()) c.constraint = CheckTrialPeriod(t.time, t.phaseAngle, points, order);
    candidates.push_back(c);
    if (c.constraint != PeriodConstraint::kConstrained) continue;
    // An index into the trials, which the sorting of the candidates below does not disturb.
    if (!best || t.magnitude < trials[*best].magnitude) best = i - 1;
  }
  std::ranges::stable_sort(candidates, [](const auto& a, const auto& b) {
    const bool aFree = a.constraint != PeriodConstraint::kConstrained;
    const bool bFree = b.constraint != PeriodConstraint::kConstrained;
    return aFree != bFree ? bFree : a.rmse < b.rmse;
  });
  // Cut after sorting, so that the unconstrained and the worst fits are dropped first.
  if (candidates.size() > kMaxCandidates) candidates.resize(kMaxCandidates);
  return best;
}

}  // namespace

PeriodSolution FindCandidatePeriods(std::span<const LightcurvePoint> trials, std::size_t pointCount,
                                    double pointSpan, int order,
                                    std::optional<AmplitudeLimits> amplitudes, int zeroPoints,
                                    std::span<const LightcurvePoint> points) {
  PeriodSolution solution;
  const std::optional<std::size_t> best =
      CollectCandidates(trials, order, amplitudes, points, solution.candidates);
  // Without a constrained turning point there is no solution, yet the unconstrained candidates are
  // still returned with their factors.
  if (!best) {
    SetFactors(solution.candidates);
    return solution;
  }
  solution.period = trials[*best].time;
  solution.rmse = trials[*best].magnitude;
  // The best RMSE is in hundredths like the trials, so the threshold can be compared with their
  // squares directly.
  const double threshold =
      RmseThreshold(solution.rmse, pointCount, pointSpan, order, std::max(1, zeroPoints));
  solution.uncertainty = Uncertainty(trials, *best, threshold);
  MarkHalfOfBest(solution.candidates, solution.period, threshold);
  SetFactors(solution.candidates);
  return solution;
}

LightcurvePointList SampleModelCurve(std::int32_t kind, int samples, double period, double offset,
                                     std::span<const LightcurvePoint> points, double epoch,
                                     int order) {
  LightcurvePointList curve;
  // The folding divides by the period.
  if (period <= 0.0) return curve;
  WithModel(kind, period, offset, points, epoch, order, [&](const auto& model, const auto&) {
    for (int k = 0; k < samples; ++k) {
      LightcurvePoint p;
      // The curve covers phases from 0 up to but not including 1, and leaves out the zero points
      // of single sets.
      p.time = static_cast<double>(k) / samples;
      p.magnitude = model.Evaluate(p.time);
      curve.push_back(std::move(p));
    }
  });
  return curve;
}

void ApplyModel(std::int32_t kind, double period, double offset, std::span<LightcurvePoint> points,
                double epoch, int order) {
  if (period <= 0.0) return;
  // The fit reads the same points whose curveValue is then written. Unlike SampleModelCurve, each
  // value includes the zero point of the point's own set.
  WithModel(kind, period, offset, points, epoch, order, [&](const auto& model, const auto& phases) {
    for (std::size_t i = 0; i < points.size(); ++i)
      points[i].curveValue = PointModel(model, phases[i], i);
  });
}

std::string PeriodText(double periodDays, double uncertaintyDays, double nominalStep,
                       std::int32_t stepUnit, std::int32_t unit) {
  const double p = DaysToTimeUnit(periodDays, unit);
  const double step = ConvertTimeUnit(nominalStep, stepUnit, unit);
  const double u = DaysToTimeUnit(uncertaintyDays, unit);
  // The error shown is never smaller than the search step.
  const double error = u > step ? u : step;
  const int d = DecimalsForValue(step);
  // The inner call writes the decimals into the format, the outer one the number. A period of 0.25
  // days with an uncertainty of 0.001 days and a step of 2 seconds gives, in hours, "Period:
  // 6.0000±0.0240 hours".
  const std::string errorText = PrintfText(PrintfText("±%%.%if", d).c_str(), error);
  return PrintfText(PrintfText("Period: %%.%if%%s %%s", d).c_str(), p, errorText.c_str(),
                    GetTimeUnitName(unit).c_str());
}
