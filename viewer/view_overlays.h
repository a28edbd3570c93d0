#pragma once
// What the image view draws over the mapped image: crosshair, markers and the ruler, marks of
// stars, sources and known objects, the comparison-star circle, aperture rings and labels.
// Buffer overlays write DIB colours (0x00RRGGBB) into view pixels; stored COLORREF settings are
// converted with ColorRefToDib.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "astrometry/aperture_measurement.h"
#include "viewer/img_viewer_settings.h"
#include "viewer/marker_settings.h"
#include "viewer/overlay_settings.h"

struct ViewPoint {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const ViewPoint&) const = default;
};

// Image pixel -> the displayed pixel grid (rotation, then flips). Empty: identity.
using ForwardTransform = std::function<ViewPoint(ViewPoint)>;

std::uint32_t ColorRefToDib(std::uint32_t colorRef);

// Displayed grid -> view pixels: v = (x' - centre + (view/2)/s) * s, s = zoom/32, integer halves.
struct ViewMapping {
  std::int32_t zoom = 32;
  std::int32_t centreX = 0, centreY = 0;
  std::int32_t viewWidth = 512, viewHeight = 512;

  double Scale() const { return zoom / 32.0; }
  ViewPoint Map(ViewPoint displayed) const;
};

// View pixels; every write is clipped. opaque is ORed into each colour written (0xFF000000 for
// a layer with alpha that is drawn over the image later).
struct OverlayBuffer {
  std::span<std::uint32_t> pixels;
  int width = 0, height = 0;
  std::uint32_t opaque = 0;

  void Put(int x, int y, std::uint32_t colour);
};

// Buffer primitives.
void DrawHVLine(OverlayBuffer& b, std::uint32_t colour, int x1, int y1, int x2, int y2);
void DrawSquare(OverlayBuffer& b, std::uint32_t colour, int x, int y, int r);
void FillSquare7(OverlayBuffer& b, std::uint32_t colour, int x, int y);
void DrawLine(OverlayBuffer& b, std::uint32_t colour, double x1, double y1, double x2, double y2);
void DrawCircle(OverlayBuffer& b, std::uint32_t colour, std::int32_t zoom, double x, double y,
                double radius, int ring);
void DrawDiamond(OverlayBuffer& b, std::uint32_t colour, std::int32_t zoom, double x, double y,
                 double size, int ring);
void DrawCrosshairBox(OverlayBuffer& b, std::int32_t zoom, int cx, int cy, int size);

// One of the viewer's two markers.
struct OverlayMarker {
  bool isSet = false;
  double x = 0.0, y = 0.0;  // image pixels
  std::int32_t indexFirst = 0, indexLast = 0;
};

// Entry of the viewer's star list.
inline constexpr std::uint32_t kStarCatalog = 0x01;
inline constexpr std::uint32_t kStarPhotometry = 0x02;
inline constexpr std::uint32_t kStarOwnColour = 0x04;
inline constexpr std::uint32_t kStarNotPhotometry = 0x08;
inline constexpr std::uint32_t kStarActiveComp = 0x10;
inline constexpr std::uint32_t kStarFirstChoiceComp = 0x80;
struct OverlayStar {
  double x = 0.0, y = 0.0;
  std::uint32_t flags = 0;
  std::uint32_t colour = 0;  // DIB
};

struct StandardStarMark {
  double x = 0.0, y = 0.0;
  bool shown = false;
};

struct UncertaintyPoint {
  double x = 0.0, y = 0.0;
  std::uint32_t colour = 0;  // DIB, from the colour map of the point's value
};

// A known object on the shown frames; times in seconds on any common scale.
struct KnownObjectMark {
  std::uint32_t flags = 0;  // bits 0 and 1: excluded
  double x = 0.0, y = 0.0;  // pixel position at the middle of the first and last frame
  double speed = 0.0;       // arcseconds per minute
  double positionAngle = 0.0;
  double magnitude = 99.0;
  double diValue = 0.0;
  std::string designation;
  std::string name;
};
struct KnownObjectPass {
  std::span<const KnownObjectMark> objects;
  double timeShown = 0.0, timeFirst = 0.0, timeLast = 0.0;
  double plateScale = 1.0, rotation = 0.0;  // the first frame's
  bool mirrored = false;
  bool startEndMarks = true, currentMark = true, motionLine = true;
};

struct KnownObjectLabel {
  std::string text;  // at most 31 characters
  double magnitude = 99.0, diValue = 0.0, speed = 0.0, positionAngle = 0.0;
  std::int32_t x = 0, y = 0;  // view pixel of the position on the shown frame
};

struct KnownObjectLabelOptions {
  bool name = false, magnitude = false, di = false, speed = false, positionAngle = false;
  int offset = 0;  // view pixels right of the object
};

struct CompStarCircle {
  double pixelScale = 0.0;    // arcseconds per pixel of the first frame
  double searchRadius = 0.0;  // arcminutes
};

struct CometRings {
  double aperture = 0.0, gap = 0.0, width = 0.0;
  double comaStep = 1.0;
  bool showAperture = true, showLabel = true;
  std::string label;
};

// Everything the view overlays read; the caller fills it from the viewer and its tool windows
// at each redraw (a window that is not open leaves its member empty).
struct ViewOverlayInputs {
  ImgViewerSettings viewer;  // crosshair and the star-list toggles
  bool blank = false;        // no image drawn (the layer-2 message): no buffer overlays
  ViewMapping view;
  std::int32_t frameWidth = 0, frameHeight = 0;  // 0: no frame loaded
  ForwardTransform transform;

  std::optional<ViewPoint> centroidCross;  // image pixels; nothing while blinking
  std::span<const OverlayStar> stars;
  std::span<const ViewPoint> extractedSources;  // only while they are shown
  std::span<const ViewPoint> variableStars;
  std::span<const StandardStarMark> standardStars;
  std::optional<KnownObjectPass> knownObjects;  // only on a single frame with the display on
  std::span<const UncertaintyPoint> uncertaintyPoints;

  MarkerSettings markerSettings;
  std::array<OverlayMarker, 2> markers;
  std::int32_t firstIndex = 0, lastIndex = 0;  // frames now shown
  std::optional<double> predictionHours;       // the markers window is open
  ViewPoint predictedPosition;
  std::optional<CompStarCircle> compStarCircle;

  std::optional<ApertureShape> aperture;  // the aperture window's set; also hides the crosshair
  std::optional<CometRings> cometRings;   // without an aperture window
  std::optional<KnownObjectLabelOptions> labelOptions;
};

// Where the centroid cross goes: the Modify Observation window's point when it holds one,
// else the last centroid when both its flags are valid and centroid crosshairs are on; nothing
// while a blink image is shown.
struct CentroidCrossState {
  bool blinking = false;
  std::optional<ViewPoint> modifyObservationPoint;
  ViewPoint lastCentroid;
  bool centroidValid = false, centroidValid2 = false;
  bool centroidCrosshairs = true;
};
std::optional<ViewPoint> CentroidCrossPoint(const CentroidCrossState& state);

// The overlay records the viewer holds, read from the data folder when it is made, and the
// labels of the last redraw.
struct ViewOverlayState {
  OverlaySettings overlaySettings;
  MarkerSettings markerSettings;
  std::vector<KnownObjectLabel> labels;
};
ViewOverlayState LoadViewOverlayState();

// Overlay routines on the buffer.
void DrawCentroidCross(OverlayBuffer& b, const ViewOverlayInputs& in);
void DrawStarMarks(OverlayBuffer& b, const ViewOverlayInputs& in, int thread, int threads);
void DrawExtractedSources(OverlayBuffer& b, const ViewOverlayInputs& in);
void DrawVariableStars(OverlayBuffer& b, const ViewOverlayInputs& in);
void DrawStandardStars(OverlayBuffer& b, const ViewOverlayInputs& in);
std::vector<KnownObjectLabel> DrawKnownObjects(OverlayBuffer& b, const ViewOverlayInputs& in);
void DrawUncertaintyPlot(OverlayBuffer& b, const ViewOverlayInputs& in);
void DrawMarker(OverlayBuffer& b, const ViewOverlayInputs& in, int index);
void DrawRuler(OverlayBuffer& b, const ViewOverlayInputs& in);
void DrawCompStarCircle(OverlayBuffer& b, const ViewOverlayInputs& in);
void DrawCrosshair(OverlayBuffer& b, const ViewOverlayInputs& in);

// Every buffer overlay after the pixel mapping, in drawing order; gives the known-object labels.
std::vector<KnownObjectLabel> DrawBufferOverlays(OverlayBuffer& b, const ViewOverlayInputs& in);

// The text of a known object's label from its designation or name.
std::string KnownObjectLabelText(const KnownObjectMark& object);
// A label's text with the chosen values appended.
std::string ComposeLabelText(const KnownObjectLabel& label, const KnownObjectLabelOptions& opts);

// An aperture or comet ring drawn on a picture of width x height (kx = width/viewWidth, ...).
struct ApertureRing {
  double centreX = 0.0, centreY = 0.0;
  int left = 0, top = 0, right = 0, bottom = 0;  // bounding rectangle around the centre
  double angle = 0.0;                            // degrees, about the centre
  bool rectangle = false;
  bool outline = true;  // false: only the label is drawn
  std::uint32_t colorRef = 0x0000FF;
  std::string label;  // drawn centred above the ring when not empty
};
// The rings of the aperture set, or of the comet window without one; nothing otherwise.
std::vector<ApertureRing> ApertureRings(const ViewOverlayInputs& in, int width, int height);
