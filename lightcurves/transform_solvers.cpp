/*
 * Brings untransformed magnitudes to the standard system by repeating one solver step until its
 * bands stop moving. RunSolver looks the solver up in a fixed table and calls its step, which
 * reads the previous estimates and writes new values, partly from values written earlier in the
 * same pass, so the order of lines inside a step is part of the method. A second table lists the
 * solvers to try for each target band, and Admits filters them by method. Both tables are built on
 * first use and not changed afterwards, so the references and spans handed out stay valid.
 */
#include "lightcurves/transform_solvers.h"

#include <cmath>
#include <functional>

namespace {

// The values index the five-element arrays of SolverInput and of the estimates, so they must stay
// 0 to 4 in this order.
enum Band { U = 0, B = 1, V = 2, R = 3, I = 4 };
// These numbers go out through SolverInfo::coefficients, and callers turn them into names with
// CoefficientNameFromIndex. Index 2 has no entry here, so the numbering must not be closed up.
enum Coefficient {
  Tub = 0,
  Tu_ub = 1,
  Tbv = 3,
  Tb_bv = 4,
  Tv_bv = 5,
  Tvr = 6,
  Tv_vr = 7,
  Tr_vr = 8,
  Tvi = 9,
  Ti_vi = 10,
  Tv_vi = 11,
  Tr_vi = 12,
  Tri = 13,
  Tr_ri = 14
};

using Values = std::array<double, 5>;

// What the steps of one iteration read: MAG, the comparison colours and the instrumental
// colour excesses, the estimates e and this iteration's values n.
struct Step {
  const SolverInput& in;
  // Follows the solver's own coefficient list, so k[0] is a different coefficient from one solver
  // to the next.
  std::span<const double> k;
  const Values& e;
  // Starts as a copy of e, so a band the step does not write keeps its estimate.
  Values& n;
  double M(int x) const { return in.mag[x]; }
  double C(int x, int y) const { return in.ref[x] - in.ref[y]; }
  // Independent of the estimates, hence the same in every pass. With MAG 13.2 and 12.5 and
  // references 11.9 and 11.7 it is 0.7 − 0.2 = 0.5.
  double D(int x, int y) const { return (in.mag[x] - in.mag[y]) - C(x, y); }
  // X' = MAG_X + T·((P − Q) − (Xc − Yc)) with P and Q given.
  double Mag(int x, double t, double p, double q, int cx, int cy) const {
    return M(x) + t * ((p - q) - C(cx, cy));
  }
};

using StepFn = void (*)(const Step&);

struct Solver {
  SolverInfo info;
  StepFn step;
};

// V takes the B just written but the old V, so B has to come first. With the magnitudes and
// references of the example at D, tb 0.08 and tv −0.05, the first pass gives B = 13.2 + 0.08·0.5 =
// 13.24 and V = 12.5 − 0.05·(0.74 − 0.2) = 12.473.
void UbvriMagnitudes(const Step& s, double tu, double tb, double tv) {
  s.n[U] = s.Mag(U, tu, s.e[U], s.e[B], U, B);
  s.n[B] = s.Mag(B, tb, s.e[B], s.e[V], B, V);
  s.n[V] = s.Mag(V, tv, s.n[B], s.e[V], B, V);
}
void BvMagnitudes(const Step& s, double tb, double tv) {
  s.n[B] = s.Mag(B, tb, s.e[B], s.e[V], B, V);
  s.n[V] = s.Mag(V, tv, s.n[B], s.e[V], B, V);
}
// Only B uses the estimated colour; V is then set below B by the transformed colour C + Tbv·D.
// With B = 13.24 and Tbv 1.07, V = 13.24 − 0.2 − 0.535 = 12.505.
void BvColourFromB(const Step& s, double tb_bv, double tbv) {
  s.n[B] = s.Mag(B, tb_bv, s.e[B], s.e[V], B, V);
  s.n[V] = s.n[B] - s.C(B, V) - tbv * s.D(B, V);
}
// U hangs on the estimate of B, not on the B written below it, so U settles one pass after B.
void UbvColour(const Step& s) {  // Tub, Tbv, Tb_bv
  s.n[U] = s.e[B] + s.C(U, B) + s.k[0] * s.D(U, B);
  BvColourFromB(s, s.k[2], s.k[1]);
}
// Reads n[V], so a step must write V before calling this; IFromV needs the same, and IFromR needs
// n[R].
double RFromV(const Step& s, double tvr) {
  return s.n[V] - s.C(V, R) - tvr * s.D(V, R);
}
double IFromV(const Step& s, double tvi) {
  return s.n[V] - s.C(V, I) - tvi * s.D(V, I);
}
double IFromR(const Step& s, double tri) {
  return s.n[R] - s.C(R, I) - tri * s.D(R, I);
}
double ViMag(const Step& s, int x, double t) {
  return s.Mag(x, t, s.n[V], s.e[I], V, I);
}

// RunSolver and InfoOf index this table by SolverId, so its rows must keep the order of that enum.
// The array has a fixed size: a dropped row would still compile and leave a null step at the end.
const std::array<Solver, kSolverCount>& Solvers() {
  static const std::array<Solver, kSolverCount> solvers = {{
      {{"SolveUBVRI", {U, B, V, R, I}, {Tu_ub, Tb_bv, Tv_bv, Tr_vi, Ti_vi}},
       [](const Step& s) {
         UbvriMagnitudes(s, s.k[0], s.k[1], s.k[2]);
         s.n[R] = ViMag(s, R, s.k[3]);
         s.n[I] = ViMag(s, I, s.k[4]);
       }},
      {{"SolveUBVRIColor", {U, B, V, R, I}, {Tub, Tbv, Tv_bv, Tvr, Tri}},
       [](const Step& s) {
         // The bands settle one after another. B − V is fixed by the colour equation, so V is
         // final in the first pass, B in the second and U in the third.
         s.n[U] = s.e[B] + s.C(U, B) + s.k[0] * s.D(U, B);
         s.n[B] = s.e[V] + s.C(B, V) + s.k[1] * s.D(B, V);
         s.n[V] = s.Mag(V, s.k[2], s.n[B], s.e[V], B, V);
         s.n[R] = RFromV(s, s.k[3]);
         s.n[I] = IFromR(s, s.k[4]);
       }},
      {{"SolveUBVI", {U, B, V, I}, {Tu_ub, Tb_bv, Tv_bv, Ti_vi}},
       [](const Step& s) {
         UbvriMagnitudes(s, s.k[0], s.k[1], s.k[2]);
         s.n[I] = ViMag(s, I, s.k[3]);
       }},
      {{"SolveUBVIColor", {U, B, V, I}, {Tub, Tbv, Tb_bv, Tvi}},
       [](const Step& s) {
         UbvColour(s);
         s.n[I] = IFromV(s, s.k[3]);
       }},
      {{"SolveUBVRColor", {U, B, V, R}, {Tub, Tbv, Tb_bv, Tvr}},
       [](const Step& s) {
         UbvColour(s);
         s.n[R] = RFromV(s, s.k[3]);
       }},
      {{"SolveUBV", {U, B, V}, {Tu_ub, Tb_bv, Tv_bv}},
       [](const Step& s) { UbvriMagnitudes(s, s.k[0], s.k[1], s.k[2]); }},
      {{"SolveBVRI", {B, V, R, I}, {Tb_bv, Tv_bv, Tr_vi, Ti_vi}},
       [](const Step& s) {
         BvMagnitudes(s, s.k[0], s.k[1]);
         s.n[R] = ViMag(s, R, s.k[2]);
         s.n[I] = ViMag(s, I, s.k[3]);
       }},
      {{"SolveBVRIColor", {B, V, R, I}, {Tbv, Tv_bv, Tvr, Tri}},
       [](const Step& s) {
         s.n[B] = s.e[V] + s.C(B, V) + s.k[0] * s.D(B, V);
         s.n[V] = s.Mag(V, s.k[1], s.n[B], s.e[V], B, V);
         s.n[R] = RFromV(s, s.k[2]);
         s.n[I] = IFromR(s, s.k[3]);
       }},
      {{"SolveBVRIClassic", {B, V, R, I}, {Tr_ri, Tri, Tv_vr, Tvr, Tbv}},
       [](const Step& s) {
         // The classic steps put the transformed colour excess Tri·D straight into the magnitude
         // equation, so R needs no estimate. The values are final after one pass, and a second one
         // merely confirms them when they moved by more than the tolerance.
         s.n[R] = s.M(R) + s.k[0] * s.k[1] * s.D(R, I);
         s.n[I] = IFromR(s, s.k[1]);
         s.n[V] = s.M(V) + s.k[2] * s.k[3] * s.D(V, R);
         s.n[B] = s.n[V] + s.C(B, V) + s.k[4] * s.D(B, V);
       }},
      {{"SolveBVR", {B, V, R}, {Tb_bv, Tv_bv, Tvr}},
       [](const Step& s) {
         BvMagnitudes(s, s.k[0], s.k[1]);
         s.n[R] = RFromV(s, s.k[2]);
       }},
      {{"SolveBVRColor", {B, V, R}, {Tb_bv, Tbv, Tvr}},
       [](const Step& s) {
         BvColourFromB(s, s.k[0], s.k[1]);
         s.n[R] = RFromV(s, s.k[2]);
       }},
      {{"SolveBVRClassic", {B, V, R}, {Tbv, Tv_vr, Tvr}},
       [](const Step& s) {
         s.n[V] = s.M(V) + s.k[1] * s.k[2] * s.D(V, R);
         s.n[R] = RFromV(s, s.k[2]);
         s.n[B] = s.n[V] + s.C(B, V) + s.k[0] * s.D(B, V);
       }},
      {{"SolveBVI", {B, V, I}, {Tb_bv, Tv_bv, Ti_vi}},
       [](const Step& s) {
         BvMagnitudes(s, s.k[0], s.k[1]);
         s.n[I] = ViMag(s, I, s.k[2]);
       }},
      {{"SolveBVIColor", {B, V, I}, {Tb_bv, Tbv, Tvi}},
       [](const Step& s) {
         BvColourFromB(s, s.k[0], s.k[1]);
         s.n[I] = IFromV(s, s.k[2]);
       }},
      {{"SolveBVIClassic", {B, V, I}, {Tbv, Tv_vi, Tvi}},
       [](const Step& s) {
         s.n[V] = s.M(V) + s.k[1] * s.k[2] * s.D(V, I);
         s.n[I] = IFromV(s, s.k[2]);
         s.n[B] = s.n[V] + s.C(B, V) + s.k[0] * s.D(B, V);
       }},
      {{"SolveVRI", {V, R, I}, {Tv_vi, Tr_vi, Tvi}},
       [](const Step& s) {
         s.n[V] = s.Mag(V, s.k[0], s.e[V], s.e[I], V, I);
         s.n[I] = IFromV(s, s.k[2]);
         s.n[R] = ViMag(s, R, s.k[1]);  // with the estimate of I
       }},
      {{"SolveVRIColor", {V, R, I}, {Tv_vr, Tvr, Tri}},
       [](const Step& s) {
         s.n[V] = s.Mag(V, s.k[0], s.e[V], s.e[R], V, R);
         s.n[R] = RFromV(s, s.k[1]);
         s.n[I] = IFromR(s, s.k[2]);
       }},
      {{"SolveVRIClassic", {V, R, I}, {Tr_ri, Tri, Tv_vr, Tvr}},
       [](const Step& s) {
         s.n[R] = s.M(R) + s.k[0] * s.k[1] * s.D(R, I);
         s.n[I] = IFromR(s, s.k[1]);
         s.n[V] = s.M(V) + s.k[2] * s.k[3] * s.D(V, R);
       }},
      {{"SolveVR", {V, R}, {Tv_vr, Tr_vr}},
       [](const Step& s) {
         s.n[V] = s.Mag(V, s.k[0], s.e[V], s.e[R], V, R);
         s.n[R] = s.Mag(R, s.k[1], s.n[V], s.e[R], V, R);
       }},
      {{"SolveVRColor", {V, R}, {Tv_vr, Tvr}},
       [](const Step& s) {
         s.n[V] = s.M(V) + s.k[0] * s.k[1] * s.D(V, R);
         s.n[R] = RFromV(s, s.k[1]);
       }},
      {{"SolveVI", {V, I}, {Tv_vi, Tvi}},
       [](const Step& s) {
         s.n[V] = s.Mag(V, s.k[0], s.e[V], s.e[I], V, I);
         s.n[I] = IFromV(s, s.k[1]);
       }},
      {{"SolveVIColor", {V, I}, {Tv_vi, Tvi}},
       [](const Step& s) {
         s.n[V] = s.M(V) + s.k[0] * s.k[1] * s.D(V, I);
         s.n[I] = IFromV(s, s.k[1]);
       }},
      {{"SolveBV", {B, V}, {Tb_bv, Tv_bv}}, [](const Step& s) { BvMagnitudes(s, s.k[0], s.k[1]); }},
      {{"SolveBVColor", {B, V}, {Tb_bv, Tbv}},
       [](const Step& s) {
         // Closed form of what BvColourFromB iterates towards: there B − V ends at C + Tbv·D. With
         // 0.08, 1.07 and D = 0.5, B = 13.2 + 0.0428 = 13.2428.
         s.n[B] = s.M(B) + s.k[0] * s.k[1] * s.D(B, V);
         s.n[V] = s.n[B] - s.C(B, V) - s.k[1] * s.D(B, V);
       }},
  }};
  return solvers;
}

// Each bit position is the numeric value of its TransformMethod, 0 to 2. Automatic has no bit
// because Admits accepts every candidate for it.
constexpr unsigned kR = 1u << 0, kA = 1u << 1, kC = 1u << 2;
using S = SolverId;

// Order is priority: the number of bands a solver needs never rises down a list, so the fullest
// sets come first. Each solver listed under a band also computes that band. The two-band colour
// solvers carry both the alternate and the classic bit.
const std::vector<SolverCandidate>& Candidates(int band) {
  static const std::array<std::vector<SolverCandidate>, 5> table = {{
      {{S::kUBVRI, kR},
       {S::kUBVRIColor, kA},
       {S::kUBVI, kR},
       {S::kUBVIColor, kA},
       {S::kUBVRColor, kA},
       {S::kUBV, kR}},
      {{S::kUBVRI, kR},
       {S::kUBVRIColor, kA},
       {S::kBVRI, kR},
       {S::kBVRIColor, kA},
       {S::kBVRIClassic, kC},
       {S::kUBVI, kR},
       {S::kUBVIColor, kA},
       {S::kUBVRColor, kA},
       {S::kBVR, kR},
       {S::kBVRColor, kA},
       {S::kBVRClassic, kC},
       {S::kBVI, kR},
       {S::kBVIColor, kA},
       {S::kBVIClassic, kC},
       {S::kUBV, kR},
       {S::kBV, kR},
       {S::kBVColor, kA | kC}},
      {{S::kUBVRI, kR},       {S::kUBVRIColor, kA},   {S::kBVRI, kR},       {S::kBVRIColor, kA},
       {S::kBVRIClassic, kC}, {S::kUBVI, kR},         {S::kUBVIColor, kA},  {S::kUBVRColor, kA},
       {S::kBVR, kR},         {S::kBVRColor, kA},     {S::kBVRClassic, kC}, {S::kBVI, kR},
       {S::kBVIColor, kA},    {S::kBVIClassic, kC},   {S::kUBV, kR},        {S::kVRI, kR},
       {S::kVRIColor, kA},    {S::kVRIClassic, kC},   {S::kBV, kR},         {S::kBVColor, kA | kC},
       {S::kVR, kR},          {S::kVRColor, kA | kC}, {S::kVI, kR},         {S::kVIColor, kA | kC}},
      {{S::kUBVRI, kR},
       {S::kUBVRIColor, kA},
       {S::kBVRI, kR},
       {S::kBVRIColor, kA},
       {S::kBVRIClassic, kC},
       {S::kUBVRColor, kA},
       {S::kBVR, kR},
       {S::kBVRColor, kA},
       {S::kBVRClassic, kC},
       {S::kVRI, kR},
       {S::kVRIColor, kA},
       {S::kVRIClassic, kC},
       {S::kVR, kR},
       {S::kVRColor, kA | kC}},
      {{S::kUBVRI, kR},
       {S::kUBVRIColor, kA},
       {S::kBVRI, kR},
       {S::kBVRIColor, kA},
       {S::kBVRIClassic, kC},
       {S::kUBVI, kR},
       {S::kUBVIColor, kA},
       {S::kBVI, kR},
       {S::kBVIColor, kA},
       {S::kBVIClassic, kC},
       {S::kVRI, kR},
       {S::kVRIColor, kA},
       {S::kVRIClassic, kC},
       {S::kVI, kR},
       {S::kVIColor, kA | kC}},
  }};
  return table[static_cast<std::size_t>(band)];
}

}  // namespace

const SolverInfo& InfoOf(SolverId id) {
  return Solvers()[static_cast<std::size_t>(id)].info;
}

// Needs one value in k for each coefficient of the solver; the count is not checked. Bands outside
// the solver come back as their MAG.
SolverOutcome RunSolver(SolverId id, const SolverInput& in, std::span<const double> k) {
  const Solver& solver = Solvers()[static_cast<std::size_t>(id)];
  Values estimate = in.mag;
  SolverOutcome out;
  for (out.iterations = 1; out.iterations <= kMostIterations; ++out.iterations) {
    Values next = estimate;
    solver.step(Step{in, k, estimate, next});
    out.value = next;
    out.converged = true;
    // Only the solver's own bands are compared, and a change of exactly kConvergence still counts
    // as settled.
    for (int band : solver.info.bands)
      if (std::fabs(next[band] - estimate[band]) > kConvergence) out.converged = false;
    if (out.converged) return out;
    estimate = next;
  }
  // The loop leaves the counter at 21 when it runs out, so it is set back to the passes really
  // made. The last values are still returned, with converged false.
  out.iterations = kMostIterations;
  return out;
}

// Bands outside 0 to 4 give an empty span, which keeps the unchecked table lookup in range.
std::span<const SolverCandidate> CandidatesFor(int band) {
  if (band < 0 || band > 4) return {};
  return Candidates(band);
}

bool Admits(const SolverCandidate& c, TransformMethod method) {
  switch (method) {
    case TransformMethod::kRecommended:
      return (c.methods & kR) != 0;
    case TransformMethod::kAlternate:
      return (c.methods & kA) != 0;
    case TransformMethod::kClassic:
      return (c.methods & kC) != 0;
    case TransformMethod::kAutomatic:
      return true;
  }
  // Reached only by a number that is no enumerator, such as one cast from stored data; it admits
  // nothing.
  return false;
}
