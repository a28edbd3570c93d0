#pragma once
// An observing site of the orbit determination from observations, at one time.

struct IodSite {
  // Degrees north, degrees east and metres on entry; radians, degrees [0, 360) and Earth
  // radii after Normalize.
  double latitude = 0, longitude = 0, altitude = 0;
  double julianDate = 0;
  double x = 0, y = 0, z = 0;  // geocentric, Earth radii, equator of date

  void Normalize();
  // x, y, z at julianDate; needs Normalize first.
  void ComputePosition();
};
