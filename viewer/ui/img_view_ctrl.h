#pragma once
// CImgViewCtrl: the image viewer's view (control 1518). It keeps an off-screen picture of its
// client size, renders the shown pixels into it at the viewer's zoom and centre, draws the
// selection box and the blank-mode message on it, and paints the last composed picture.

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/ui/menu.h"
#include "platform/ui/wnd.h"
#include "viewer/view_mouse.h"

class CImgViewerDlg;
struct CatalogStar;
class QEvent;
class WidgetEventHook;

constexpr int kImgViewCtrlId = 1518;
constexpr int kViewContextMenuId = 506;
constexpr int kCmdCreateRuler = 33284;
constexpr int kCmdCreateMarker1 = 33185;
constexpr int kCmdCreateMarker2 = 33184;
constexpr int kCmdViewSurveyImage = 33355;
constexpr int kCmdViewStarInfo = 33325;
constexpr int kCmdAddActiveCompStar = 33343;
constexpr int kCmdViewObjectProfile = 33162;

// Mouse-key flags of the mouse handlers.
constexpr unsigned kMouseLeft = 0x0001;
constexpr unsigned kMouseShift = 0x0004;
constexpr unsigned kMouseControl = 0x0008;

// What the image renderer gets: the shown 16-bit pixels of a w x h frame, the zoom (1/32
// units), the centre, the view's size and integer halves, and the view buffer (0x00RRGGBB).
struct ViewRenderJob {
  std::span<const std::uint16_t> pixels;
  std::int32_t zoom = 32;
  std::int32_t centreX = 0, centreY = 0;
  std::int32_t width = 0, height = 0;
  std::int32_t viewWidth = 0, viewHeight = 0;
  std::int32_t halfWidth = 0, halfHeight = 0;
  std::span<std::uint32_t> buffer;
};

class CImgViewCtrl : public platform::ui::CWnd {
 public:
  using Renderer = std::function<void(const ViewRenderJob&)>;

  CImgViewCtrl();
  ~CImgViewCtrl() override;

  void SetViewer(CImgViewerDlg* viewer) { viewer_ = viewer; }
  // The image renderer; without one the image area stays black.
  void SetRenderer(Renderer renderer) { renderer_ = std::move(renderer); }

  // Renders and shows the whole view.
  void Redraw();

  std::int32_t ViewWidth() const { return viewWidth_; }
  std::int32_t ViewHeight() const { return viewHeight_; }
  std::span<const std::uint32_t> ViewPixels() const { return viewPixels_; }
  // The composed view as painted.
  const QImage& ViewImage() const { return viewImage_; }
  ViewMouse& Mouse() { return mouse_; }
  const SelectionBox& Box() const { return mouse_.box; }
  SelectionBox& Box() { return mouse_.box; }
  platform::ui::CMenu* ContextMenu() const { return contextMenu_.get(); }

  // The marker follows the mouse until a click places it.
  void BeginMarkerDrag(DragMarker marker);
  // Pans the view by (dx, dy) image pixels.
  void PanBy(std::int32_t dx, std::int32_t dy);
  // The cursor's pixel in display coordinates.
  FramePixel GetCursorImagePos() const;
  // The view's size, zoom and centre now.
  ViewPlacement Placement() const;

  // Mouse handlers.
  void OnLButtonDown(unsigned flags, platform::ui::Point point) override;
  void OnLButtonUp(unsigned flags, platform::ui::Point point);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point point) override;
  void OnMouseMove(unsigned flags, platform::ui::Point point) override;
  void OnMouseWheel(unsigned flags, int delta);
  void OnContextMenu(platform::ui::CWnd* window, platform::ui::Point screen) override;
  bool OnCommand(int id, int code) override;
  // The control or its viewer takes the context-menu command; the menu greys the others.
  bool HandlesContextCommand(int id) const;
  bool OnPaint(QPainter& painter) override;
  void PreSubclassWindow() override;

 private:
  void CreateResources();
  void ReleaseResources();
  bool BlankCondition() const;
  void DrawMagnifier(QPainter& painter);
  void DrawSelectionBox(QPainter& painter);
  void DrawBlankMessage(QPainter& painter);
  void BeginSelectionBoxAt(platform::ui::Point point);
  // The marker being placed moves to the cursor's image pixel.
  void FollowWithMarker();
  // The view centre as an image pixel, when it lies inside the frame.
  std::optional<FramePixel> CentreImagePixel() const;
  void OnViewStarInfo();
  void OnAddActiveCompStar();
  // The star into the active comparison-star list, its window opened when needed.
  void HandOffToActiveCompStars(const CatalogStar& star);
  void NoCatalogStarBox();
  bool FilterEvent(QEvent& event);

  CImgViewerDlg* viewer_ = nullptr;
  Renderer renderer_;
  ViewMouse mouse_;
  std::vector<std::uint32_t> viewPixels_;
  std::vector<std::uint32_t> magnifierPixels_;
  QImage viewImage_;
  std::int32_t viewWidth_ = 512, viewHeight_ = 512;
  std::int32_t lastClientWidth_ = -1, lastClientHeight_ = -1;
  bool resourcesReady_ = false;
  std::unique_ptr<platform::ui::CMenu> contextMenu_;
  std::unique_ptr<WidgetEventHook> events_;
};
