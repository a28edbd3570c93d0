/*
 * Draws a bar of buttons for the visible tool windows and acts on the window whose button is
 * clicked. The free functions in navigation_bar do the arithmetic through a measuring callback, so
 * they need neither a real font nor a real window; the dialog supplies both, plus an off-screen
 * image to paint into. Data runs from the main dialog's list of open dialogs to window_list_, then
 * to buttons_, which painting and hit testing read. Entry i and button i describe the same window,
 * so sorting has to come before layout. Cached fonts last until they are released, which a
 * relayout does first.
 */
#include "shell/ui/select_window_dlg.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/ui/qt_color.h"
#include "review/ui/auto_run_dlg.h"

using namespace platform::ui;

namespace {

constexpr int kTemplateId = 580;
constexpr int kRefreshCommand = 1124;
// Used for both axes to keep the bar and activated tool windows off the screen while the main
// dialog is not interactive.
constexpr int kHiddenPosition = -32000;
constexpr std::size_t kMaxTitleLength = 4095;
// Added once to the width and once to the height, so centred text gets about 5 pixels on each
// side.
constexpr int kTitlePadding = 10;

struct ButtonColors {
  COLORREF text;
  COLORREF fill;
};

// A COLORREF holds red in its lowest byte: 0x553929 is red 0x29 (41), green 0x39 (57), blue 0x55
// (85).
constexpr COLORREF kBackgroundFill = 0x553929;
constexpr COLORREF kFramePen = 0x967461;
constexpr ButtonColors kNormal{0xFFFFFF, 0x6F4E36};
constexpr ButtonColors kHovered{0xFFFFFF, 0x99715B};
constexpr ButtonColors kActive{0x000000, 0x9DF2FF};

int ScreenDpi() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // Adding 0.5 before the cast rounds to the nearest integer, so 95.6 gives 96 and not 95.
  return screen ? static_cast<int>(screen->logicalDotsPerInchY() + 0.5) : 96;
}

int ScreenWidth() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 1920;
}

// "MS Sans Serif" is not installed on Linux; the font database substitutes a sans face.
QFont MakeBarFont(int points) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(navigation_bar::FontPixelHeight(points, ScreenDpi()));
  font.setWeight(QFont::Normal);
  return font;
}

CWnd* MainWindowOf(const CSkyloomDlg& main) {
  MainWindowPort* port = main.GetWindow();
  return port ? CWnd::FromHandle(port->Handle()) : nullptr;
}

void BringForward(CMyDialog& window) {
  if (window.IsIconic()) window.ShowWindow(SW_RESTORE);
  window.ShowWindow(SW_SHOW);
  window.BringWindowToTop();
  window.SetForegroundWindow();
}

// A GDI rectangle: outline on the pixels left..right-1, top..bottom-1.
void DrawGdiRectangle(QPainter& painter, int left, int top, int right, int bottom) {
  // With a one-pixel pen, drawRect paints one column and one row more than its size, hence the -1:
  // 0 to 100 is passed as 99 and covers columns 0 to 99.
  painter.drawRect(left, top, right - left - 1, bottom - top - 1);
}

// Qt tells a widget when the mouse leaves it, so no capture is needed to clear the hover.
class LeaveWatcher : public QObject {
 public:
  explicit LeaveWatcher(std::function<void()> on_leave) : on_leave_(std::move(on_leave)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Leave) on_leave_();
    // False lets the event go on to the widget itself; the watcher only listens.
    return false;
  }

 private:
  std::function<void()> on_leave_;
};

}  // namespace

namespace navigation_bar {

int FontPoints(int bar_size) {
  switch (bar_size) {
    case 1:
      return 10;
    case 2:
      return 12;
    default:
      return 9;
  }
}

int FontPixelHeight(int points, int dpi) {
  // Adding 36, half of 72, rounds to nearest in integer arithmetic: 10 points at 120 dpi is 1236 /
  // 72 = 17, where plain division would give 16.
  return (points * dpi + 36) / 72;
}

// Wraps by the same rule as LayOutButtons; change both together, or the bar's height no longer
// fits its buttons. Three titles of 40 on a bar of 100 reach 120 at the third, so it opens row
// two.
int MeasureHeight(const std::vector<WindowListEntry>& list, int bar_width,
                  const MeasureFn& measure) {
  int x = 0;
  // Starting at 1 gives an empty list the height of one row.
  int rows = 1;
  for (const WindowListEntry& entry : list) {
    int w = measure(entry.title).width;
    if (bar_width < x + w) {
      ++rows;
      x = w;
    } else {
      x += w;
    }
  }
  return rows * measure("test").height;
}

std::vector<Button> LayOutButtons(const std::vector<WindowListEntry>& list, int bar_width,
                                  const MeasureFn& measure) {
  std::vector<Button> buttons;
  int x = 0;
  int row = 0;
  for (const WindowListEntry& entry : list) {
    Size size = measure(entry.title);
    // Only an overflow wraps, so 40 + 60 on a bar of 100 stays on one row. The test also applies
    // to the first title: a width of 150 goes to row 1 and leaves row 0 empty.
    if (bar_width < x + size.width) {
      ++row;
      x = 0;
    }
    buttons.push_back(Button{entry.window, x, row * size.height, size.width, size.height});
    x += size.width;
  }
  return buttons;
}

int HitTest(const std::vector<Button>& buttons, platform::ui::Point p) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const Button& b = buttons[i];
    // Both edges count as inside. For neighbours covering 0 to 40 and 40 to 80, x = 40 matches
    // both, and the loop returns the first.
    if (b.left <= p.x && p.x <= b.left + b.width && b.top <= p.y && p.y <= b.top + b.height)
      return static_cast<int>(i);
  }
  return -1;
}

void SortByCreationTime(std::vector<WindowListEntry>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a.creationTime < b.creationTime; });
}

}  // namespace navigation_bar

// `out` is written only after the checks have passed, so a false result leaves it as it was.
// Visibility is not tested here; RebuildWindowList does that before calling.
bool MakeWindowListEntry(CMyDialog* window, WindowListEntry& out) {
  if (!window) return false;
  std::string title = window->GetWindowText();
  if (title.empty()) return false;
  // For any other kind of window the cast gives null and this check lets it through.
  if (const auto* autoRun = dynamic_cast<const CAutoRunDlg*>(window);
      autoRun && !autoRun->IsListed())
    return false;
  if (title.size() > kMaxTitleLength) title.resize(kMaxTitleLength);
  out.window = window;
  out.title = std::move(title);
  out.creationTime = window->GetCreationTime();
  out.current = window->IsCurrentWindow();
  return true;
}

void ActivateToolWindow(CMyDialog* window) {
  CSkyloomDlg* main = GetMainDialog();
  if (!window || !main) return;
  bool interactive = main->interactive;
  if (interactive) BringForward(*window);
  window->AvoidNavigationBar(nullptr);
  CWnd* main_window = MainWindowOf(*main);
  // The height the main window has beyond its client area, for example 430 - 400 = 30. It becomes
  // the y position below.
  int d = main_window
              ? main_window->GetWindowRect().Height() - main_window->GetClientRect().Height()
              : 0;
  if (interactive) {
    window->SetWindowPos(ZOrder::Top, 0, d, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  } else {
    // Moved off the screen without taking the focus. The window is still shown afterwards, since
    // RebuildWindowList leaves hidden windows off the bar.
    window->SetWindowPos(ZOrder::Top, kHiddenPosition, kHiddenPosition, 0, 0,
                         SWP_NOSIZE | SWP_NOACTIVATE);
  }
  window->ShowWindow(SW_SHOWNORMAL);
}

struct CSelectWindowDlg::MeasureContext {
  explicit MeasureContext(const QFont& f) : font(f), metrics(f) {}
  QFont font;
  QFontMetrics metrics;
};

// Kept between paints. The new image has undefined contents, so OnPaint has to cover all of it
// before drawing buttons.
struct CSelectWindowDlg::PaintBuffer {
  PaintBuffer(int width, int height, const QFont& f)
      : image(width, height, QImage::Format_RGB32), font(f) {}
  QImage image;
  QFont font;
  QPen frame{ToQColor(kFramePen), 1};
  QBrush background{ToQColor(kBackgroundFill)};
  QBrush normal{ToQColor(kNormal.fill)};
  QBrush hovered{ToQColor(kHovered.fill)};
  QBrush active{ToQColor(kActive.fill)};
};

// The screen width serves as the wrapping limit until Relayout takes the client width of the main
// window.
CSelectWindowDlg::CSelectWindowDlg(CSkyloomDlg* main)
    : CMyDialog(kPlacementVersion, kTemplateId, main ? MainWindowOf(*main) : nullptr),
      main_(main),
      bar_width_(ScreenWidth()) {
  AddCommandHandler(kRefreshCommand, [this] { Invalidate(false); });
  Create();
  leave_watcher_ = std::make_unique<LeaveWatcher>([this] { OnMouseLeave(); });
  // The filter sits on the client widget, so it is installed after Create. Without a widget the
  // hover is not cleared on leave.
  if (QWidget* client = GetClientWidget()) client->installEventFilter(leave_watcher_.get());
}

CSelectWindowDlg::~CSelectWindowDlg() {
  // The callback captures `this`, so the watcher goes first; a destroyed QObject is removed as an
  // event filter by Qt.
  leave_watcher_.reset();
  // The comparison keeps an old bar from clearing the pointer to one that has already replaced it.
  if (main_ && main_->navigationBar == this) main_->navigationBar = nullptr;
}

CWnd* CSelectWindowDlg::MainWindow() const {
  return main_ ? MainWindowOf(*main_) : nullptr;
}

int CSelectWindowDlg::FontPointSize() const {
  return navigation_bar::FontPoints(main_ ? main_->navigationBarSettings.barSize : 0);
}

void CSelectWindowDlg::ReleaseMeasureDC() {
  measure_context_.reset();
}

void CSelectWindowDlg::ReleasePaintBuffer() {
  paint_buffer_.reset();
}

void CSelectWindowDlg::Relayout() {
  // Both caches hold a font built for the earlier bar size and dpi, so they are dropped before
  // anything is measured.
  ReleaseMeasureDC();
  ReleasePaintBuffer();
  CWnd* main_window = MainWindow();
  // Must precede MeasureHeight, because the width decides where rows wrap.
  if (main_window) bar_width_ = main_window->GetClientRect().Width();
  bar_height_ = MeasureHeight();
  Point origin = main_window ? main_window->ClientToScreen(Point{0, 0}) : Point{};
  if (main_ && !main_->interactive) origin = Point{kHiddenPosition, kHiddenPosition};
  SetWindowPos(ZOrder::Keep, origin.x, origin.y, bar_width_, bar_height_,
               SWP_NOACTIVATE | SWP_NOZORDER);
  Invalidate(false);
}

void CSelectWindowDlg::RefreshEntries() {
  int old_height = measured_height_;
  int height = MeasureHeight();
  if (height != old_height) {
    bar_height_ = height;
    SetWindowPos(ZOrder::Keep, 0, 0, bar_width_, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ReleaseMeasureDC();
  ReleasePaintBuffer();
  // The list may have changed, so the old index could now point at another window's button.
  ClearHover();
  Invalidate(false);
}

int CSelectWindowDlg::MeasureHeight() {
  RebuildWindowList();
  measured_height_ = navigation_bar::MeasureHeight(
      window_list_, bar_width_, [this](const std::string& t) { return MeasureTitle(t); });
  measured_ = true;
  return measured_height_;
}

void CSelectWindowDlg::RebuildWindowList() {
  window_list_.clear();
  if (main_) {
    for (CMyDialog* window : main_->OpenDialogList) {
      // A window closed but kept for later is hidden: nothing to go to until it shows again.
      WindowListEntry entry;
      if (window && window->IsWindowVisible() && MakeWindowListEntry(window, entry))
        window_list_.push_back(std::move(entry));
    }
  }
  // Layout follows the sort because buttons are matched to entries by index.
  navigation_bar::SortByCreationTime(window_list_);
  LayoutButtons();
}

navigation_bar::Size CSelectWindowDlg::MeasureTitle(const std::string& title) {
  if (title.empty()) return {};
  if (!measure_context_)
    measure_context_ = std::make_unique<MeasureContext>(MakeBarFont(FontPointSize()));
  const QFontMetrics& fm = measure_context_->metrics;
  QRect r = fm.boundingRect(QRect(), Qt::TextSingleLine, QString::fromStdString(title));
  // Leading can be negative in some fonts; the max keeps it from shrinking the row.
  return {r.width() + kTitlePadding, r.height() + std::max(0, fm.leading()) + kTitlePadding};
}

void CSelectWindowDlg::LayoutButtons() {
  buttons_ = navigation_bar::LayOutButtons(
      window_list_, bar_width_, [this](const std::string& t) { return MeasureTitle(t); });
}

// A button's pointer may outlive its window, so it is only compared with the open list, not
// dereferenced, before being returned. A non-null result also implies that main_ is set.
CMyDialog* CSelectWindowDlg::OpenWindowAt(int index) const {
  if (index < 0 || index >= static_cast<int>(buttons_.size()) || !main_) return nullptr;
  CMyDialog* window = buttons_[index].window;
  const auto& open = main_->OpenDialogList;
  return std::find(open.begin(), open.end(), window) != open.end() ? window : nullptr;
}

void CSelectWindowDlg::SetHovered(int index) {
  // Mouse moves within one button end here and cause no repaint.
  if (index == hovered_) return;
  hovered_ = index;
  Invalidate(false);
}

void CSelectWindowDlg::OnMouseLeave() {
  SetHovered(-1);
}

void CSelectWindowDlg::OnMouseMove(unsigned flags, Point p) {
  SetHovered(HitTest(p));
  CMyDialog::OnMouseMove(flags, p);
}

void CSelectWindowDlg::OnLButtonDown(unsigned flags, Point p) {
  if (CMyDialog* window = OpenWindowAt(HitTest(p))) {
    if (main_->interactive) BringForward(*window);
    window->AvoidNavigationBar(nullptr);
  }
  CMyDialog::OnLButtonDown(flags, p);
}

void CSelectWindowDlg::OnLButtonDblClk(unsigned flags, Point p) {
  if (CMyDialog* window = OpenWindowAt(HitTest(p))) ActivateToolWindow(window);
  CMyDialog::OnLButtonDblClk(flags, p);
}

CSelectWindowDlg::PaintBuffer& CSelectWindowDlg::EnsurePaintBuffer(int width, int height) {
  // The main dialog may resize the bar without a relayout; a buffer of another size is stale.
  if (paint_buffer_ && paint_buffer_->image.size() != QSize(width, height)) ReleasePaintBuffer();
  if (!paint_buffer_) {
    paint_buffer_ = std::make_unique<PaintBuffer>(width, height, MakeBarFont(FontPointSize()));
  }
  return *paint_buffer_;
}

bool CSelectWindowDlg::OnPaint(QPainter& painter) {
  QWidget* client = GetClientWidget();
  if (!client || client->width() <= 0 || client->height() <= 0) return true;
  PaintBuffer& buffer = EnsurePaintBuffer(client->width(), client->height());
  {
    // The inner scope ends this painter before the image is drawn to the widget.
    QPainter p(&buffer.image);
    p.setPen(buffer.frame);
    p.setBrush(buffer.background);
    DrawGdiRectangle(p, 0, 0, buffer.image.width(), buffer.image.height());
    p.setFont(buffer.font);
    // Laid out again from the current list, so clicks are tested against the rectangles just
    // painted.
    LayoutButtons();
    for (std::size_t i = 0; i < buttons_.size(); ++i)
      DrawButton(buffer, p, buttons_[i], static_cast<int>(i));
  }
  painter.drawImage(0, 0, buffer.image);
  return true;
}

void CSelectWindowDlg::DrawButton(PaintBuffer& buffer, QPainter& p, const Button& b, int index) {
  const WindowListEntry& entry = window_list_[index];
  if (entry.title.empty()) return;
  bool hovered = index == hovered_;
  // The current window's colours win over hover.
  const ButtonColors& colors = entry.current ? kActive : hovered ? kHovered : kNormal;
  const QBrush& fill = entry.current ? buffer.active : hovered ? buffer.hovered : buffer.normal;
  p.setPen(buffer.frame);
  p.setBrush(fill);
  DrawGdiRectangle(p, b.left, b.top, b.left + b.width, b.top + b.height);
  p.setPen(ToQColor(colors.text));
  p.setBackgroundMode(Qt::OpaqueMode);
  p.setBackground(fill);
  p.drawText(QRect(b.left, b.top, b.width, b.height), Qt::AlignCenter | Qt::TextSingleLine,
             QString::fromStdString(entry.title));
  p.setBackgroundMode(Qt::TransparentMode);
  p.setPen(buffer.frame);
  p.drawLine(b.left, b.top, b.left, b.top + b.height - 1);
  // One pixel beyond the button's own outline: for left 0 and width 40 this is column 40, where
  // the next button in the row begins.
  p.drawLine(b.left + b.width, b.top, b.left + b.width, b.top + b.height - 1);
}
