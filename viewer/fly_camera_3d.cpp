/*
 * Moves a camera through a 3D scene and builds its left-handed view and projection matrices.
 * Matrices are 16 floats for row vectors, with the translation in elements 12 to 14. Update
 * consumes the pending movement, shifts the eye and then rebuilds the view; the projection changes
 * only with the viewport.
 */
#include "viewer/fly_camera_3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

Vec3d Cross(Vec3d a, Vec3d b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(Vec3d a, Vec3d b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3d Normalized(Vec3d v) {
  const double n = std::sqrt(Dot(v, v));
  // A zero vector is returned as it is, which avoids dividing by zero.
  return n > 0.0 ? Vec3d{v.x / n, v.y / n, v.z / n} : v;
}

}  // namespace

Matrix4f IdentityMatrix() {
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix4f LookToLH(Vec3d eye, Vec3d direction, Vec3d up) {
  const Vec3d z = Normalized(direction);
  // Up must not be parallel to the direction: the cross product would be zero and the view would
  // lose its x and y axes.
  const Vec3d x = Normalized(Cross(up, z));
  const Vec3d y = Cross(z, x);
  const auto f = [](double v) { return static_cast<float>(v); };
  return {f(x.x),          f(y.x),          f(z.x),          0,  //
          f(x.y),          f(y.y),          f(z.y),          0,  //
          f(x.z),          f(y.z),          f(z.z),          0,  //
          f(-Dot(x, eye)), f(-Dot(y, eye)), f(-Dot(z, eye)), 1};
}

Matrix4f PerspectiveFovLH(double fovY, double aspect, double nearZ, double farZ) {
  // Depth maps to 0 at nearZ and 1 at farZ after division by w, so the two must differ.
  const double h = 1.0 / std::tan(fovY / 2.0), w = h / aspect, q = farZ / (farZ - nearZ);
  const auto f = [](double v) { return static_cast<float>(v); };
  return {f(w), 0, 0, 0, 0, f(h), 0, 0, 0, 0, f(q), 1, 0, 0, f(-q * nearZ), 0};
}

Vec3d TransformPoint(const Matrix4f& m, Vec3d p) {
  const double x = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
  const double y = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
  const double z = p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14];
  // W is 1 for a view matrix and the view-space z for a projection, so a projected point must not
  // have z 0.
  const double w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
  return {x / w, y / w, z / w};
}

void FlyCamera3d::Reset(int width, int height) {
  view = LookToLH(eye, {-4.0, -5.0, 6.0}, {0.0, 1.0, 0.0});
  SetViewport(width, height);
}

void FlyCamera3d::SetViewport(int width, int height) {
  // Sizes below 1 count as 1, so a collapsed window cannot give a zero or infinite aspect.
  const double aspect = static_cast<double>(std::max(1, width)) / std::max(1, height);
  projection = PerspectiveFovLH(std::numbers::pi / 4.0, aspect, 0.01, 100.0);
}

Vec3d FlyCamera3d::LookDirection() const {
  // The ahead vector (0, 0, 1) turned by pitch about x, then by yaw about y.
  const double cp = std::cos(pitch), sp = std::sin(pitch);
  // Positive pitch looks down, as the negated sine shows.
  return Normalized({std::sin(yaw) * cp, -sp, std::cos(yaw) * cp});
}

void FlyCamera3d::Update() {
  const double c = std::cos(yaw), s = std::sin(yaw);
  // Pitch is left out, so moving forward while looking down keeps the height; only vertical
  // changes it.
  const Vec3d right{c, 0.0, -s}, ahead{s, 0.0, c};
  eye.x += right.x * strafe + ahead.x * forward;
  eye.y += vertical;
  eye.z += right.z * strafe + ahead.z * forward;
  // Cleared once applied, or the same movement would be added again at the next update.
  strafe = forward = vertical = 0.0;
  view = LookToLH(eye, LookDirection(), {0.0, 1.0, 0.0});
}
