/*
 * Builds one design-matrix row per point, solves for all coefficients at once and sums the series
 * again on evaluation. Fit reads the public range, points and groups and replaces the results of
 * an earlier fit. Both Fit and Evaluate multiply x by omega_ without subtracting rangeStart, so
 * the phases agree. The range must not have zero length.
 */
#include "lightcurves/fourier_fit.h"

#include <algorithm>
#include <cmath>

void FourierSeriesFit::Fit(int order) {
  span_ = rangeEnd - rangeStart;
  omega_ = 6.283185307179586 / span_;
  order_ = order;
  const Eigen::Index n = static_cast<Eigen::Index>(points.size());
  // Groups count only when there is one for each point; otherwise a single constant is fitted.
  const bool grouped = groups.size() == points.size() && !groups.empty();
  const int groupCount = grouped ? 1 + *std::ranges::max_element(groups) : 1;
  // Group 0's constant is column 0, the others follow the harmonics.
  const int columns = 2 * order + groupCount;
  Eigen::MatrixXd a = Eigen::MatrixXd::Zero(n, columns);
  Eigen::VectorXd y(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    const double x = points[static_cast<std::size_t>(i)].first;
    y(i) = points[static_cast<std::size_t>(i)].second;
    const int g = grouped ? groups[static_cast<std::size_t>(i)] : 0;
    // A row has a 1 in just one constant column, so the constants are full levels, not offsets
    // from group 0. With order 2 and three groups, column 0 is group 0, 1 to 4 are harmonics, 5
    // and 6 are groups 1 and 2.
    a(i, g == 0 ? 0 : 2 * order + g) = 1.0;
    // Harmonics by the angle-addition recurrence from the fundamental.
    const double c1 = std::cos(omega_ * x), s1 = std::sin(omega_ * x);
    double ck = 1.0, sk = 0.0;
    for (int k = 1; k <= order; ++k) {
      // Held back in c because the sine step still needs the old cosine.
      const double c = ck * c1 - sk * s1;
      sk = sk * c1 + ck * s1;
      ck = c;
      a(i, 2 * k - 1) = ck;
      a(i, 2 * k) = sk;
    }
  }
  Eigen::VectorXd c = Eigen::VectorXd::Zero(columns);
  // Without points there is nothing to solve and the coefficients stay 0.
  if (n > 0) c = a.colPivHouseholderQr().solve(y);
  constantTerm_ = c(0);
  groupConstants_.assign(1, constantTerm_);
  for (int g = 1; g < groupCount; ++g) groupConstants_.push_back(c(2 * order + g));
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

double FourierSeriesFit::EvaluateInGroup(double x, int group) const {
  const bool known = group >= 0 && static_cast<std::size_t>(group) < groupConstants_.size();
  // Swaps group 0's constant for the group's own; an unknown group gets group 0's curve.
  return Evaluate(x) +
         (known ? groupConstants_[static_cast<std::size_t>(group)] - constantTerm_ : 0.0);
}
