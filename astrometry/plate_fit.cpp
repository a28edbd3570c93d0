/*
 * Fits plate constants in two stages. References are projected onto the tangent plane and sorted
 * by x, then pairs of stars are laid onto pairs of references of similar length, and the linear
 * model that brings the most stars onto references wins. That model seeds least-squares passes
 * which rematch the stars and raise the polynomial degree step by step. Star positions are in
 * arcseconds and standard coordinates in degrees, hence the factors of 3600.
 */
#include "astrometry/plate_fit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "astrometry/normal_equations.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr std::int32_t kRefinementPasses = 6;

struct StarPair {
  std::int32_t a = 0;
  std::int32_t b = 0;
  double separation2 = 0.0;
};

// Ranks a trial model: more matches first, then the smaller sum of squared distances.
struct Candidate {
  std::int32_t matches = 0;
  double sum = 0.0;
};

// Coefficients of a full polynomial in x and y: 3 for order 1, 6 for order 2, 66 for order 10,
// which fills kPlateTerms.
std::int32_t TermCount(std::int32_t order) {
  return (order + 1) * (order + 2) / 2;
}

std::vector<StandardPoint> ToStandard(std::span<const PlateFitReference> references,
                                      const PlateFitParams& params) {
  std::vector<StandardPoint> out;
  out.reserve(references.size());
  const double d0 = params.dec0 * kDegree;
  for (const PlateFitReference& r : references) {
    const double da = (r.ra - params.ra0) * kDegree, dec = r.dec * kDegree;
    const double v = std::cos(dec) * std::sin(da);
    const double w = std::sin(dec) * std::cos(d0) - std::cos(da) * std::cos(dec) * std::sin(d0);
    // v, w and d are the direction's components along the tangent plane's axes and towards the
    // tangent point; dividing by d gives the gnomonic projection. The root is positive, so
    // references must lie less than 90 degrees from the tangent point.
    const double d = std::sqrt(1.0 - v * v - w * w);
    out.push_back({v / d / kDegree, -w / d / kDegree, r.magnitude});
  }
  // Both the binary search in FindNearestReference and the early end of the inner loop in
  // MatchPatterns rely on this order.
  std::sort(out.begin(), out.end(),
            [](const StandardPoint& l, const StandardPoint& r) { return l.x < r.x; });
  return out;
}

// Lists each pair in both directions, 6 entries for 3 stars, because MatchPatterns visits a
// reference pair once and either star may belong to its first reference.
std::vector<StarPair> SortedPairs(std::span<const PlateFitStar> stars) {
  std::vector<StarPair> pairs;
  const auto n = static_cast<std::int32_t>(stars.size());
  pairs.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(std::max(n - 1, 0)));
  for (std::int32_t a = 0; a < n; ++a)
    for (std::int32_t b = 0; b < n; ++b) {
      if (a == b) continue;
      const double dx = stars[b].x - stars[a].x, dy = stars[b].y - stars[a].y;
      pairs.push_back({a, b, dx * dx + dy * dy});
    }
  std::sort(pairs.begin(), pairs.end(),
            [](const StarPair& l, const StarPair& r) { return l.separation2 < r.separation2; });
  return pairs;
}

std::array<double, 2> Linear(const PlateModel& m, double x, double y) {
  return {m.xi[0] + m.xi[1] * x + m.xi[2] * y, m.eta[0] + m.eta[1] * x + m.eta[2] * y};
}

bool PassesRotation(double p, double u, const PlateFitParams& params) {
  const double t = params.rotationTolerance;
  if (t == 0.0) return true;
  // Compares tangents, so the tolerance is a ratio here and not an angle; a half turn leaves the
  // ratio unchanged.
  if (params.expectedRotation == 0.0) return std::fabs(u / -p) <= std::fabs(t);
  double angle = std::atan2(u, -p) - params.expectedRotation;
  // Wraps the difference into half a turn either way: 3.1 against an expected -3.1 gives 6.2,
  // which becomes about -0.08.
  angle = std::remainder(angle, 2.0 * std::numbers::pi);
  return angle >= -t && angle <= t;
}

Candidate Score(const PlateModel& m, std::span<const PlateFitStar> stars, const StarPair& pair,
                std::span<const StandardPoint> refs, double tolerance) {
  // Starts at 2 because the model puts the pair's own stars exactly on their references; the loop
  // skips them.
  Candidate c{2, 0.0};
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(stars.size()); ++i) {
    if (i == pair.a || i == pair.b) continue;
    const auto p = Linear(m, stars[i].x, stars[i].y);
    const NearestReference near = FindNearestReference(refs, p[0], p[1], 5.0 * tolerance);
    if (near.distance < tolerance) {
      ++c.matches;
      c.sum += near.distance * near.distance;
    }
  }
  return c;
}

struct Match {
  PlateModel model;
  Candidate score;
};

// The best linear model from pairs of measured stars laid onto pairs of references.
Match MatchPatterns(std::span<const PlateFitStar> stars, std::span<const StandardPoint> refs,
                    const PlateFitParams& params) {
  const std::vector<StarPair> pairs = SortedPairs(stars);
  Match best;
  // pairs.back() below needs at least one pair, so fewer than two stars end here with no matches.
  if (pairs.empty()) return best;
  const double tolerance = params.matchTolerance / 3600.0;
  const double z = params.separationRatio;
  const double e = std::sqrt(pairs.back().separation2) / 3600.0;
  for (std::size_t r = 0; r < refs.size(); ++r)
    for (std::size_t s = r + 1; s < refs.size() && refs[s].x < refs[r].x + e; ++s) {
      const double g = refs[s].x - refs[r].x, h = refs[s].y - refs[r].y;
      if (!(std::fabs(h) < e)) continue;
      const double d2 = (g * g + h * h) * 3600.0 * 3600.0;
      // Squared lengths may differ by the factor z either way. For a reference pair 100 arcseconds
      // apart and z = 1.21, the search covers star pairs from about 90.9 up to 110 arcseconds.
      auto it = std::lower_bound(pairs.begin(), pairs.end(), d2 / z,
                                 [](const StarPair& p, double v) { return p.separation2 < v; });
      if (it == pairs.begin()) ++it;
      for (; it != pairs.end() && it->separation2 < d2 * z; ++it) {
        const PlateFitStar& a = stars[it->a];
        const double dx = stars[it->b].x - a.x, dy = stars[it->b].y - a.y;
        const double q = dx * dx + dy * dy;
        // Solves for the scale and rotation that turn the star offset (dx, dy) into the reference
        // offset (g, h). An offset of (100, 0) arcseconds onto the same length along x gives p =
        // -1/3600 and u = 0, so xi[1] is 1/3600 degree per arcsecond.
        const double p = (h * dy - g * dx) / q, u = (h * dx + g * dy) / q;
        PlateModel m;
        m.xi[1] = -p;
        m.xi[2] = u;
        m.eta[1] = u;
        m.eta[2] = p;
        // The constants shift the model so that star a falls exactly on reference r.
        m.xi[0] = refs[r].x - (-p * a.x + u * a.y);
        m.eta[0] = refs[r].y - (u * a.x + p * a.y);
        const Candidate c = PassesRotation(p, u, params) ? Score(m, stars, *it, refs, tolerance)
                                                         : Candidate{2, 0.0};
        // On an exact tie the earlier model stays.
        if (c.matches > best.score.matches ||
            (c.matches == best.score.matches && c.sum < best.score.sum))
          best = {m, c};
      }
    }
  return best;
}

struct PassSums {
  std::int32_t count = 0;
  double error2Xi = 0.0, error2Eta = 0.0;
  double zeroPoint = 0.0, zeroWeight = 0.0;
};

// One least-squares pass of the given order; the sums come from before the correction.
PassSums RefinePass(PlateModel& m, std::int32_t order, std::span<const PlateFitStar> stars,
                    std::span<const StandardPoint> refs, double tolerance) {
  const std::int32_t terms = TermCount(order);
  NormalEquations xiSystem(terms), etaSystem(terms);
  std::array<double, kPlateTerms> monomials{};
  PassSums sums;
  for (const PlateFitStar& star : stars) {
    auto p = Linear(m, star.x, star.y);
    // Evaluate goes by the requested order, not this pass's, but coefficients of degrees not
    // fitted yet are still zero and add nothing.
    if (order >= 2) m.Evaluate(star.x, star.y, p);
    const NearestReference near = FindNearestReference(refs, p[0], p[1], 5.0 * tolerance);
    // Also guards the index, which is -1 when no reference was found; the distance is then the
    // wider search radius and fails this test.
    if (!(near.distance < tolerance)) continue;
    const StandardPoint& ref = refs[near.index];
    const double rx = ref.x - p[0], ry = ref.y - p[1];
    ComputeMonomials(monomials, star.x, star.y, order);
    const std::span<const double> d(monomials.data(), terms);
    // The residual is what gets fitted, so the solution is a correction to add to the
    // coefficients, not a new set of them.
    xiSystem.AddObservation(rx, 1.0, d);
    etaSystem.AddObservation(ry, 1.0, d);
    ++sums.count;
    sums.error2Xi += rx * rx * 3600.0 * 3600.0;
    sums.error2Eta += ry * ry * 3600.0 * 3600.0;
    // The logarithm needs a positive flux. Magnitude 1000 with flux 10000 gives 10 + 10 = 20 at
    // weight 100.
    if (star.flux > 0) {
      const double w = std::sqrt(static_cast<double>(star.flux));
      sums.zeroPoint += (ref.magnitude / 100.0 + 2.5 * std::log10(star.flux)) * w;
      sums.zeroWeight += w;
    }
  }
  std::array<double, kPlateTerms> step{};
  const std::span<double> solution(step.data(), terms);
  // The axes are solved separately; one that cannot be solved keeps its coefficients.
  if (xiSystem.Solve(solution) == SolveStatus::kSolved)
    for (std::int32_t k = 0; k < terms; ++k) m.xi[k] += step[k];
  if (etaSystem.Solve(solution) == SolveStatus::kSolved)
    for (std::int32_t k = 0; k < terms; ++k) m.eta[k] += step[k];
  if (sums.zeroWeight > 0.0) m.zeroPoint = sums.zeroPoint / sums.zeroWeight;
  return sums;
}

}  // namespace

void PlateModel::Evaluate(double x, double y, std::array<double, 2>& out) const {
  const auto n = static_cast<std::int32_t>(std::lround(order));
  if (n < 2) return;
  std::array<double, kPlateTerms> monomials{};
  ComputeMonomials(monomials, x, y, n);
  // Terms 0 to 2 are the linear part, which the caller must already have put into out.
  for (std::int32_t k = 3; k < TermCount(n); ++k) {
    out[0] += xi[k] * monomials[k];
    out[1] += eta[k] * monomials[k];
  }
}

// Order 2 writes 1, x, y, x^2, xy, y^2; out needs room for TermCount(order) values.
void ComputeMonomials(std::span<double> out, double x, double y, std::int32_t order) {
  std::size_t k = 0;
  for (std::int32_t d = 0; d <= order; ++d)
    for (std::int32_t j = 0; j <= d; ++j) out[k++] = std::pow(x, d - j) * std::pow(y, j);
}

// Inverse gnomonic projection, replacing point in place. It takes eta, while the plate model
// yields -eta, so the sign has to be turned first.
double StandardToSky(std::array<double, 2>& point, double ra0, double dec0) {
  const double xi = point[0] * kDegree, eta = point[1] * kDegree, d0 = dec0 * kDegree;
  const double rho = std::sqrt(1.0 + xi * xi + eta * eta);
  const double dec = std::asin((std::sin(d0) + eta * std::cos(d0)) / rho);
  const double ra =
      ra0 + std::atan2(xi / rho, std::cos(d0) / rho - std::sin(d0) * eta / rho) / kDegree;
  point = {ra, dec / kDegree};
  return ra;
}

NearestReference FindNearestReference(std::span<const StandardPoint> references, double x, double y,
                                      double tolerance) {
  // The best distance starts at the tolerance and shrinks with each hit, which also narrows how
  // far both scans below run.
  NearestReference best{tolerance, -1};
  const auto below = std::lower_bound(references.begin(), references.end(), x,
                                      [](const StandardPoint& p, double v) { return p.x < v; });
  const auto consider = [&](std::size_t i) {
    const double dy = references[i].y - y;
    // Skips the hypot when the y difference alone is already too large.
    if (!(std::fabs(dy) < best.distance)) return;
    const double dist = std::hypot(references[i].x - x, dy);
    if (dist < best.distance) best = {dist, static_cast<std::int32_t>(i)};
  };
  const auto start = static_cast<std::size_t>(below - references.begin());
  for (std::size_t i = start; i-- > 0 && x - references[i].x < best.distance;) consider(i);
  for (std::size_t i = start; i < references.size() && references[i].x - x < best.distance; ++i)
    consider(i);
  return best;
}

PlateFitResult FitPlateSolution(std::span<const PlateFitStar> stars, std::int32_t matchCount,
                                PlateModel& model, const PlateFitParams& params,
                                std::span<const PlateFitReference> references) {
  const std::vector<StandardPoint> refs = ToStandard(references, params);
  // Limits the pair search, whose number of pairs grows with the square of the stars; a count
  // beyond the list takes them all.
  const auto matchStars = stars.first(std::clamp<std::size_t>(matchCount, 0, stars.size()));
  const Match match = MatchPatterns(matchStars, refs, params);
  PlateModel best = match.model;
  const auto order =
      std::clamp<std::int32_t>(static_cast<std::int32_t>(std::lround(model.order)), 0, 10);
  best.order = model.order;
  const double tolerance = params.matchTolerance / 3600.0;
  PlateFitResult result{match.score.matches};
  // Each degree starts from the coefficients of the one before. With order 0 no pass runs, and the
  // result holds the pattern match count with zero errors.
  for (std::int32_t d = 1; d <= order; ++d)
    for (std::int32_t pass = 1; pass <= kRefinementPasses; ++pass) {
      const PassSums sums = RefinePass(best, d, stars, refs, tolerance);
      // Later degrees overwrite earlier figures, so the result describes the highest one. If its
      // last pass matches nothing, matched becomes 0 but the errors of the lower degree remain.
      if (pass < kRefinementPasses) continue;
      result.matched = sums.count;
      if (sums.count == 0) continue;
      result.rmsXi = std::sqrt(sums.error2Xi / sums.count);
      result.rmsEta = std::sqrt(sums.error2Eta / sums.count);
      result.rmsTotal = std::hypot(result.rmsXi, result.rmsEta);
    }
  best.ra0 = params.ra0;
  best.dec0 = params.dec0;
  model = best;
  return result;
}
