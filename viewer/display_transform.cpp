/*
 * Stores the flip and rotation settings and applies them to positions. Settings and the first
 * frame's plate orientation are reduced to a TransformParams with sine and cosine already
 * computed, and a DisplayTransform joins these with the frame size. Image to display rotates first
 * and flips afterwards; display to image undoes the flips first and then rotates back. The integer
 * overloads go through the floating-point ones.
 */
#include "viewer/display_transform.h"

#include <cmath>
#include <numbers>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::size_t kRecordBytes = sizeof(TransformDisplaySettings);

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

std::int32_t RoundHalfUp(double value) {
  // The cast drops the fraction towards zero, so 2.5 gives 3 but -1.6 gives -1.
  return static_cast<std::int32_t>(value + 0.5);
}

}  // namespace

std::vector<unsigned char> EncodeTransformDisplayFile(const TransformDisplaySettings& s) {
  ByteWriter w;
  w.Int32(kTransformDisplayVersion);
  w.Byte(s.flipHorizontal);
  w.Byte(s.flipVertical);
  w.Byte(s.rotate);
  w.Byte(s.reserved3);
  w.Int32(s.rotationMode);
  w.Double(s.customAngle);
  return w.Take();
}

std::optional<TransformDisplaySettings> DecodeTransformDisplayFile(
    std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  // An empty read differs from the version too, so a file too short for the version word stops
  // here. With 16 bytes left, every dereference below has a value.
  if (r.Int32() != kTransformDisplayVersion || r.remaining() < kRecordBytes) return std::nullopt;
  TransformDisplaySettings s;
  s.flipHorizontal = *r.Byte();
  s.flipVertical = *r.Byte();
  s.rotate = *r.Byte();
  s.reserved3 = *r.Byte();
  s.rotationMode = *r.Int32();
  s.customAngle = *r.Double();
  return s;
}

bool ReadTransformDisplaySettings(TransformDisplaySettings& settings) {
  // Cleared before the first early return, so no failure path leaves the caller's old values in
  // place.
  settings = {};
  const std::string path = ResolveObsDataPath(kTransformDisplayFile);
  if (path.empty()) return false;
  const auto bytes = ReadFileHead(path, 4 + kRecordBytes);
  if (!bytes) return false;
  const auto decoded = DecodeTransformDisplayFile(*bytes);
  if (!decoded) return false;
  settings = *decoded;
  return true;
}

bool WriteTransformDisplaySettings(bool perObservatoryCopy,
                                   const TransformDisplaySettings& settings) {
  const std::string path = GetObsDataPath(kTransformDisplayFile, perObservatoryCopy);
  return !path.empty() && WriteFileAtomic(path, EncodeTransformDisplayFile(settings));
}

bool SaveTransformDisplaySettings(const TransformDisplaySettings& settings) {
  return WriteTransformDisplaySettings(false, settings) &&
         WriteTransformDisplaySettings(true, settings);
}

double StepCustomAngle(double angle, double step) {
  // Adding 100 full turns keeps the dividend positive for ordinary angles, since fmod takes the
  // dividend's sign. Angle -400 with step 5 gives 35605 mod 360 = 325.
  return std::fmod(step + angle + 36000.0, 360.0);
}

TransformParams GetTransformParams(const TransformDisplaySettings& settings,
                                   std::optional<PlateOrientation> firstFrame) {
  TransformParams p;
  p.flipH = settings.flipHorizontal != 0;
  p.flipV = settings.flipVertical != 0;
  p.rotate = settings.rotate != 0;
  if (!p.rotate) return p;
  if (settings.rotationMode == kRotateNorthUp) {
    if (!firstFrame) {
      // Only the rotation is dropped; the user's flips still apply.
      p.rotate = false;
      return p;
    }
    const double a = firstFrame->rotation;
    // A plate rotation of 30 degrees gives 150, or -150 when mirrored.
    p.theta = Radians(firstFrame->mirrored ? a - 180.0 : 180.0 - a);
    // A mirrored plate shows the sky as seen only after one more flip.
    if (firstFrame->mirrored) p.flipH = !p.flipH;
  } else if (settings.rotationMode == kRotateCustomAngle) {
    p.theta = Radians(settings.customAngle);
  }
  // A mode that is neither of the two known ones arrives with theta 0, so rotation stays on but
  // moves nothing.
  p.cosTheta = std::cos(p.theta);
  p.sinTheta = std::sin(p.theta);
  return p;
}

DisplayTransform MakeDisplayTransform(const TransformDisplaySettings& settings,
                                      std::optional<PlateOrientation> firstFrame,
                                      std::int32_t width, std::int32_t height) {
  return {GetTransformParams(settings, firstFrame), width, height};
}

PixelPosition DisplayTransform::ImageToDisplay(PixelPosition image) const {
  // Integer division on purpose of the documented centre: width 1001 turns about 500, while the
  // flip below mirrors about 500.5.
  const double cx = width / 2, cy = height / 2;
  double x = image.x, y = image.y;
  if (params.rotate) {
    // Rotation by -theta, y counted upwards from the centre.
    const double c = params.cosTheta, s = -params.sinTheta;
    const double dx = x - cx, dy = cy - y;
    x = dx * c - dy * s + cx;
    y = cy - (dy * c + dx * s);
  }
  // Flips subtract from the full size, so in a frame 1000 wide x 700 becomes 300 and x 0 becomes
  // 1000.
  if (params.flipV) y = height - y;
  if (params.flipH) x = width - x;
  return {x, y};
}

PixelPosition DisplayTransform::DisplayToImage(PixelPosition display) const {
  const double cx = width / 2, cy = height / 2;
  double x = display.x, y = display.y;
  // The flips must be undone before the rotation, the reverse of ImageToDisplay, because a single
  // flip and a rotation do not commute.
  if (params.flipH) x = width - x;
  if (params.flipV) y = height - y;
  if (params.rotate) {
    // The sine keeps its sign here, while ImageToDisplay negates it; that makes this the opposite
    // turn.
    const double c = params.cosTheta, s = params.sinTheta;
    const double dx = x - cx, dy = cy - y;
    x = dx * c - dy * s + cx;
    y = cy - (dy * c + dx * s);
  }
  return {x, y};
}

FramePixel DisplayTransform::ImageToDisplay(FramePixel image) const {
  const PixelPosition p = ImageToDisplay(PixelPosition{double(image.x), double(image.y)});
  return {RoundHalfUp(p.x), RoundHalfUp(p.y)};
}

FramePixel DisplayTransform::DisplayToImage(FramePixel display) const {
  const PixelPosition p = DisplayToImage(PixelPosition{double(display.x), double(display.y)});
  return {RoundHalfUp(p.x), RoundHalfUp(p.y)};
}
