#pragma once
// One fitted orbit as the result file carries it (336 bytes there): the heliocentric state
// vector, the object's name text and the elements with their sigmas.

#include <array>
#include <string>

// Index of each element in OrbitSolution::values and sigmas.
enum OrbitElementIndex {
  kOrbitP,  // period
  kOrbitM,  // mean anomaly
  kOrbitN,  // mean motion
  kOrbitA,
  kOrbitE,
  kOrbitQ,         // perihelion distance
  kOrbitAphelion,  // Q
  kOrbitI,
  kOrbitArgPerihelion,
  kOrbitNode,
  kOrbitElementCount
};

struct OrbitSolution {
  double stateEpoch = 0.0;           // Julian Date
  std::array<double, 6> state = {};  // position, then velocity
  std::string name;                  // at most 63 bytes
  double perihelionTime = 0.0;       // Julian Date
  double elementsEpoch = 0.0;        // Julian Date
  std::array<double, kOrbitElementCount> sigmas = {};
  std::array<double, kOrbitElementCount> values = {};
  double h = 0.0;
  double g = 0.0;
};
