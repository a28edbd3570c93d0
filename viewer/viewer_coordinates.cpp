/*
 * Maps between view, display and image coordinates and turns the pixel found into read-out text. A
 * cursor is scaled by the zoom and placed in display coordinates, then DisplayToImage carries it
 * to the image; centring targets go the other way through ImageToDisplay. Both read-outs reduce
 * the position to one whole pixel and take the ADU and the sky from that same pixel, so the
 * figures belong together. Frame, plate, transform and pixels come in as arguments, and a missing
 * plate gives an empty result or a placeholder text.
 */
#include "viewer/viewer_coordinates.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "foundation/sexagesimal_text.h"
#include "imagemodel/img_frame.h"

namespace {

// Zoom 32 shows one display pixel per view pixel; 64 doubles the size and 16 halves it.
constexpr std::int32_t kUnitZoom = 32;

std::string SkyText(SkyPosition sky, bool isRa) {
  return FormatSexagesimal(isRa ? sky.ra : sky.dec, isRa, false, false);
}

// The sky at the centre of a whole pixel, the one whose value the read-outs show.
std::optional<SkyPosition> SkyOfPixel(const WCSSolution* plate, FramePixel p) {
  if (!plate) return std::nullopt;
  return plate->PixelToSky(p.x + kPixelCentre, p.y + kPixelCentre);
}

FramePixel Truncated(PixelPosition p) {
  return {static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)};
}

}  // namespace

std::optional<PlateOrientation> FirstFrameOrientation(const ImgFrame* firstFrame) {
  if (!FirstFramePlate(firstFrame)) return std::nullopt;
  return PlateOrientation{firstFrame->orientation(), firstFrame->flipped()};
}

// The pointer refers to the solution held inside the frame, so it must not outlive the frame.
const WCSSolution* FirstFramePlate(const ImgFrame* firstFrame) {
  if (!firstFrame || !firstFrame->plateSolutionValid()) return nullptr;
  return &firstFrame->plateSolution();
}

DisplayOrientation GetDisplayOrientation(const TransformDisplaySettings& settings,
                                         std::optional<PlateOrientation> firstFrame) {
  // Even requested flips are reported as zero here, so hasWcs tells callers whether the other
  // fields mean anything.
  if (!firstFrame) return {};
  const TransformParams params = GetTransformParams(settings, firstFrame);
  DisplayOrientation o;
  o.flipH = params.flipH;
  o.flipV = params.flipV;
  o.parity = firstFrame->mirrored;
  o.hasWcs = 1;
  o.rotation = firstFrame->rotation;
  const double upAngle = firstFrame->mirrored ? o.rotation - 180.0 : 180.0 - o.rotation;
  // A rotation of 30 degrees gives upAngle 150 and north -150 degrees; mirrored, upAngle is -150
  // and north +150. The result is in radians, the unit in which theta is added.
  o.north = -upAngle * std::numbers::pi / 180.0;
  if (params.rotate) o.north += params.theta;
  return o;
}

PixelPosition CursorToImage(const DisplayTransform& transform, const ViewPlacement& view,
                            std::int32_t cursorX, std::int32_t cursorY) {
  // A zoom of zero or less counts as 1:1, which also keeps the divisions below away from zero.
  const double scale = view.zoom > 0 ? double(view.zoom) / kUnitZoom : 1.0;
  const auto origin = [scale](std::int32_t size, std::int32_t viewSize, std::int32_t centre) {
    // Display coordinate of the view's left or top edge, always whole. For size 1000, a view of
    // 201 at unit zoom and centre 500, 799 / 2 drops to 399, and 399 - 500 + 500 = 399; cursor 10
    // then lands on 409.
    return static_cast<std::int32_t>(size - viewSize / scale) / 2 - size / 2 + centre;
  };
  const PixelPosition display{
      origin(transform.width, view.viewWidth, view.centre.x) + cursorX / scale,
      origin(transform.height, view.viewHeight, view.centre.y) + cursorY / scale};
  return transform.DisplayToImage(display);
}

FramePixel CenterOnPixelTarget(const DisplayTransform& transform, double x, double y) {
  return transform.ImageToDisplay(Truncated({x, y}));
}

std::optional<FramePixel> CenterOnSkyTarget(const DisplayTransform& transform,
                                            const WCSSolution* plate, double ra, double dec) {
  if (!plate) return std::nullopt;
  return transform.ImageToDisplay(Truncated(plate->SkyToPixel(ra, dec)));
}

FramePixel CentreKeptAcross(const DisplayTransform& before, const DisplayTransform& after,
                            FramePixel centre) {
  const PixelPosition image =
      before.DisplayToImage(PixelPosition{double(centre.x), double(centre.y)});
  const PixelPosition moved = after.ImageToDisplay(image);
  // Rounded only after both transforms have run on doubles, so 299.9999 becomes 300 and not 299.
  return {static_cast<std::int32_t>(std::lround(moved.x)),
          static_cast<std::int32_t>(std::lround(moved.y))};
}

std::int32_t ShownPixelAt(std::span<const std::uint16_t> pixels, std::int32_t width,
                          std::int32_t height, FramePixel p) {
  // Each axis is checked before the index is formed: x equal to width would read the next row, and
  // a negative value would wrap in the cast.
  if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return 0;
  const std::size_t index = std::size_t(p.y) * std::size_t(width) + std::size_t(p.x);
  // An empty span, or one shorter than width x height, also yields 0.
  return index < pixels.size() ? pixels[index] : 0;
}

std::vector<std::int32_t> FrameValuesGrid(std::span<const std::uint16_t> pixels, std::int32_t width,
                                          std::int32_t height, FramePixel p, std::int32_t columns,
                                          std::int32_t rows) {
  std::vector<std::int32_t> grid;
  // Has to come before reserve, where a negative count would turn into a huge size.
  if (columns <= 0 || rows <= 0) return grid;
  grid.reserve(std::size_t(columns) * std::size_t(rows));
  for (std::int32_t j = 0; j < rows; ++j)
    for (std::int32_t i = 0; i < columns; ++i)
      grid.push_back(
          ShownPixelAt(pixels, width, height, {p.x - columns / 2 + i, p.y - rows / 2 + j}));
  return grid;
}

CenterReadout MakeCenterReadout(const ReadoutSource& source, FramePixel centre) {
  const DisplayTransform& t = source.transform;
  CenterReadout out;
  out.image = t.DisplayToImage(PixelPosition{double(centre.x), double(centre.y)});
  // The flip mirrors positions: display x 300 in a width of 1000 gives 700, the far edge of the
  // pixel. Taking one off names pixel 699 itself.
  if (t.params.flipH) out.image.x -= 1.0;
  if (t.params.flipV) out.image.y -= 1.0;
  out.pixel = Truncated(out.image);
  out.adu = ShownPixelAt(source.pixels, t.width, t.height, out.pixel);
  out.text = CenterReadoutText(out.pixel, SkyOfPixel(source.plate, out.pixel), out.adu);
  return out;
}

std::string MakeCursorReadout(const ReadoutSource& source, const ViewPlacement& view,
                              std::int32_t cursorX, std::int32_t cursorY) {
  const DisplayTransform& t = source.transform;
  const FramePixel pixel = Truncated(CursorToImage(t, view, cursorX, cursorY));
  const std::int32_t adu = ShownPixelAt(source.pixels, t.width, t.height, pixel);
  return CursorReadoutText(pixel, SkyOfPixel(source.plate, pixel), adu);
}

std::string CenterReadoutText(FramePixel pixel, std::optional<SkyPosition> sky, std::int32_t adu) {
  char pixelText[64];
  std::snprintf(pixelText, sizeof pixelText, "(%i, %i)", pixel.x, pixel.y);
  // Declination starts with a sign and RA does not; the space fills that column.
  const std::string ra = sky ? " " + SkyText(*sky, true) : "[ no wcs ]";
  const std::string dec = sky ? SkyText(*sky, false) : "[ no wcs ]";
  return "Pixel=" + std::string(pixelText) + "\r\nRA=" + ra + "\r\nDE=" + dec + "\r\nADU=[" +
         std::to_string(adu) + "]\r\n";
}

std::string CursorReadoutText(FramePixel pixel, std::optional<SkyPosition> sky, std::int32_t adu) {
  char text[160];
  if (sky)
    std::snprintf(text, sizeof text, "(%i, %i) (%s, %s) adu=[%i]", pixel.x, pixel.y,
                  SkyText(*sky, true).c_str(), SkyText(*sky, false).c_str(), adu);
  else
    std::snprintf(text, sizeof text, "(%i, %i) (missing WCS) adu=[%i]", pixel.x, pixel.y, adu);
  return text;
}

std::string ZoomCaption(std::int32_t zoom) {
  static constexpr const char* kFactors[] = {"0.03125x", "0.0625x", "0.125x", "0.25x", "0.5x", "1x",
                                             "2x",       "4x",      "8x",     "16x",   "32x"};
  const char* factor = "?x";
  // The table index is the exponent: 32 is 1 << 5 and picks "1x", while 48 matches nothing and
  // keeps "?x".
  for (int i = 0; i < 11; ++i)
    if (zoom == (1 << i)) factor = kFactors[i];
  return std::string("Zoom Factor (") + factor + ")";
}
