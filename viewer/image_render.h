#pragma once
// The view's pixel mapping: 16-bit frame pixels into a 0x00RRGGBB buffer at the viewer's zoom
// and centre, through the inverse display transform, the level window and the colour modes.
// Only the visible pixels are read; the rows are spread over render workers that are started
// and joined within one call.

#include <cstdint>
#include <optional>
#include <span>

#include "imagemodel/wcs_solution.h"
#include "viewer/image_render_composite.h"
#include "viewer/image_render_poss.h"
#include "viewer/image_render_stretch.h"
#include "viewer/img_viewer_settings.h"

inline constexpr std::int32_t kGreyMode = 100;
inline constexpr std::int32_t kStarMaskMode = 101;
inline constexpr std::int32_t kFalseColorMode = 102;
inline constexpr std::int32_t kMagnifierSize = 128;
inline constexpr std::int32_t kNoMagnifier = 6;

// The inverse display transform: flips, then the rotation by theta.
struct RenderTransform {
  bool flipHorizontal = false;
  bool flipVertical = false;
  bool rotate = false;
  double theta = 0.0;  // radians
};

// Linear level window: mapped = value * gain + offset.
struct LevelWindow {
  double low = 0.0;
  double high = 0.0;
  double gain = 0.0;
  double offset = 0.0;
};
// aboveBackground: the layer-2 window 0..100.
LevelWindow ComputeLevelWindow(double levelMid, double levelSigma, std::int32_t contrast,
                               std::int32_t intensity, bool aboveBackground);

// View pixel (x, y) samples (x + offX) / scale + originX, (y + offY) / scale + originY.
struct ViewGeometry {
  double scale = 1.0;
  std::int32_t originX = 0;
  std::int32_t originY = 0;
  std::int32_t offX = 0;
  std::int32_t offY = 0;
};
// Sub-pixel offset along one axis at zoom above 1x; frameSize is the shown image's size.
std::int32_t SubPixelOffset(double scale, std::int32_t viewSize, std::int32_t frameSize);

// Everything one render reads; nothing in it is changed.
struct RenderInputs {
  std::span<const std::uint16_t> pixels;  // width x height
  std::int32_t width = 0;                 // the first frame's size: the sampled grid
  std::int32_t height = 0;
  std::int32_t frameWidth = 0;  // the viewer's frame size, mirrored about by the flips
  std::int32_t frameHeight = 0;
  std::int32_t centreX = 0;
  std::int32_t centreY = 0;
  double levelMid = 0.0;
  double levelSigma = 0.0;
  ImgViewerSettings settings;
  RenderTransform transform;
  std::optional<DisplayStretch> stretch;
  std::span<const std::uint16_t> medianStack;  // empty: none
  std::uint16_t starMaskThreshold = 0;
  ChannelCompositeState composite;
  PossOverlay poss;
};

ViewGeometry ComputeViewGeometry(const RenderInputs& in, double scale, std::int32_t viewWidth,
                                 std::int32_t viewHeight);

// The frame position view pixel (x, y) samples (through the flips and the rotation); the pixel
// shown is the one it falls in.
PixelPosition ViewPixelToFrame(const RenderInputs& in, const ViewGeometry& g, std::int32_t x,
                               std::int32_t y);

// Logical processors minus two, 1 to 6.
std::int32_t RenderWorkerCount();

// Rows y of the view with y mod jobCount == jobIndex; other rows are not touched.
void MapPixelRows(const RenderInputs& in, std::int32_t viewWidth, std::int32_t viewHeight,
                  std::int32_t jobIndex, std::int32_t jobCount, std::span<std::uint32_t> buffer);
// Survey-image blend over the same rows as MapPixelRows.
void BlendPossRows(const RenderInputs& in, std::int32_t viewWidth, std::int32_t viewHeight,
                   std::int32_t jobIndex, std::int32_t jobCount, std::span<std::uint32_t> buffer);
// The whole view (viewWidth x viewHeight) on workerCount workers; returns when every row is
// written. The caller holds the survey window's overlay lock around the call.
void MapPixelsThreaded(const RenderInputs& in, std::int32_t viewWidth, std::int32_t viewHeight,
                       std::span<std::uint32_t> buffer,
                       std::int32_t workerCount = RenderWorkerCount());
// The 128 x 128 magnifier of the pixels around the view centre, magnified 2^(magnifier + 1)
// times, on the calling thread.
void RenderMagnifier(const RenderInputs& in, std::int32_t magnifier, std::int32_t viewWidth,
                     std::int32_t viewHeight, std::span<std::uint32_t> buffer);
