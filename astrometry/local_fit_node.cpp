/*
 * Stores star pairs in two parallel vectors, splits them over quadrants and solves one thin-plate
 * spline per leaf. The spline is built on the reference points with the target points as its
 * values, so Evaluate takes a reference position to a target position. The calls go in the order
 * AddPair, Subdivide, Fit, Evaluate; pairs added to the root after a split do not reach its
 * children.
 */
#include "astrometry/local_fit_node.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kMinSplitSide = 256;
constexpr std::size_t kMinSplitPairs = 160;
constexpr std::size_t kMinFitPairs = 5;

double Distance(const Point3& a, const Point3& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double Coordinate(const Point3& p, int k) {
  return k == 0 ? p.x : (k == 1 ? p.y : p.z);
}

}  // namespace

double SplineBasis(double r) {
  // Zero needs its own branch because 0 * log(0) is not a number. It occurs whenever a spline is
  // evaluated at one of its own reference points.
  return r == 0.0 ? 0.0 : r * r * std::log(r);
}

void LocalFitNode::AddPair(const Point3& target, const Point3& reference) {
  targetPoints_.push_back(target);
  referencePoints_.push_back(reference);
}

// Quadrants: 0 right top, 1 left top, 2 left bottom, 3 right bottom (y grows downwards).
std::size_t LocalFitNode::ChildFor(const Point3& p) const {
  // Has to use the same midpoints as Subdivide. A point on a dividing line goes right or below,
  // and one outside the rectangle still gets the quadrant on its side.
  const std::int32_t mx = (x0_ + x1_) / 2, my = (y0_ + y1_) / 2;
  const bool right = p.x >= mx, below = p.y >= my;
  if (!below) return right ? 0 : 1;
  return right ? 3 : 2;
}

void LocalFitNode::Subdivide(std::int32_t depth) {
  if (depth <= 0 || std::min(x1_ - x0_, y1_ - y0_) < kMinSplitSide ||
      targetPoints_.size() < kMinSplitPairs)
    return;
  const std::int32_t mx = (x0_ + x1_) / 2, my = (y0_ + y1_) / 2;
  children_.clear();
  // The order must follow the numbering of ChildFor, which indexes this vector.
  children_.emplace_back(mx, x1_, y0_, my);
  children_.emplace_back(x0_, mx, y0_, my);
  children_.emplace_back(x0_, mx, my, y1_);
  children_.emplace_back(mx, x1_, my, y1_);
  for (std::size_t i = 0; i < targetPoints_.size(); ++i)
    children_[ChildFor(targetPoints_[i])].AddPair(targetPoints_[i], referencePoints_[i]);
  for (LocalFitNode& child : children_) child.Subdivide(depth - 1);
}

void LocalFitNode::Fit() {
  if (!children_.empty()) {
    for (LocalFitNode& child : children_) child.Fit();
    return;
  }
  if (referencePoints_.size() >= kMinFitPairs) FitLeaf();
}

// The z column of the affine block is zero, so the system is singular; the pivoting QR still
// gives a solution.
void LocalFitNode::FitLeaf() {
  const auto n = static_cast<Eigen::Index>(referencePoints_.size());
  // One row per pair plus four for the affine terms, so 5 pairs give a 9 x 9 system. The diagonal
  // of the spline block stays zero, as U(0) = 0. The last four rows have a zero right-hand side,
  // which makes the weights sum to zero and balance over the coordinates.
  system_ = Eigen::MatrixXd::Zero(n + 4, n + 4);
  Eigen::MatrixXd rhs = Eigen::MatrixXd::Zero(n + 4, 3);
  for (Eigen::Index i = 0; i < n; ++i) {
    const Point3& c = referencePoints_[i];
    for (Eigen::Index j = i + 1; j < n; ++j)
      system_(i, j) = system_(j, i) = SplineBasis(Distance(c, referencePoints_[j]));
    system_(i, n) = system_(n, i) = 1.0;
    for (int k = 0; k < 3; ++k) {
      system_(i, n + 1 + k) = system_(n + 1 + k, i) = Coordinate(c, k);
      rhs(i, k) = Coordinate(targetPoints_[i], k);
    }
  }
  coefficients_ = system_.colPivHouseholderQr().solve(rhs);
}

Point3 LocalFitNode::Evaluate(const Point3& p) const {
  if (!children_.empty()) return children_[ChildFor(p)].Evaluate(p);
  const auto n = static_cast<Eigen::Index>(referencePoints_.size());
  // The row count also catches a leaf that was never fitted or has gained pairs since Fit: its
  // coefficients no longer belong to its n points, so p comes back unchanged.
  if (n < static_cast<Eigen::Index>(kMinFitPairs) || coefficients_.rows() != n + 4) return p;
  double value[3];
  for (int k = 0; k < 3; ++k) {
    double v = coefficients_(n, k) + coefficients_(n + 1, k) * p.x + coefficients_(n + 2, k) * p.y +
               coefficients_(n + 3, k) * p.z;
    for (Eigen::Index i = 0; i < n; ++i)
      v += coefficients_(i, k) * SplineBasis(Distance(referencePoints_[i], p));
    value[k] = v;
  }
  return {value[0], value[1], value[2]};
}

void LocalFitNode::Clear() {
  children_.clear();
  referencePoints_.clear();
  targetPoints_.clear();
  coefficients_.resize(0, 0);
  system_.resize(0, 0);
}
