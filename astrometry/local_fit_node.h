#pragma once
// A quadtree of star pairs with a thin-plate spline in every leaf: maps target positions onto
// the reference positions they were paired with.

#include <Eigen/Dense>
#include <cstdint>
#include <vector>

struct Point3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// U(r) = r^2 ln r, U(0) = 0.
double SplineBasis(double r);

class LocalFitNode {
 public:
  LocalFitNode() = default;
  LocalFitNode(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1)
      : x0_(x0), x1_(x1), y0_(y0), y1_(y1) {}

  void AddPair(const Point3& target, const Point3& reference);
  // Splits into quadrants while depth > 0, both sides span at least 256 px and the node holds at
  // least 160 pairs; a node keeps its own pairs.
  void Subdivide(std::int32_t depth);
  // Leaves with more than 4 pairs solve their spline system.
  void Fit();
  // p unchanged in a leaf of 4 pairs or fewer.
  Point3 Evaluate(const Point3& p) const;
  // Children, pairs and matrices gone; the rectangle stays.
  void Clear();

  std::int32_t x0() const { return x0_; }
  std::int32_t x1() const { return x1_; }
  std::int32_t y0() const { return y0_; }
  std::int32_t y1() const { return y1_; }
  const std::vector<LocalFitNode>& children() const { return children_; }
  const std::vector<Point3>& referencePoints() const { return referencePoints_; }
  const std::vector<Point3>& targetPoints() const { return targetPoints_; }
  const Eigen::MatrixXd& coefficients() const { return coefficients_; }

 private:
  std::size_t ChildFor(const Point3& p) const;
  void FitLeaf();

  std::int32_t x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
  std::vector<LocalFitNode> children_;  // none or four
  std::vector<Point3> referencePoints_;
  std::vector<Point3> targetPoints_;
  Eigen::MatrixXd coefficients_;  // (n + 4) x 3: spline weights, then the affine terms
  Eigen::MatrixXd system_;
};
