#pragma once
// The 24 transform solvers: fixed-point iterations over the standard magnitudes of the bands
// U, B, V, R and I (0 to 4), started at the untransformed magnitudes; and the candidates each
// target band tries in order.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

enum class TransformMethod : std::int32_t {
  kRecommended = 0,
  kAlternate = 1,
  kClassic = 2,
  kAutomatic = 3
};

enum class SolverId {
  kUBVRI,
  kUBVRIColor,
  kUBVI,
  kUBVIColor,
  kUBVRColor,
  kUBV,
  kBVRI,
  kBVRIColor,
  kBVRIClassic,
  kBVR,
  kBVRColor,
  kBVRClassic,
  kBVI,
  kBVIColor,
  kBVIClassic,
  kVRI,
  kVRIColor,
  kVRIClassic,
  kVR,
  kVRColor,
  kVI,
  kVIColor,
  kBV,
  kBVColor,
};
inline constexpr int kSolverCount = 24;

struct SolverInfo {
  std::string_view name;
  std::vector<int> bands;         // band indices in the solver's order
  std::vector<int> coefficients;  // coefficient indices in the order passed
};
const SolverInfo& InfoOf(SolverId id);

// Per band, from that band's observation: MAG, CMAG and the comparison star's reference
// magnitude in that band.
struct SolverInput {
  std::array<double, 5> mag{};
  std::array<double, 5> cmag{};
  std::array<double, 5> ref{};
};

struct SolverOutcome {
  std::array<double, 5> value{};  // the last iteration's X' of every band of the solver
  int iterations = 0;
  bool converged = false;
};

inline constexpr int kMostIterations = 20;
inline constexpr double kConvergence = 0.0001;

// k holds the values of the solver's coefficients in its order.
SolverOutcome RunSolver(SolverId id, const SolverInput& in, std::span<const double> k);

struct SolverCandidate {
  SolverId solver;
  unsigned methods;  // bit per TransformMethod the candidate admits (Automatic admits all)
};
// The candidates of a target band 0 to 4, in the order tried.
std::span<const SolverCandidate> CandidatesFor(int band);
bool Admits(const SolverCandidate& c, TransformMethod method);
