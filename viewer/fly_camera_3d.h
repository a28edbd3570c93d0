#pragma once
// The 3D viewer's first-person camera: a left-handed look-to view and perspective projection,
// row-major matrices for row vectors (a point p maps to p x M).

#include <array>

struct Vec3d {
  double x = 0.0, y = 0.0, z = 0.0;
};

using Matrix4f = std::array<float, 16>;

Matrix4f IdentityMatrix();
Matrix4f LookToLH(Vec3d eye, Vec3d direction, Vec3d up);
Matrix4f PerspectiveFovLH(double fovY, double aspect, double nearZ, double farZ);
// The point p (w = 1) through m, divided by w.
Vec3d TransformPoint(const Matrix4f& m, Vec3d p);

inline constexpr double kPitchLimit = 1.5629814;

struct FlyCamera3d {
  Vec3d eye{4.0, 5.0, -6.0};
  double yaw = 0.0;
  double pitch = 0.52359879;
  // Accumulated since the last update: along the right, forward and up directions.
  double strafe = 0.0, forward = 0.0, vertical = 0.0;
  Matrix4f view = IdentityMatrix();
  Matrix4f projection = IdentityMatrix();

  // The set-up view: from the initial eye towards (-4, -5, 6), with the projection.
  void Reset(int width, int height);
  // Perspective pi/4, aspect width / height, near 0.01, far 100.
  void SetViewport(int width, int height);
  // Moves the eye by the accumulated movement, clears it and rebuilds the view from yaw and pitch.
  void Update();
  Vec3d LookDirection() const;
};
