#include "lightcurves/fourier_fit.h"

#include <cmath>

void FourierSeriesFit::Fit(int order) {
  span_ = rangeEnd - rangeStart;
  omega_ = 6.283185307179586 / span_;
  order_ = order;
  const Eigen::Index n = static_cast<Eigen::Index>(points.size());
  Eigen::MatrixXd a = Eigen::MatrixXd::Zero(n, 2 * order + 1);
  Eigen::VectorXd y(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    const double x = points[static_cast<std::size_t>(i)].first;
    y(i) = points[static_cast<std::size_t>(i)].second;
    a(i, 0) = 1.0;
    // Harmonics by the angle-addition recurrence from the fundamental.
    const double c1 = std::cos(omega_ * x), s1 = std::sin(omega_ * x);
    double ck = 1.0, sk = 0.0;
    for (int k = 1; k <= order; ++k) {
      const double c = ck * c1 - sk * s1;
      sk = sk * c1 + ck * s1;
      ck = c;
      a(i, 2 * k - 1) = ck;
      a(i, 2 * k) = sk;
    }
  }
  Eigen::VectorXd c = Eigen::VectorXd::Zero(2 * order + 1);
  if (n > 0) c = a.colPivHouseholderQr().solve(y);
  constantTerm_ = c(0);
  cosCoeffs_.resize(order);
  sinCoeffs_.resize(order);
  for (int k = 1; k <= order; ++k) {
    cosCoeffs_(k - 1) = c(2 * k - 1);
    sinCoeffs_(k - 1) = c(2 * k);
  }
}

double FourierSeriesFit::Evaluate(double x) const {
  double s = constantTerm_;
  const double u = omega_ * x;
  const double c1 = std::cos(u), s1 = std::sin(u);
  double ck = 1.0, sk = 0.0;
  for (int k = 1; k <= order_ && k <= cosCoeffs_.size(); ++k) {
    const double c = ck * c1 - sk * s1;
    sk = sk * c1 + ck * s1;
    ck = c;
    s += sinCoeffs_(k - 1) * sk + cosCoeffs_(k - 1) * ck;
  }
  return s;
}
