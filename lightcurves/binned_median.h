#pragma once
// The median lightcurve of one cycle: 1024 bins of (abscissa, value) points, each bin's median,
// empty bins filled from their neighbours, and the curve from the first N harmonics of the
// bins' forward transform.

#include <complex>
#include <vector>

struct kiss_fft_state;

class BinnedMedianTable {
 public:
  static constexpr int kBinCount = 1024;

  BinnedMedianTable() = default;
  ~BinnedMedianTable();
  BinnedMedianTable(const BinnedMedianTable&) = delete;
  BinnedMedianTable& operator=(const BinnedMedianTable&) = delete;

  void Init(int order, double x0, double x1);
  // Outside the cycle: dropped.
  void Add(double x, double value);
  void ComputeMedians();
  void FillEmptyBins();
  void Transform();
  double Evaluate(double x) const;
  void Release();

  struct Bin {
    std::vector<double> values;
    double median = 0.0;
  };
  const std::vector<Bin>& bins() const { return bins_; }

 private:
  double rangeEnd_ = 0.0;
  double rangeStart_ = 0.0;
  std::vector<Bin> bins_;
  int order_ = 0;
  int binCount_ = 0;
  std::vector<std::complex<float>> spectrum_;
  std::vector<std::complex<float>> transformInput_;
  kiss_fft_state* fftPlan_ = nullptr;
  bool ownsPlan_ = false;
};
