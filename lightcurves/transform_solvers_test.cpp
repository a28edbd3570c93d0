// The 24 transform solvers against numpy: each solver's equations, written out once more for
// numpy with the iteration's primes dropped, are solved directly as the linear system they
// are; the iteration must stop at that solution. Then the candidate order of the dispatch.

#include "lightcurves/transform_solvers.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "lightcurves/transform_coefficients.h"
#include "tests/python_oracle.h"

namespace {

// Solver, then "X=expression" for each band, in the names of the coefficients.
constexpr const char* kNumpySolve = R"py(
M = dict(zip("UBVRI", map(float, sys.argv[1:6])))
Ref = dict(zip("UBVRI", map(float, sys.argv[6:11])))
T = dict(a.split("=") for a in sys.argv[11:])
T = {n: float(v) for n, v in T.items()}
env = dict(T)
for x in "UBVRI":
    env["M" + x] = M[x]
    for y in "UBVRI":
        env["c" + x + y] = Ref[x] - Ref[y]
        env["d" + x + y] = (M[x] - M[y]) - (Ref[x] - Ref[y])
UBV = "U=MU+Tu_ub*((U-B)-cUB);B=MB+Tb_bv*((B-V)-cBV);V=MV+Tv_bv*((B-V)-cBV)"
UBVc = "U=B+cUB+Tub*dUB;B=MB+Tb_bv*((B-V)-cBV);V=B-cBV-Tbv*dBV"
BV = "B=MB+Tb_bv*((B-V)-cBV);V=MV+Tv_bv*((B-V)-cBV)"
BVc = "B=MB+Tb_bv*((B-V)-cBV);V=B-cBV-Tbv*dBV"
rows = {
 "SolveUBVRI": UBV + ";R=MR+Tr_vi*((V-I)-cVI);I=MI+Ti_vi*((V-I)-cVI)",
 "SolveUBVRIColor": "U=B+cUB+Tub*dUB;B=V+cBV+Tbv*dBV;V=MV+Tv_bv*((B-V)-cBV);R=V-cVR-Tvr*dVR;I=R-cRI-Tri*dRI",
 "SolveUBVI": UBV + ";I=MI+Ti_vi*((V-I)-cVI)",
 "SolveUBVIColor": UBVc + ";I=V-cVI-Tvi*dVI",
 "SolveUBVRColor": UBVc + ";R=V-cVR-Tvr*dVR",
 "SolveUBV": UBV,
 "SolveBVRI": BV + ";R=MR+Tr_vi*((V-I)-cVI);I=MI+Ti_vi*((V-I)-cVI)",
 "SolveBVRIColor": "B=V+cBV+Tbv*dBV;V=MV+Tv_bv*((B-V)-cBV);R=V-cVR-Tvr*dVR;I=R-cRI-Tri*dRI",
 "SolveBVRIClassic": "R=MR+Tr_ri*Tri*dRI;I=R-cRI-Tri*dRI;V=MV+Tv_vr*Tvr*dVR;B=V+cBV+Tbv*dBV",
 "SolveBVR": BV + ";R=V-cVR-Tvr*dVR",
 "SolveBVRColor": BVc + ";R=V-cVR-Tvr*dVR",
 "SolveBVRClassic": "V=MV+Tv_vr*Tvr*dVR;R=V-cVR-Tvr*dVR;B=V+cBV+Tbv*dBV",
 "SolveBVI": BV + ";I=MI+Ti_vi*((V-I)-cVI)",
 "SolveBVIColor": BVc + ";I=V-cVI-Tvi*dVI",
 "SolveBVIClassic": "V=MV+Tv_vi*Tvi*dVI;I=V-cVI-Tvi*dVI;B=V+cBV+Tbv*dBV",
 "SolveVRI": "V=MV+Tv_vi*((V-I)-cVI);I=V-cVI-Tvi*dVI;R=MR+Tr_vi*((V-I)-cVI)",
 "SolveVRIColor": "V=MV+Tv_vr*((V-R)-cVR);R=V-cVR-Tvr*dVR;I=R-cRI-Tri*dRI",
 "SolveVRIClassic": "R=MR+Tr_ri*Tri*dRI;I=R-cRI-Tri*dRI;V=MV+Tv_vr*Tvr*dVR",
 "SolveVR": "V=MV+Tv_vr*((V-R)-cVR);R=MR+Tr_vr*((V-R)-cVR)",
 "SolveVRColor": "V=MV+Tv_vr*Tvr*dVR;R=V-cVR-Tvr*dVR",
 "SolveVI": "V=MV+Tv_vi*((V-I)-cVI);I=V-cVI-Tvi*dVI",
 "SolveVIColor": "V=MV+Tv_vi*Tvi*dVI;I=V-cVI-Tvi*dVI",
 "SolveBV": BV,
 "SolveBVColor": BVc,
}
for name, text in rows.items():
    eqs = [e.split("=") for e in text.split(";")]
    bands = [lhs for lhs, _ in eqs]
    def f(x):
        e = dict(env); e.update(dict(zip(bands, x)))
        return np.array([eval(rhs, {}, e) for _, rhs in eqs])
    b = f(np.zeros(len(bands)))
    A = np.column_stack([f(np.eye(len(bands))[i]) - b for i in range(len(bands))])
    X = np.linalg.solve(np.eye(len(bands)) - A, b)
    print(name, " ".join(bands), " ".join("%.10f" % v for v in X))
)py";

// Colour coefficients lie near one and magnitude coefficients near zero. That keeps the feedback
// in each iteration weak, so all solvers settle well within the pass limit. The names must match
// those CoefficientNameFromIndex returns, since at() throws on a missing one.
const std::map<std::string, double> kValues = {
    {"Tub", 1.04},   {"Tu_ub", 0.09},  {"Tbv", 1.07},    {"Tb_bv", 0.08}, {"Tv_bv", -0.05},
    {"Tvr", 0.97},   {"Tv_vr", 0.06},  {"Tr_vr", -0.04}, {"Tvi", 1.02},   {"Ti_vi", 0.03},
    {"Tv_vi", 0.07}, {"Tr_vi", -0.06}, {"Tri", 0.95},    {"Tr_ri", 0.05}};

// Runs each solver on one set of magnitudes and compares it with the linear solution. For SolveBV
// the direct answer is B = 13.2460 and V = 12.4713, while the first pass gives 13.24 and 12.473,
// so agreement shows that the later passes work too.
TEST(TransformSolvers, EveryIterationEndsAtTheDirectSolution) {
  SolverInput in;
  in.mag = {13.9, 13.2, 12.5, 12.1, 11.8};
  in.ref = {11.2, 11.9, 11.7, 11.0, 10.2};
  std::vector<std::string> args;
  // The script takes arguments 1 to 5 as magnitudes and 6 to 10 as references, so these loops must
  // run in this order and before the named coefficients. The six decimals of to_string lose
  // nothing here, as the inputs have at most two.
  for (double m : in.mag) args.push_back(std::to_string(m));
  for (double r : in.ref) args.push_back(std::to_string(r));
  for (const auto& [name, value] : kValues) args.push_back(name + "=" + std::to_string(value));
  const auto out = varnu::test::PythonOutput("import sys\nimport numpy as np", kNumpySolve, args);
  if (!out) GTEST_SKIP() << "python3 with numpy is missing";

  std::map<std::string, std::pair<std::string, std::vector<double>>> expected;
  std::istringstream lines(*out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream read(line);
    std::string name, bands;
    read >> name;
    std::vector<std::string> parts;
    for (std::string p; read >> p;) parts.push_back(p);
    // After the name come n band letters and then n values. "SolveBV B V 13.24 12.47" leaves four
    // parts, so n is 2 and value k stands at n + k.
    const std::size_t n = parts.size() / 2;
    std::vector<double> values;
    for (std::size_t k = 0; k < n; ++k)
      bands += parts[k], values.push_back(std::stod(parts[n + k]));
    expected[name] = {bands, values};
  }
  // Catches a script that stopped early or printed a name twice, before the lookups below depend
  // on it.
  ASSERT_EQ(expected.size(), 24u) << *out;

  const std::string kBandLetters = "UBVRI";
  // Relies on SolverId counting up from 0 without gaps.
  for (int s = 0; s < kSolverCount; ++s) {
    const SolverInfo& info = InfoOf(static_cast<SolverId>(s));
    SCOPED_TRACE(std::string(info.name));
    ASSERT_TRUE(expected.contains(std::string(info.name)));
    const auto& [bands, values] = expected[std::string(info.name)];
    std::vector<double> k;
    // Builds k in the solver's own order, which is what RunSolver expects.
    for (int c : info.coefficients) k.push_back(kValues.at(CoefficientNameFromIndex(c)));
    const SolverOutcome outcome = RunSolver(static_cast<SolverId>(s), in, k);
    EXPECT_TRUE(outcome.converged);
    ASSERT_EQ(bands.size(), info.bands.size());
    for (std::size_t b = 0; b < bands.size(); ++b) {
      // Matches by letter, not by position: the script writes SolveVRI as V, I, R while the solver
      // lists V, R, I.
      const int band = static_cast<int>(kBandLetters.find(bands[b]));
      // The iteration stops once a pass moves no band by more than 1e-4. With feedback this weak,
      // the distance left to the solution is only a fraction of that last move.
      EXPECT_NEAR(outcome.value[band], values[b], 1e-4) << bands[b];
    }
  }
}

// With zero coefficients each equation reduces to X' = MAG, so the first pass already equals its
// starting estimate. The comparison can be exact because adding a zero product changes no bits of
// these magnitudes.
TEST(TransformSolvers, ZeroCoefficientsGiveTheUntransformedMagnitudesAtOnce) {
  SolverInput in;
  in.mag = {13.9, 13.2, 12.5, 12.1, 11.8};
  const SolverOutcome out = RunSolver(SolverId::kUBVRI, in, std::vector<double>(5, 0.0));
  EXPECT_EQ(out.iterations, 1);
  EXPECT_EQ(out.value, in.mag);
}

// With references of zero the first pass gives B = 13.2 + 3·0.7 = 15.3 and V = 12.5 − 3·2.8 = 4.1,
// and the second B = 46.8, so the steps grow instead of shrinking.
TEST(TransformSolvers, TwentyIterationsWithoutConvergenceStillGiveAValue) {
  SolverInput in;
  in.mag = {0, 13.2, 12.5, 0, 0};
  // A loop gain above one never settles.
  const SolverOutcome out = RunSolver(SolverId::kBV, in, std::vector<double>{3.0, -3.0});
  EXPECT_FALSE(out.converged);
  // Checks the count after the loop has run past its limit: 20, not 21.
  EXPECT_EQ(out.iterations, kMostIterations);
  EXPECT_NE(out.value[1], 0.0);
}

TEST(TransformSolvers, CandidateOrderAndMethods) {
  const auto v = CandidatesFor(2);
  // V belongs to every solver, so its list is as long as the whole table.
  ASSERT_EQ(v.size(), 24u);
  EXPECT_EQ(v[2].solver, SolverId::kBVRI);
  EXPECT_TRUE(Admits(v[2], TransformMethod::kRecommended));
  EXPECT_FALSE(Admits(v[2], TransformMethod::kClassic));
  EXPECT_TRUE(Admits(v[2], TransformMethod::kAutomatic));
  // The last V candidate is SolveVIColor, which serves both the alternate and the classic method.
  EXPECT_TRUE(Admits(v[23], TransformMethod::kClassic));
  EXPECT_EQ(CandidatesFor(0).size(), 6u);
  EXPECT_EQ(CandidatesFor(1).size(), 17u);
  EXPECT_EQ(CandidatesFor(3).size(), 14u);
  EXPECT_EQ(CandidatesFor(4).size(), 15u);
  EXPECT_TRUE(CandidatesFor(6).empty()) << "Sloan bands are never transformed";
}

}  // namespace
