#include "viewer/ui/img_view_ctrl.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <iterator>

#include "imagemodel/img_frame.h"
#include "lightcurves/ui/variable_stars_dlg.h"
#include "photometry/ui/comp_stars_active_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/menu_ids.h"
#include "resources/resource_tables.h"
#include "shell/skyloom_dlg.h"
#include "shell/ui/main_window_of.h"
#include "shell/ui/skyloom_wnd.h"
#include "viewer/ui/img_viewer_dlg.h"
#include "viewer/ui/widget_event_hook.h"

using platform::ui::CWnd;
using platform::ui::Point;

namespace {

constexpr QRgb kOpaque = 0xFF000000u;
constexpr QRgb kSelectionPen = 0xFFFF9600u;  // COLORREF 0x0096FF
constexpr QRgb kMessageRed = 0xFFFF0000u;    // COLORREF 0x0000FF

unsigned FlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  unsigned f = 0;
  if (buttons & Qt::LeftButton) f |= kMouseLeft;
  if (modifiers & Qt::ShiftModifier) f |= kMouseShift;
  if (modifiers & Qt::ControlModifier) f |= kMouseControl;
  return f;
}

Point PointOf(const QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  return {p.x(), p.y()};
}

std::int64_t TickCount() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

CImgViewCtrl::CImgViewCtrl() {
  if (const auto* items = resources::FindMenuTemplate(kViewContextMenuId))
    contextMenu_ = platform::ui::CMenu::CreatePopupMenu(*items);
}

CImgViewCtrl::~CImgViewCtrl() {
  ReleaseResources();
}

void CImgViewCtrl::PreSubclassWindow() {
  QWidget* w = GetWidget();
  if (!w) return;
  w->setMouseTracking(true);
  w->setFocusPolicy(Qt::ClickFocus);
  w->setAttribute(Qt::WA_OpaquePaintEvent);
  events_ = std::make_unique<WidgetEventHook>(*w, [this](QEvent& e) { return FilterEvent(e); });
}

// Mouse, wheel and paint events of the view, ahead of the layer's own routing.
bool CImgViewCtrl::FilterEvent(QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      auto& m = static_cast<QMouseEvent&>(event);
      if (m.button() != Qt::LeftButton) return false;
      const unsigned flags = FlagsOf(m.buttons(), m.modifiers());
      if (event.type() == QEvent::MouseButtonPress)
        OnLButtonDown(flags, PointOf(&m));
      else if (event.type() == QEvent::MouseButtonRelease)
        OnLButtonUp(flags, PointOf(&m));
      else
        OnLButtonDblClk(flags, PointOf(&m));
      return true;
    }
    case QEvent::MouseMove: {
      auto& m = static_cast<QMouseEvent&>(event);
      OnMouseMove(FlagsOf(m.buttons(), m.modifiers()), PointOf(&m));
      return true;
    }
    case QEvent::Wheel: {
      auto& w = static_cast<QWheelEvent&>(event);
      OnMouseWheel(FlagsOf(w.buttons(), w.modifiers()), w.angleDelta().y());
      return true;
    }
    case QEvent::ContextMenu: {
      auto& c = static_cast<QContextMenuEvent&>(event);
      const Point screen = c.reason() == QContextMenuEvent::Keyboard
                               ? Point{-1, -1}
                               : Point{c.globalPos().x(), c.globalPos().y()};
      OnContextMenu(this, screen);
      return true;
    }
    case QEvent::Paint: {
      QPainter painter(GetWidget());
      OnPaint(painter);
      return true;
    }
    default:
      return false;
  }
}

ViewPlacement CImgViewCtrl::Placement() const {
  ViewPlacement v{viewWidth_, viewHeight_, 32, {}};
  if (viewer_) {
    v.zoom = viewer_->settings.zoom;
    v.centre = {viewer_->centreX, viewer_->centreY};
  }
  return v;
}

void CImgViewCtrl::CreateResources() {
  viewPixels_.assign(static_cast<std::size_t>(viewWidth_) * viewHeight_, 0u);
  magnifierPixels_.assign(static_cast<std::size_t>(kMagnifierSize) * kMagnifierSize, 0u);
  viewImage_ = QImage(viewWidth_, viewHeight_, QImage::Format_RGB32);
  viewImage_.fill(Qt::black);
  resourcesReady_ = true;
}

void CImgViewCtrl::ReleaseResources() {
  if (!resourcesReady_) return;
  resourcesReady_ = false;
  viewPixels_.clear();
  magnifierPixels_.clear();
  viewImage_ = QImage();
}

bool CImgViewCtrl::BlankCondition() const {
  return viewer_ && IsBlankView(viewer_->layers, viewer_->settings.viewLayer);
}

void CImgViewCtrl::Redraw() {
  const platform::ui::Rect client = GetClientRect();
  viewWidth_ = std::max(1, client.Width());
  viewHeight_ = std::max(1, client.Height());
  if (viewWidth_ != lastClientWidth_ || viewHeight_ != lastClientHeight_) {
    lastClientWidth_ = viewWidth_;
    lastClientHeight_ = viewHeight_;
    ReleaseResources();
  }
  if (!resourcesReady_) CreateResources();

  const bool blank = BlankCondition();
  const ImgFrame* first = viewer_ ? viewer_->FrameAt(0) : nullptr;
  if (first) {
    if (blank) {
      std::fill(viewPixels_.begin(), viewPixels_.end(), 0u);
    } else if (renderer_) {
      const ViewPlacement v = Placement();
      const std::span<const std::uint16_t> shown = viewer_->GetDisplayedPixels().pixels;
      renderer_(ViewRenderJob{shown, v.zoom, v.centre.x, v.centre.y, first->width(),
                              first->height(), viewWidth_, viewHeight_, viewWidth_ / 2,
                              viewHeight_ / 2, viewPixels_});
      viewer_->Refresh3DViewer(shown, first->width(), first->height(), false);
    }
  }
  for (int y = 0; y < viewHeight_; ++y) {
    auto* row = reinterpret_cast<QRgb*>(viewImage_.scanLine(y));
    const std::uint32_t* src = viewPixels_.data() + static_cast<std::size_t>(y) * viewWidth_;
    for (int x = 0; x < viewWidth_; ++x) row[x] = src[x] | kOpaque;
  }
  const ViewPlacement view = Placement();
  const bool magnifier = viewer_ && viewer_->RenderMagnifier(magnifierPixels_, view);
  QPainter painter(&viewImage_);
  if (viewer_) viewer_->DrawOverlays(painter, view);
  if (magnifier) DrawMagnifier(painter);
  if (mouse_.box.active && viewer_) DrawSelectionBox(painter);
  if (blank) DrawBlankMessage(painter);
  if (viewer_) viewer_->DrawPanels(painter, view);
  painter.end();
  if (viewer_) viewer_->CaptureGifFrame();
  if (QWidget* w = GetWidget()) w->repaint();
}

void CImgViewCtrl::DrawMagnifier(QPainter& painter) {
  QImage picture(kMagnifierSize, kMagnifierSize, QImage::Format_RGB32);
  for (int y = 0; y < kMagnifierSize; ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < kMagnifierSize; ++x)
      row[x] = magnifierPixels_[static_cast<std::size_t>(y) * kMagnifierSize + x] | kOpaque;
  }
  painter.drawImage(viewWidth_ - kMagnifierSize, viewHeight_ - kMagnifierSize, picture);
}

void CImgViewCtrl::DrawSelectionBox(QPainter& painter) {
  const ViewPlacement view = Placement();
  const DisplayTransform transform = viewer_->Transform();
  QPolygon polygon;
  for (int i = 0; i < 4; ++i) {
    const PixelPosition d =
        transform.ImageToDisplay(PixelPosition{mouse_.box.cornerX[i], mouse_.box.cornerY[i]});
    const FramePixel p = DisplayToViewPixel(view, d);
    polygon << QPoint(p.x, p.y);
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor::fromRgb(kSelectionPen), 1));
  painter.drawPolygon(polygon);
}

void CImgViewCtrl::DrawBlankMessage(QPainter& painter) {
  QFont font("Consolas");
  font.setPointSize(10);
  painter.setFont(font);
  painter.setPen(QColor::fromRgb(kMessageRed));
  painter.drawText(QRect(0, 0, viewWidth_, viewHeight_), Qt::AlignCenter | Qt::TextSingleLine,
                   QString::fromUtf8(kTwoImagesMessage.data(),
                                     static_cast<qsizetype>(kTwoImagesMessage.size())));
}

bool CImgViewCtrl::OnPaint(QPainter& painter) {
  if (resourcesReady_) painter.drawImage(0, 0, viewImage_);
  return true;
}

void CImgViewCtrl::PanBy(std::int32_t dx, std::int32_t dy) {
  if (viewer_) viewer_->SetCentre(viewer_->centreX - dx, viewer_->centreY - dy);
}

FramePixel CImgViewCtrl::GetCursorImagePos() const {
  QWidget* w = GetWidget();
  if (!w) return {};
  const QPoint p = w->mapFromGlobal(QCursor::pos());
  const platform::ui::Rect client = GetClientRect();
  auto scaled = [](int v, int clientSize, int viewSize) {
    return clientSize > 0 ? static_cast<int>(static_cast<double>(v) / clientSize * viewSize + 0.5)
                          : v;
  };
  return ViewToDisplayPixel(Placement(), scaled(p.x(), client.Width(), viewWidth_),
                            scaled(p.y(), client.Height(), viewHeight_));
}

void CImgViewCtrl::BeginMarkerDrag(DragMarker marker) {
  mouse_.markerDragActive = true;
  if (QWidget* w = GetWidget()) {
    const QPoint p = w->mapFromGlobal(QCursor::pos());
    mouse_.dragCursorX = p.x();
    mouse_.dragCursorY = p.y();
  }
  mouse_.dragMarker = marker;
  if (!viewer_ || marker == DragMarker::kNone) return;
  const int index = MarkerIndex(marker);
  viewer_->SelectMarker(index);
  const ViewerMarker& m = viewer_->Marker(index);
  const PixelPosition shown = viewer_->Transform().ImageToDisplay(PixelPosition{m.x, m.y});
  mouse_.dragMarkerX = shown.x;
  mouse_.dragMarkerY = shown.y;
  // The marker is under the cursor from the start, not at its old place.
  FollowWithMarker();
}

void CImgViewCtrl::FollowWithMarker() {
  const FramePixel image = viewer_->Transform().DisplayToImage(GetCursorImagePos());
  viewer_->MoveMarker(MarkerIndex(mouse_.dragMarker), image.x, image.y);
}

void CImgViewCtrl::BeginSelectionBoxAt(Point point) {
  const PixelPosition p = CursorToImage(viewer_->Transform(), Placement(), point.x, point.y);
  BeginSelectionBox(mouse_.box, p.x, p.y);
}

void CImgViewCtrl::OnLButtonDown(unsigned flags, Point point) {
  mouse_.ButtonDown(point.x, point.y);
  if (viewer_ && (flags & kMouseShift)) BeginSelectionBoxAt(point);
  SetFocus();
  if (!(flags & kMouseControl) && mouse_.box.complete) {
    mouse_.box = SelectionBox{};
    Redraw();
  }
}

void CImgViewCtrl::OnMouseMove(unsigned flags, Point point) {
  if (!viewer_) return;
  if ((flags & kMouseLeft) && (flags & kMouseShift)) {
    if (mouse_.box.complete) BeginSelectionBoxAt(point);
    if (mouse_.box.active) {
      const PixelPosition p = CursorToImage(viewer_->Transform(), Placement(), point.x, point.y);
      ExtendSelectionBox(mouse_.box, p.x, p.y);
      Redraw();
    }
    return;
  }
  if (flags & kMouseLeft) {
    if (auto step = mouse_.DragTo(viewer_->settings.zoom, point.x, point.y))
      PanBy(step->x, step->y);
  }
  if (mouse_.markerDragActive && mouse_.dragMarker != DragMarker::kNone && !(flags & kMouseLeft))
    FollowWithMarker();
  viewer_->UpdateCursorReadout(point.x, point.y);
}

void CImgViewCtrl::OnLButtonUp(unsigned, Point) {
  if (mouse_.markerDragActive) {
    switch (mouse_.PlacementButtonUp()) {
      case PlacementStep::kKeepMarker:
        BeginMarkerDrag(mouse_.dragMarker);
        break;
      case PlacementStep::kStartMarker2:
        BeginMarkerDrag(DragMarker::kMarker2);
        break;
      case PlacementStep::kEnd:
        break;
    }
  }
  mouse_.ButtonUp();
  if (viewer_ && viewer_->onNextMouseRelease) std::exchange(viewer_->onNextMouseRelease, {})();
}

void CImgViewCtrl::OnLButtonDblClk(unsigned, Point point) {
  if (!viewer_) return;
  const FramePixel display = ViewToDisplayPixel(Placement(), point.x, point.y);
  const bool inside = display.x >= 0 && display.y >= 0 && display.x < viewer_->frameWidth &&
                      display.y < viewer_->frameHeight;
  if (!viewer_->RotationInForce() && !inside) return;
  const DisplayTransform transform = viewer_->Transform();
  const FramePixel image = transform.DisplayToImage(display);
  const FramePixel target = CenterOnPixelTarget(transform, image.x, image.y);
  viewer_->SetCentre(target.x, target.y);
  if (CSkyloomWnd* window = SkyloomWndOf(viewer_->mainDlg))
    if (CVariableStarsDlg* variables = window->VariableStars())
      variables->SelectNearest(image.x, image.y);
}

void CImgViewCtrl::OnMouseWheel(unsigned flags, int delta) {
  // A sideways or touchpad event without a vertical step.
  if (delta == 0) return;
  if (!viewer_ || !mouse_.AcceptWheel(TickCount())) return;
  if (flags & kMouseControl) {
    viewer_->StepImageManagerRow(delta);
    return;
  }
  CMySliderCtrl& zoom = viewer_->ZoomSlider();
  if (auto next = WheelZoomPosition(zoom.GetPos(), zoom.GetRangeMin(), zoom.GetRangeMax(), delta))
    viewer_->SetZoomPosition(*next);
}

void CImgViewCtrl::OnContextMenu(CWnd*, Point screen) {
  if (screen.x == -1 && screen.y == -1) return;
  QWidget* w = GetWidget();
  if (!w || !contextMenu_) return;
  const QPoint client = w->mapFromGlobal(QPoint(screen.x, screen.y));
  if (client.x() > viewWidth_ || client.y() > viewHeight_) return;
  platform::ui::CMenu* popup = contextMenu_->GetSubMenu(0);
  if (!popup) return;
  if (const auto* items = resources::FindMenuTemplate(kViewContextMenuId))
    for (int id : platform::ui::MenuCommandIds(*items))
      popup->EnableMenuItem(id, HandlesContextCommand(id));
  popup->TrackPopupMenu(screen, this);
}

bool CImgViewCtrl::OnCommand(int id, int code) {
  if (id == kCmdCreateRuler) {
    if (viewer_) viewer_->marker2.isSet = 0;
    BeginMarkerDrag(DragMarker::kMarker1);
    return true;
  }
  if ((id == kCmdCreateMarker1 || id == kCmdCreateMarker2) && viewer_) {
    viewer_->SetMarker(id == kCmdCreateMarker1 ? 0 : 1, true, true);
    return true;
  }
  if (id == kCmdViewSurveyImage) {
    const ImgFrame* first = viewer_ ? viewer_->FrameAt(0) : nullptr;
    if (!first || !first->plateSolutionValid())
      platform::MessageBox(GetSafeHwnd(), "Image is not plate solved", "Error", platform::MB_OK);
    else
      viewer_->OpenSurveyImage();
    return true;
  }
  if (id == kCmdViewStarInfo) {
    OnViewStarInfo();
    return true;
  }
  if (id == kCmdAddActiveCompStar) {
    OnAddActiveCompStar();
    return true;
  }
  if (id == kCmdViewObjectProfile && viewer_) {
    viewer_->ShowPsfAtCenter(true);
    return true;
  }
  // The other commands of the menu act through the viewer's markers, stacks, tracks and tool
  // windows.
  if (viewer_ && viewer_->HandlesCommand(id)) return viewer_->OnCommand(id, code);
  return CWnd::OnCommand(id, code);
}

bool CImgViewCtrl::HandlesContextCommand(int id) const {
  constexpr int kOwn[] = {kCmdCreateRuler,      kCmdCreateMarker1, kCmdCreateMarker2,
                          kCmdViewSurveyImage,  kCmdViewStarInfo,  kCmdAddActiveCompStar,
                          kCmdViewObjectProfile};
  if (std::find(std::begin(kOwn), std::end(kOwn), id) != std::end(kOwn)) return true;
  return viewer_ && viewer_->HandlesCommand(id);
}

std::optional<FramePixel> CImgViewCtrl::CentreImagePixel() const {
  if (!viewer_) return std::nullopt;
  const FramePixel p =
      viewer_->Transform().DisplayToImage(FramePixel{viewer_->centreX, viewer_->centreY});
  if (p.x < 0 || p.y < 0 || p.x >= viewer_->frameWidth || p.y >= viewer_->frameHeight)
    return std::nullopt;
  return p;
}

void CImgViewCtrl::NoCatalogStarBox() {
  platform::MessageBox(GetSafeHwnd(), "There is no catalog star at this location", "Info",
                       platform::MB_OK);
}

void CImgViewCtrl::OnViewStarInfo() {
  const std::optional<FramePixel> centre = CentreImagePixel();
  if (!centre || !viewer_->mainDlg) return;
  CSkyloomWnd* window = SkyloomWndOf(viewer_->mainDlg);
  if (window && !window->ShowStarInfoAtPixel(centre->x, centre->y)) NoCatalogStarBox();
}

void CImgViewCtrl::OnAddActiveCompStar() {
  const std::optional<FramePixel> centre = CentreImagePixel();
  if (!centre || !viewer_->mainDlg) return;
  StarCatalog& catalog = viewer_->mainDlg->starCatalog;
  const NearestCatalogStar nearest =
      catalog.FindNearestStarToPixel(catalog.stars, centre->x, centre->y);
  if (!nearest.star) {
    NoCatalogStarBox();
    return;
  }
  HandOffToActiveCompStars(*nearest.star);
}

void CImgViewCtrl::HandOffToActiveCompStars(const CatalogStar& star) {
  CSkyloomWnd* window = viewer_ ? SkyloomWndOf(viewer_->mainDlg) : nullptr;
  CCompStarsActiveDlg* active = window ? window->OpenCompStarsActive() : nullptr;
  if (active && active->AddCompStar(star, true) == 0) active->RefreshList();
}
