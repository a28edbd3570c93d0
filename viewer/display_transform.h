#pragma once
// The viewer's display transform: the image mirrored and rotated, north up or by a chosen angle.
// TransformDisplaySettings is a 16-byte record stored after its version word in
// transform_display_conf.dat (optionally per observatory); DisplayTransform maps image pixels to
// display coordinates and back.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "imagemodel/frame_geometry.h"
#include "imagemodel/wcs_solution.h"

inline constexpr std::int32_t kTransformDisplayVersion = 0x1FFFF;
inline constexpr const char* kTransformDisplayFile = "transform_display_conf.dat";
inline constexpr std::int32_t kRotateNorthUp = 0;
inline constexpr std::int32_t kRotateCustomAngle = 1;

struct TransformDisplaySettings {
  std::uint8_t flipHorizontal = 0;
  std::uint8_t flipVertical = 0;
  std::uint8_t rotate = 0;
  std::uint8_t reserved3 = 0;
  std::int32_t rotationMode = kRotateNorthUp;
  double customAngle = 0.0;  // degrees, in the custom-angle mode

  bool operator==(const TransformDisplaySettings&) const = default;
};
static_assert(sizeof(TransformDisplaySettings) == 16);
static_assert(offsetof(TransformDisplaySettings, rotationMode) == 4);
static_assert(offsetof(TransformDisplaySettings, customAngle) == 8);

// The version word and the record.
std::vector<unsigned char> EncodeTransformDisplayFile(const TransformDisplaySettings& settings);
// Nothing for another version word or a short file.
std::optional<TransformDisplaySettings> DecodeTransformDisplayFile(
    std::span<const unsigned char> bytes);

// The stored record (the observatory's copy when its flag is set and it exists); false with an
// all-zero record when no file of this version could be read.
bool ReadTransformDisplaySettings(TransformDisplaySettings& settings);
bool WriteTransformDisplaySettings(bool perObservatoryCopy,
                                   const TransformDisplaySettings& settings);
// The common file, then, when that succeeded, the observatory's copy.
bool SaveTransformDisplaySettings(const TransformDisplaySettings& settings);

// A step button of the angle: (step + angle + 36000) mod 360.
double StepCustomAngle(double angle, double step);

// The orientation of the first loaded frame's plate solution.
struct PlateOrientation {
  double rotation = 0.0;  // degrees
  bool mirrored = false;  // the plate solution's parity
};

// What the transform applies on one call; rotate is off in the north-up mode without a
// plate-solved first frame.
struct TransformParams {
  bool flipH = false;
  bool flipV = false;
  bool rotate = false;
  double theta = 0.0;  // radians
  double cosTheta = 1.0;
  double sinTheta = 0.0;
};

TransformParams GetTransformParams(const TransformDisplaySettings& settings,
                                   std::optional<PlateOrientation> firstFrame);

// The transform over a frame of width x height pixels, about (width div 2, height div 2).
struct DisplayTransform {
  TransformParams params;
  std::int32_t width = 0;
  std::int32_t height = 0;

  PixelPosition ImageToDisplay(PixelPosition image) const;
  PixelPosition DisplayToImage(PixelPosition display) const;
  // The same on integer pixels, each result truncated after adding 0.5.
  FramePixel ImageToDisplay(FramePixel image) const;
  FramePixel DisplayToImage(FramePixel display) const;
};

DisplayTransform MakeDisplayTransform(const TransformDisplaySettings& settings,
                                      std::optional<PlateOrientation> firstFrame,
                                      std::int32_t width, std::int32_t height);
