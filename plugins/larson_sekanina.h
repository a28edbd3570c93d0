#pragma once
// The Larson-Sekanina filter and the plain rotational difference over the viewer's image.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class PluginServices;

struct LarsonSekaninaSettings {
  std::string pluginName = "none";
  std::int32_t pluginId = 0;
  std::string mode = "none";
  double radialShift = 0.0;
  double rotation = 0.0;
  bool autoCenter = false;
  std::int32_t centerX = 0, centerY = 0;
};

// Samples source shift pixels farther out along the ray from the centre.
void RadialShiftImage(std::span<const std::uint16_t> source, std::span<std::uint16_t> target,
                      int width, int height, double cx, double cy, double shift);
// Bilinear rotation of source by angle (radians) about the centre.
void RotateImage(std::span<const std::uint16_t> source, std::span<std::uint16_t> target, int width,
                 int height, double cx, double cy, double angle);
// The result of the filter from the image and its two rotated copies.
std::vector<std::uint16_t> CombineRotations(std::span<const std::uint16_t> image,
                                            std::span<const std::uint16_t> plus,
                                            std::span<const std::uint16_t> minus, bool ls);
// The whole filter: false after "Image Viewer must be open", "Rotational Shift must be
// non-zero" or when no frames are loaded.
bool ApplyLarsonSekanina(PluginServices& services, const LarsonSekaninaSettings& settings);
