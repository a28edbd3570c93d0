/*
 * Tests how the tree splits and what its leaves compute. Lattices of identical pairs drive the
 * splitting tests, where only rectangles and pair counts matter. Randomly placed pairs under a
 * known warp drive the spline tests, which check interpolation at the pairs, exactness for affine
 * maps and the coefficients against an independent numpy solution.
 */
#include "astrometry/local_fit_node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "tests/python_oracle.h"

namespace {

// A lattice of n x n target points over a side x side frame, each paired with itself.
LocalFitNode Lattice(std::int32_t side, std::int32_t n) {
  LocalFitNode root(0, side, 0, side);
  const double spacing = static_cast<double>(side) / n;
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < n; ++j) {
      // Points sit in the middle of their spacing, row by row: for side 1000 and n = 20 they are
      // at 25, 75, ..., 975, so none falls on the dividing line at 500.
      const Point3 p{(j + 0.5) * spacing, (i + 0.5) * spacing, 0.0};
      root.AddPair(p, p);
    }
  return root;
}

void CollectLeafSides(const LocalFitNode& node, std::set<std::int32_t>& sides) {
  if (node.children().empty()) {
    // Widths and heights go into one set, so a single element at the end means that all leaves are
    // squares of the same size.
    sides.insert(node.x1() - node.x0());
    sides.insert(node.y1() - node.y0());
    return;
  }
  for (const LocalFitNode& child : node.children()) CollectLeafSides(child, sides);
}

// An affine map with a bend of the given strength.
Point3 Warp(const Point3& p, double bend) {
  // With bend 0 the sine and cosine terms vanish and the map is purely affine. z stays 0
  // throughout.
  return {3.0 + 1.01 * p.x - 0.02 * p.y + bend * std::sin(p.y / 40.0),
          -2.0 + 0.015 * p.x + 0.99 * p.y + bend * std::cos(p.x / 55.0), 0.0};
}

LocalFitNode Leaf(std::int32_t pairs, double bend, unsigned seed) {
  // A fixed seed repeats the same points on each run.
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> at(0.0, 200.0);
  LocalFitNode leaf(0, 200, 0, 200);
  for (std::int32_t i = 0; i < pairs; ++i) {
    const Point3 reference{at(random), at(random), 0.0};
    leaf.AddPair(Warp(reference, bend), reference);
  }
  // Fit without Subdivide, so the node is itself the leaf that holds the spline.
  leaf.Fit();
  return leaf;
}

}  // namespace

TEST(LocalFitNodeTest, SubdivisionStopsAtSizeDepthAndPairCount) {
  struct Case {
    std::int32_t side, lattice;
    std::int32_t leafSide;
  };
  // In the third case 3600 pairs become 900 per node at side 1000 and 225 at side 500, still at
  // least 160, so the split goes on to 250, where the side is too short.
  const Case cases[] = {
      {1000, 20, 500},   // 100 pairs per quadrant: too few to split again
      {1000, 28, 250},   // 196 per quadrant: split to 250, which is below 256
      {2000, 60, 250},   // three splits
      {8000, 133, 500},  // the depth of 4 stops at 500
      {200, 40, 200},    // too small to split at all
  };
  for (const Case& c : cases) {
    LocalFitNode root = Lattice(c.side, c.lattice);
    root.Subdivide(4);
    std::set<std::int32_t> sides;
    CollectLeafSides(root, sides);
    EXPECT_EQ(sides, std::set<std::int32_t>{c.leafSide}) << c.side << " " << c.lattice;
    // The root still holds all its pairs, since Subdivide copies them into the children.
    EXPECT_EQ(root.targetPoints().size(), static_cast<std::size_t>(c.lattice * c.lattice));
  }
}

TEST(LocalFitNodeTest, QuadrantsTakeTheirPairsInOrder) {
  LocalFitNode root = Lattice(1000, 20);
  root.Subdivide(1);
  ASSERT_EQ(root.children().size(), 4u);
  struct Quadrant {
    std::int32_t x0, x1, y0, y1;
  };
  const Quadrant expected[] = {
      {500, 1000, 0, 500}, {0, 500, 0, 500}, {0, 500, 500, 1000}, {500, 1000, 500, 1000}};
  for (std::size_t k = 0; k < 4; ++k) {
    const LocalFitNode& child = root.children()[k];
    EXPECT_EQ(child.x0(), expected[k].x0) << k;
    EXPECT_EQ(child.x1(), expected[k].x1) << k;
    EXPECT_EQ(child.y0(), expected[k].y0) << k;
    EXPECT_EQ(child.y1(), expected[k].y1) << k;
    ASSERT_EQ(child.targetPoints().size(), 100u) << k;
    double previous = -1.0;
    for (const Point3& p : child.targetPoints()) {
      EXPECT_TRUE(p.x >= child.x0() && p.x < child.x1() && p.y >= child.y0() && p.y < child.y1());
      // As x stays below 1000, this key grows along each row and from row to row. A strict
      // increase therefore shows that the child kept the order in which the pairs were added.
      const double order = p.y * 1000 + p.x;
      EXPECT_GT(order, previous);
      previous = order;
    }
  }
  root.Clear();
  EXPECT_TRUE(root.children().empty());
  EXPECT_TRUE(root.targetPoints().empty());
  EXPECT_EQ(root.x1(), 1000);
}

TEST(LocalFitNodeTest, SplineInterpolatesFromFivePairs) {
  struct Case {
    std::int32_t pairs;
    double bend;
  };
  // Four pairs are too few to fit, so positions come back as they went in; five are the smallest
  // count that gets a spline. The 30 pairs without bend have a purely affine solution.
  for (const Case c : {Case{4, 2.0}, Case{5, 2.0}, Case{12, 2.0}, Case{30, 0.0}}) {
    const LocalFitNode leaf = Leaf(c.pairs, c.bend, 11 + c.pairs);
    for (std::size_t i = 0; i < leaf.referencePoints().size(); ++i) {
      const Point3 p = leaf.Evaluate(leaf.referencePoints()[i]);
      const Point3 expected = c.pairs > 4 ? leaf.targetPoints()[i] : leaf.referencePoints()[i];
      EXPECT_NEAR(p.x, expected.x, 1e-6) << c.pairs << " pair " << i;
      EXPECT_NEAR(p.y, expected.y, 1e-6) << c.pairs << " pair " << i;
      // Exact equality holds because the targets have z = 0: that column of the right-hand side is
      // zero, and so are its coefficients.
      EXPECT_EQ(p.z, 0.0);
    }
  }
  // Without a bend the map is affine, which the spline reproduces everywhere.
  const LocalFitNode affine = Leaf(30, 0.0, 5);
  // Neither position is one of the fitted pairs, so this checks the map between them.
  for (const Point3 q : {Point3{17.0, 150.0, 0.0}, Point3{120.5, 33.25, 0.0}}) {
    EXPECT_NEAR(affine.Evaluate(q).x, Warp(q, 0.0).x, 1e-6);
    EXPECT_NEAR(affine.Evaluate(q).y, Warp(q, 0.0).y, 1e-6);
  }
}

// The z row of the system is zero; every other row of the solution is unique and matches a
// least-squares solve.
TEST(LocalFitNodeTest, CoefficientsMatchLeastSquares) {
  const LocalFitNode leaf = Leaf(9, 3.0, 21);
  std::ostringstream points;
  // 17 significant digits carry a double through text without loss, so both solvers start from the
  // same numbers.
  points.precision(17);
  for (std::size_t i = 0; i < leaf.referencePoints().size(); ++i) {
    const Point3 &c = leaf.referencePoints()[i], &t = leaf.targetPoints()[i];
    // Four numbers per pair, reference before target, which the script reshapes into rows of four.
    points << c.x << ' ' << c.y << ' ' << t.x << ' ' << t.y << ' ';
  }
  const auto output = varnu::test::PythonOutput("import numpy as np", R"(
import sys
v = np.array([float(s) for s in sys.argv[1].split()]).reshape(-1, 4)
n = len(v)
c = np.zeros((n, 3)); c[:, :2] = v[:, :2]
t = np.zeros((n, 3)); t[:, :2] = v[:, 2:]
r = np.linalg.norm(c[:, None, :] - c[None, :, :], axis=2)
with np.errstate(divide='ignore', invalid='ignore'):
    u = np.where(r > 0, r * r * np.log(r), 0.0)
a = np.zeros((n + 4, n + 4)); a[:n, :n] = u
a[:n, n] = a[n, :n] = 1.0
a[:n, n + 1:] = c; a[n + 1:, :n] = c.T
b = np.zeros((n + 4, 3)); b[:n] = t
w = np.linalg.lstsq(a, b, rcond=None)[0]
print(' '.join('%.17g' % x for x in w[:n + 3, :2].ravel()))
)",
                                                {points.str()});
  if (!output) GTEST_SKIP() << "numpy is missing";
  std::istringstream in(*output);
  const Eigen::MatrixXd& w = leaf.coefficients();
  const auto n = static_cast<Eigen::Index>(leaf.referencePoints().size());
  ASSERT_EQ(w.rows(), n + 4);
  // The script prints the x and y columns row by row, so the row loop has to be the outer one. It
  // stops at n + 3 because the last row, the z term, is not determined by the system.
  for (Eigen::Index i = 0; i < n + 3; ++i)
    for (Eigen::Index k = 0; k < 2; ++k) {
      double expected = 0.0;
      ASSERT_TRUE(in >> expected);
      // The tolerance grows with the value: an expected 100 allows about 1e-5, while values near
      // zero keep 1e-7.
      EXPECT_NEAR(w(i, k), expected, 1e-7 * (1.0 + std::fabs(expected))) << i << ", " << k;
    }
}
