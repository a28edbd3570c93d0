#pragma once
// The information boxes the image viewer prints over the image (observer, track, observation,
// object ephemeris, compass, Sun vector, 3D key help): what they hold, and their layout as
// boxes, labels and line segments that a painter draws (viewer/ui/info_panels_painter.h).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class ImgFrame;
struct Observatory;
struct OverlaySettings;

// The five texts of one stack of the shown set in the observation box.
struct StackLabel {
  std::string date;         // up to 30 characters
  std::string ra;           // 30
  std::string dec;          // 30
  std::string magnitude;    // 20, "%4.1f %s"
  std::string exposure;     // 58
  double x = 0.0, y = 0.0;  // the measured position on the first frame
};

// Arguments of ViewerInfoPanels::SetEphemerisValues; angles in degrees, distances in AU, speed
// in arcseconds per minute.
struct EphemerisValues {
  double objectRa = 0.0, objectDec = 0.0;
  double phase = 0.0;
  double altitude = 0.0, azimuth = 0.0;
  double earthDistance = 0.0, sunDistance = 0.0;
  double pabl = 0.0, pabb = 0.0;
  double speed = 0.0, positionAngle = 0.0;
  double psAng = 0.0, psAmv = 0.0;
};

// The viewer window's state that the observer box's current field of view needs.
struct PanelViewerSize {
  std::int32_t clientWidth = 0, clientHeight = 0;
  std::int32_t zoom = 32;  // 1/32 units
};

// Everything outside the record that a redraw of the boxes reads.
struct PanelContext {
  const ImgFrame* firstFrame = nullptr;   // the first loaded frame
  std::optional<PanelViewerSize> viewer;  // absent while the viewer window does not exist
  std::optional<double> afrho;            // cm, the comet Af(rho) calculator's result
};

// The blink stack the observation box labels: the blink window's stack count and the index it
// shows, -1 and -1 while no blink runs.
struct BlinkFrame {
  int count = -1;
  int index = -1;
  friend bool operator==(const BlinkFrame&, const BlinkFrame&) = default;
};

struct PanelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const PanelRect&, const PanelRect&) = default;
};

// A rectangle drawn with the white border and black fill, its text written from textLeft,
// textTop (lines separated by "\r\n").
struct PanelBox {
  PanelRect frame;
  int textLeft = 0, textTop = 0;
  std::string text;
};

// A compass letter, centred in its rectangle, without a box.
struct PanelLabel {
  PanelRect rect;
  std::string text;
};

// colour is 0x00BBGGRR.
struct PanelSegment {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  std::uint32_t colour = 0xFFFFFF;
  int penWidth = 1;
  bool antiAliased = false;
};

using PanelItem = std::variant<PanelBox, PanelLabel, PanelSegment>;

// Everything one redraw of the boxes puts on the surface, in drawing order.
struct PanelDrawing {
  std::optional<PanelRect> magnifierEdge;  // a raised edge around the magnifier, drawn first
  std::vector<PanelItem> items;
};

struct PanelTextSize {
  int width = 0, height = 0;
};
// Size of a text whose lines are separated by "\r\n", with external leading.
using PanelTextMeasure = std::function<PanelTextSize(std::string_view text)>;

// Passed to every box routine.
struct PanelLayout {
  PanelTextMeasure measure;
  PanelDrawing* out = nullptr;
  int margin = 0;
  int textInset = 7;
  int nextTop = -1;  // the bottom of the compass box when the Sun vector goes under it
  int boxExtra = 14;
  int width = 0, height = 0;
};

struct ViewerInfoPanels {
  std::uint8_t antiAliased = 1;
  std::uint8_t stackInfoValid = 0;
  std::vector<StackLabel> stackLabels;
  double elongation = 0.0, phase = 0.0;
  double psAng = 0.0, psAmv = 0.0;  // anti-Sun and negative velocity vectors
  double altitude = 0.0, azimuth = 0.0;
  double earthDistance = 0.0, sunDistance = 0.0;
  double pabl = 0.0, pabb = 0.0;
  double speed = 0.0;
  double positionAngle = 0.0;
  double objectRa = 0.0, objectDec = 0.0;
  std::uint8_t ephemerisValid = 0;
  double sunRa = 0.0, sunDec = 0.0, centreRa = 0.0, centreDec = 0.0;
  std::uint8_t sunComputed = 0;
  // The display orientation record, written whole by the viewer.
  std::uint8_t compassFlipX = 0, compassFlipY = 0;
  std::uint8_t compassMirrored = 0;  // east 90 degrees clockwise of north
  std::uint8_t wcsAvailable = 0;
  double northAngle = 0.0;     // radians clockwise from up
  double fieldRotation = 0.0;  // degrees, kept, not drawn
  // Track box.
  std::string permId, provId, trkSub, speedText, paText;
  // Observer box.
  std::string observer, measurer, stationCode, telescope, plateScaleText, cameraFov,
      orientationText;
  double plateScale = 0.0;                 // arcseconds per pixel
  double fovWidth = 0.0, fovHeight = 0.0;  // arcminutes of the current view
  double level3d = 0.0;
  std::uint32_t fps3d = 0;

  // The boxes that overlay chooses, for a surface of width x height; blinkFrameCount -1 when
  // no blink runs.
  PanelDrawing Draw(const PanelTextMeasure& measure, int width, int height, int blinkFrameCount,
                    int blinkFrameIndex, const OverlaySettings& overlay,
                    const PanelContext& context);
  void ClearStackLabels();
  // The observer box's people and site: each names text up to its first line end and at most
  // 31 characters (then "..."); the station code and telescope of the active observatory, empty
  // without one.
  void SetObserverTexts(std::string_view observers, std::string_view measurers,
                        const Observatory* observatory);
  // Nothing without a loaded first frame.
  void SetEphemerisValues(const EphemerisValues& values, const ImgFrame* firstFrame);

  void DrawTrackBox(PanelLayout& layout, const OverlaySettings& overlay) const;
  void DrawObservationBox(PanelLayout& layout, const OverlaySettings& overlay, int blinkFrameCount,
                          int blinkFrameIndex) const;
  void DrawObserverBox(PanelLayout& layout, const OverlaySettings& overlay,
                       const std::optional<PanelViewerSize>& viewer);
  void DrawObjectInfoBox(PanelLayout& layout, const OverlaySettings& overlay,
                         std::optional<double> afrho) const;
  void DrawCompass(PanelLayout& layout, const OverlaySettings& overlay) const;
  void DrawSunVector(PanelLayout& layout, const OverlaySettings& overlay,
                     const ImgFrame* firstFrame);
  void DrawKeyHelp3d(PanelLayout& layout, const OverlaySettings& overlay) const;
};

// The elongation in degrees from the Earth-Sun distance R and the object's distances from the
// Earth (delta) and the Sun (r); a cosine at or beyond +-1 gives 0 or 180.
double ElongationDegrees(double earthSun, double delta, double r);
