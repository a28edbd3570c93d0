#pragma once
// A truncated Fourier series fitted by linear least squares to (abscissa, value) points:
// f(x) = a0 + sum over k = 1..N of a_k cos(k w x) + b_k sin(k w x), w = 2 pi / (x1 - x0).
// With groups, each group of points (one night's set) has its own constant a0_g.

#include <Eigen/Dense>
#include <span>
#include <utility>
#include <vector>

class FourierSeriesFit {
 public:
  double rangeStart = 0.0;
  double rangeEnd = 0.0;
  std::vector<std::pair<double, double>> points;
  // The group of each point, 0 .. G - 1; empty: one constant for all.
  std::vector<int> groups;

  // A rank-deficient system gets the basic solution: the non-pivot coefficients are 0.
  void Fit(int order);
  // At the constant of group 0.
  double Evaluate(double x) const;
  double EvaluateInGroup(double x, int group) const;

  double omega() const { return omega_; }
  int order() const { return order_; }
  double constantTerm() const { return constantTerm_; }
  const Eigen::VectorXd& cosCoeffs() const { return cosCoeffs_; }
  const Eigen::VectorXd& sinCoeffs() const { return sinCoeffs_; }
  // The constant of each group (one without groups).
  std::span<const double> groupConstants() const { return groupConstants_; }

 private:
  double omega_ = 0.0;
  Eigen::VectorXd cosCoeffs_;
  Eigen::VectorXd sinCoeffs_;
  double constantTerm_ = 0.0;
  std::vector<double> groupConstants_;
  double span_ = 0.0;
  int order_ = 0;
};
