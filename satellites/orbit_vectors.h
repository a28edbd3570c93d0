#pragma once
// Three-vectors of the orbit determination from observations.

#include <array>
#include <cmath>

using OrbitVec = std::array<double, 3>;

inline double Dot(const OrbitVec& a, const OrbitVec& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline double Norm(const OrbitVec& a) {
  return std::sqrt(Dot(a, a));
}
inline OrbitVec Cross(const OrbitVec& a, const OrbitVec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline OrbitVec operator+(const OrbitVec& a, const OrbitVec& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline OrbitVec operator-(const OrbitVec& a, const OrbitVec& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline OrbitVec operator*(double s, const OrbitVec& a) {
  return {s * a[0], s * a[1], s * a[2]};
}
