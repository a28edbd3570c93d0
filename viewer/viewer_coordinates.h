#pragma once
// The viewer's three coordinate systems: image pixels (the frame's grid), display coordinates
// (the same grid after the display transform; the view centre lives here) and view pixels (the
// view control's client area, scaled by the zoom). Also the centre and cursor read-outs and the
// zoom caption.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "viewer/display_transform.h"

class ImgFrame;

inline constexpr const char* kNoWcsMessage =
    "WCS information must be present in the FITS header of the first image";

// The orientation of the frame's plate solution; nothing for no frame or an unsolved one.
std::optional<PlateOrientation> FirstFrameOrientation(const ImgFrame* firstFrame);
// The plate solution of the frame; null for no frame or an unsolved one.
const WCSSolution* FirstFramePlate(const ImgFrame* firstFrame);

// Handed to the info panels and the transform window; all zero without a plate-solved first
// frame.
struct DisplayOrientation {
  std::uint8_t flipH = 0;  // the flips in force
  std::uint8_t flipV = 0;
  std::uint8_t parity = 0;
  std::uint8_t hasWcs = 0;
  double rotation = 0.0;  // degrees, of the plate solution
  double north = 0.0;     // screen angle of north, radians (0 when rotated north up)
};

DisplayOrientation GetDisplayOrientation(const TransformDisplaySettings& settings,
                                         std::optional<PlateOrientation> firstFrame);

// The image position under a cursor of the view; zoom in 1/32 units.
struct ViewPlacement {
  std::int32_t viewWidth = 0;
  std::int32_t viewHeight = 0;
  std::int32_t zoom = 32;
  FramePixel centre;  // display coordinates
};

PixelPosition CursorToImage(const DisplayTransform& transform, const ViewPlacement& view,
                            std::int32_t cursorX, std::int32_t cursorY);

// The display point that centres the view on an image pixel (truncated first).
FramePixel CenterOnPixelTarget(const DisplayTransform& transform, double x, double y);
// The same for a sky position; nothing without a plate solution.
std::optional<FramePixel> CenterOnSkyTarget(const DisplayTransform& transform,
                                            const WCSSolution* plate, double ra, double dec);

// The display point of the new transform that shows the image point the old one showed at
// centre.
FramePixel CentreKeptAcross(const DisplayTransform& before, const DisplayTransform& after,
                            FramePixel centre);

// The shown pixel at p of a width x height buffer; 0 outside it.
std::int32_t ShownPixelAt(std::span<const std::uint16_t> pixels, std::int32_t width,
                          std::int32_t height, FramePixel p);
// columns x rows shown pixels (row by row) about p, from (p.x - columns div 2, p.y - rows div 2);
// 0 outside the frame.
std::vector<std::int32_t> FrameValuesGrid(std::span<const std::uint16_t> pixels, std::int32_t width,
                                          std::int32_t height, FramePixel p, std::int32_t columns,
                                          std::int32_t rows);

// What the read-outs read of the viewer.
struct ReadoutSource {
  DisplayTransform transform;
  std::span<const std::uint16_t> pixels;  // the shown pixels, transform.width x height
  const WCSSolution* plate = nullptr;     // the first frame's, when it is plate solved
};

struct CenterReadout {
  PixelPosition image;  // the centre in image coordinates, one less along a flipped axis
  FramePixel pixel;     // image, truncated
  std::int32_t adu = 0;
  std::string text;  // for the crosshair information box
};

CenterReadout MakeCenterReadout(const ReadoutSource& source, FramePixel centre);
// The status line's text for a cursor in view pixels.
std::string MakeCursorReadout(const ReadoutSource& source, const ViewPlacement& view,
                              std::int32_t cursorX, std::int32_t cursorY);

// The read-out texts; the sky position is absent without a plate solution.
std::string CenterReadoutText(FramePixel pixel, std::optional<SkyPosition> sky, std::int32_t adu);
std::string CursorReadoutText(FramePixel pixel, std::optional<SkyPosition> sky, std::int32_t adu);

// "Zoom Factor (1x)" and so on; "?x" for a zoom that is not a power of two from 1 to 1024.
std::string ZoomCaption(std::int32_t zoom);
