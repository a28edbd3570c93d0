/*
 * Sorts the points of one cycle into equal bins, reduces each bin to a median and evaluates a
 * smooth curve from the low harmonics of those medians. The steps share bins_ and run in a fixed
 * order: Init, Add for the points, ComputeMedians, FillEmptyBins, Transform, then Evaluate as
 * often as wanted. Until Transform has run, Evaluate finds no spectrum or the zeros from Init and
 * returns 0.
 */
#include "lightcurves/binned_median.h"

#include <kiss_fft.h>

#include <cmath>

#include "compute/quick_select.h"

// Transform casts the complex<float> buffers to kiss_fft_cpx in place, which needs equal element
// sizes.
static_assert(sizeof(kiss_fft_cpx) == sizeof(std::complex<float>));

BinnedMedianTable::~BinnedMedianTable() {
  Release();
}

void BinnedMedianTable::Release() {
  bins_.clear();
  bins_.shrink_to_fit();
  spectrum_.clear();
  transformInput_.clear();
  if (ownsPlan_ && fftPlan_) kiss_fft_free(fftPlan_);
  // With the plan null, a second Release frees nothing and Transform returns at once.
  fftPlan_ = nullptr;
  ownsPlan_ = false;
}

void BinnedMedianTable::Init(int order, double x0, double x1) {
  Release();
  binCount_ = kBinCount;
  order_ = order;
  fftPlan_ = kiss_fft_alloc(kBinCount, 0, nullptr, nullptr);
  ownsPlan_ = true;
  transformInput_.assign(kBinCount, {});
  spectrum_.assign(kBinCount, {});
  bins_.assign(kBinCount, {});
  rangeStart_ = x0;
  rangeEnd_ = x1;
}

void BinnedMedianTable::Add(double x, double value) {
  const double d = rangeEnd_ - rangeStart_;
  const double t = d > 0 ? (x - rangeStart_) / d : 0.0;
  const double scaled = binCount_ * t;
  // Tested as a double, since converting an out-of-range value to int is undefined; the negated
  // form also drops NaN. The cast below truncates toward zero, so a scaled value of -0.5 lands in
  // bin 0.
  if (!(scaled > -1.0 && scaled < binCount_)) return;
  const int index = static_cast<int>(scaled);
  if (index >= 0 && index < binCount_)
    bins_[static_cast<std::size_t>(index)].values.push_back(value);
}

void BinnedMedianTable::ComputeMedians() {
  for (Bin& bin : bins_) {
    const std::size_t n = bin.values.size();
    if (n == 0) {
      bin.median = 0.0;
    } else if (n == 1) {
      bin.median = bin.values[0];
    } else if (n == 2) {
      bin.median = (bin.values[1] + bin.values[0]) * 0.5;
    } else {
      // The copy keeps bin.values as added. The element at sorted position n / 2 is taken, so 1,
      // 2, 4, 5 give 4 and not the average 3.
      std::vector<double> scratch = bin.values;
      bin.median = QuickSelectDouble(scratch, static_cast<std::uint32_t>(n / 2));
    }
  }
}

void BinnedMedianTable::FillEmptyBins() {
  const int count = static_cast<int>(bins_.size());
  // Judged by values, not by median: a bin that has been filled still counts as empty in the
  // second pass.
  auto empty = [this](int i) { return bins_[static_cast<std::size_t>(i)].values.empty(); };
  auto median = [this](int i) -> double& { return bins_[static_cast<std::size_t>(i)].median; };
  int runStart = -1;
  for (int i = 0; i < count; ++i) {
    if (empty(i)) {
      if (runStart < 0) runStart = i;
      continue;
    }
    if (runStart >= 0) {
      const double fill = runStart > 0 ? (median(i) + median(runStart - 1)) * 0.5 : median(i);
      for (int j = runStart; j < i; ++j) median(j) = fill;
      runStart = -1;
    }
  }
  // The backward pass closes a run at the top end, which the forward pass leaves open for want of
  // a filled bin above it. Inner runs get the same average again.
  int runHigh = -1;
  for (int j = count - 1; j >= 0; --j) {
    if (empty(j)) {
      if (runHigh < 0) runHigh = j;
      continue;
    }
    if (runHigh >= 0) {
      const double fill = runHigh < count - 1 ? (median(j) + median(runHigh + 1)) * 0.5 : median(j);
      for (int k = j + 1; k <= runHigh; ++k) median(k) = fill;
      runHigh = -1;
    }
  }
}

void BinnedMedianTable::Transform() {
  if (!fftPlan_) return;
  for (std::size_t i = 0; i < bins_.size(); ++i)
    transformInput_[i] = {static_cast<float>(bins_[i].median), 0.0f};
  kiss_fft(fftPlan_, reinterpret_cast<const kiss_fft_cpx*>(transformInput_.data()),
           reinterpret_cast<kiss_fft_cpx*>(spectrum_.data()));
}

double BinnedMedianTable::Evaluate(double x) const {
  if (spectrum_.empty() || binCount_ == 0) return 0.0;
  double s = spectrum_[0].real();
  if (order_ > 0) {
    const double omega = 6.283185307179586 / (rangeEnd_ - rangeStart_);
    for (int c = 1; c <= order_ && c < binCount_; ++c) {
      // The input is real, so terms c and N - c are conjugates and one doubled term stands for
      // both: 2 Re cos - 2 Im sin.
      const float re = 2.0f * spectrum_[static_cast<std::size_t>(c)].real();
      const float im = -2.0f * spectrum_[static_cast<std::size_t>(c)].imag();
      s += static_cast<double>(re) * std::cos(c * omega * x) +
           static_cast<double>(im) * std::sin(c * omega * x);
    }
  }
  // kiss_fft leaves its forward transform unscaled, so the sum is divided by the bin count here.
  return s / binCount_;
}
