/*
 * Checks the navigation bar in two layers. The geometry tests call the free functions with a fake
 * measure of fixed character size, so the expected positions are exact numbers. The fixture tests
 * create real windows, build a bar over them and call its mouse handlers directly, then read back
 * its state, its window rectangles or the pixels of a grabbed image. Their pixel sizes depend on
 * the installed font, so they compare against heights and widths the bar itself measured. Tool
 * windows have to be opened before ShowBar if its first layout is to include them.
 */
#include "shell/ui/select_window_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "tests/test_support.h"
#include "tests/test_paths.h"

using namespace platform::ui;
using navigation_bar::Button;
using navigation_bar::Size;

namespace {

constexpr int kTestTemplate = 9000;

// ---- geometry without windows ----

// Ten pixels per character, rows of 20.
Size FakeMeasure(const std::string& title) {
  // Mirrors MeasureTitle, which also gives an empty title a zero size.
  if (title.empty()) return {};
  return {10 * static_cast<int>(title.size()), 20};
}

std::vector<WindowListEntry> Entries(const std::vector<std::string>& titles) {
  std::vector<WindowListEntry> list;
  // Window, title, creation time and current flag, in that order. The geometry functions only copy
  // the window pointer, so null will do.
  for (const std::string& t : titles) list.push_back(WindowListEntry{nullptr, t, 0, false});
  return list;
}

// Runs each case through both MeasureHeight and LayOutButtons, so a change to the wrapping rule in
// just one of them fails here. With ten pixels per character, "aaaa" and "bbbbbb" take 40 + 60 =
// 100, an exact fit, while a third title of 40 after two others would reach 120 and wraps.
TEST(NavigationBarGeometryTest, WrapsTitlesIntoRows) {
  struct Case {
    const char* name;
    std::vector<std::string> titles;
    int bar_width;
    int height;
    std::vector<Point> corners;
  };
  const Case cases[] = {
      {"no windows: one empty row", {}, 100, 20, {}},
      {"two fit", {"aaaa", "bbbb"}, 100, 20, {{0, 0}, {40, 0}}},
      {"exact fit stays on the row", {"aaaa", "bbbbbb"}, 100, 20, {{0, 0}, {40, 0}}},
      {"third wraps", {"aaaa", "bbbb", "cccc"}, 100, 40, {{0, 0}, {40, 0}, {0, 20}}},
      {"too wide alone starts on row two", {"aaaaaaaaaaaaaaa"}, 100, 40, {{0, 20}}},
      {"wide then narrow", {"aaaaaaaaaaaaaaa", "bbbb"}, 100, 60, {{0, 20}, {0, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto list = Entries(c.titles);
    EXPECT_EQ(navigation_bar::MeasureHeight(list, c.bar_width, FakeMeasure), c.height);
    auto buttons = navigation_bar::LayOutButtons(list, c.bar_width, FakeMeasure);
    ASSERT_EQ(buttons.size(), c.corners.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ((Point{buttons[i].left, buttons[i].top}), c.corners[i]) << "button " << i;
      EXPECT_EQ(buttons[i].width, FakeMeasure(c.titles[i]).width);
    }
  }
}

// x = 40 lies on the edge shared by both buttons and yields 0, while 41 yields 1. The far corner
// (80, 20) still counts as inside; one pixel past an outer edge gives -1.
TEST(NavigationBarGeometryTest, HitTestIncludesEdgesAndPrefersTheEarlierButton) {
  const std::vector<Button> buttons = {{nullptr, 0, 0, 40, 20}, {nullptr, 40, 0, 40, 20}};
  const struct {
    Point p;
    int index;
  } cases[] = {
      {{0, 0}, 0},    {{40, 10}, 0},  {{41, 10}, 1}, {{80, 20}, 1},
      {{81, 10}, -1}, {{10, 21}, -1}, {{-1, 0}, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(navigation_bar::HitTest(buttons, c.p), c.index) << c.p.x << "," << c.p.y;
  EXPECT_EQ(navigation_bar::HitTest({}, Point{0, 0}), -1);
}

TEST(NavigationBarGeometryTest, FontSizeFollowsBarSize) {
  // 3 and -1 are outside the known sizes and take the default of 9 points.
  const struct { int bar_size, points; } sizes[] = {{0, 9}, {1, 10}, {2, 12}, {3, 9}, {-1, 9}};
  for (const auto& s : sizes) EXPECT_EQ(navigation_bar::FontPoints(s.bar_size), s.points);
  // For example, 9 points at 96 dpi is (864 + 36) / 72 = 12 after integer division, and 12 points
  // is 1188 / 72 = 16.
  const struct {
    int points, dpi, pixels;
  } heights[] = {{9, 96, 12}, {10, 96, 13}, {12, 96, 16}, {10, 120, 17}, {9, 72, 9}};
  for (const auto& h : heights)
    EXPECT_EQ(navigation_bar::FontPixelHeight(h.points, h.dpi), h.pixels)
        << h.points << "@" << h.dpi;
}

TEST(NavigationBarGeometryTest, SortsOldestFirstKeepingTies) {
  // "a" and "a2" share the time 10, so only a stable sort is bound to keep them in this order.
  std::vector<WindowListEntry> list = {{nullptr, "c", 30, false},
                                       {nullptr, "a", 10, false},
                                       {nullptr, "b", 20, false},
                                       {nullptr, "a2", 10, false}};
  navigation_bar::SortByCreationTime(list);
  std::vector<std::string> titles;
  for (const auto& e : list) titles.push_back(e.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"a", "a2", "b", "c"}));
}

// ---- real windows ----

class ToolWindow : public CMyDialog {
 public:
  explicit ToolWindow(CWnd* parent) : CMyDialog(kPlacementVersion, kTestTemplate, parent) {}
};

// Stands in for the main window's port. It holds references, so the dialog and the window must
// outlive it; the fixture declares both before it.
class FakeMainWindowPort : public MainWindowPort {
 public:
  FakeMainWindowPort(CSkyloomDlg& main, CWnd& window) : main_(main), window_(window) {}
  platform::WindowHandle Handle() const override { return window_.GetSafeHwnd(); }
  bool HasProgressLog() const override { return false; }
  void CloseProgressLog() override {}
  void ShowProgressLogLine(std::string_view, bool, bool) override {}
  void BringProgressLogToFront() override {}
  void RelayoutNavigationBar() override {
    // The null check covers the time when no bar exists, such as while tools are opened before
    // ShowBar.
    if (main_.navigationBar) main_.navigationBar->RefreshEntries();
  }
  void ShowActiveObservatory() override {}

 private:
  CSkyloomDlg& main_;
  CWnd& window_;
};

QRgb Rgb(int r, int g, int b) {
  return qRgb(r, g, b);
}
// The bar's colours again, written as red, green, blue, so the tests also catch swapped channels.
const QRgb kBackground = Rgb(41, 57, 85);
const QRgb kFrame = Rgb(97, 116, 150);
const QRgb kNormalFill = Rgb(54, 78, 111);
const QRgb kHoveredFill = Rgb(91, 113, 153);
const QRgb kActiveFill = Rgb(255, 242, 157);

class NavigationBarUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main_window_.Create(kTestTemplate, nullptr);
    main_window_.ShowWindow(SW_SHOWNOACTIVATE);
    SetMainSize(600, 400);
    // Attached last, once the window exists, because the port hands out that window's handle.
    main_.SetWindow(&port_);
  }

  void TearDown() override {
    // The bar goes before the tool windows its buttons point to, and the port is detached only
    // when both are gone.
    bar_.reset();
    tools_.clear();
    main_.SetWindow(nullptr);
  }

  void SetMainSize(int width, int height) {
    main_window_.SetWindowPos(ZOrder::Keep, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // The reference stays valid when more tools are opened, because the vector moves only the owning
  // pointers. Clearing tools_ ends it.
  ToolWindow& OpenTool(const std::string& title) {
    tools_.push_back(std::make_unique<ToolWindow>(&main_window_));
    ToolWindow& w = *tools_.back();
    w.Create();
    w.SetWindowText(title);
    w.SetWindowPos(ZOrder::Keep, 50, 200, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    w.ShowWindow(SW_SHOWNOACTIVATE);
    return w;
  }

  // The old bar is unhooked and destroyed before the new one is built, so two bars never exist at
  // once. Relayout then replaces the initial screen width with the main window's client width.
  CSelectWindowDlg& ShowBar() {
    main_.navigationBar = nullptr;
    bar_.reset();
    bar_ = std::make_unique<CSelectWindowDlg>(&main_);
    main_.navigationBar = bar_.get();
    bar_->ShowWindow(SW_SHOWNOACTIVATE);
    bar_->Relayout();
    return *bar_;
  }

  QImage GrabBar() {
    // grab() renders the widget at once, without waiting for the event loop. Format_RGB32 reads
    // back with full alpha, as qRgb produces, so pixels can be compared directly.
    return bar_->GetClientWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  static Point Centre(const Button& b) { return {b.left + b.width / 2, b.top + b.height / 2}; }
  static QRgb Inside(const QImage& image, const Button& b) {
    // Three pixels in is past the one-pixel frame but still within the padding around the text, so
    // the sample is the fill colour.
    return image.pixel(b.left + 3, b.top + 3);
  }

  // Declared first, so the data directory is set up before the main dialog is constructed and
  // outlasts it.
  varnu::test::ScopedDataDir data_;
  CSkyloomDlg main_;
  CDialog main_window_{kTestTemplate, nullptr};
  FakeMainWindowPort port_{main_, main_window_};
  std::vector<std::unique_ptr<ToolWindow>> tools_;
  std::unique_ptr<CSelectWindowDlg> bar_;
};

TEST_F(NavigationBarUiTest, WithoutToolWindowsTheBarIsOneRowOfBackground) {
  CSelectWindowDlg& bar = ShowBar();
  int row = bar.MeasureTitle("test").height;
  EXPECT_GT(row, 10);
  EXPECT_EQ(bar.MeasureTitle(""), (Size{0, 0}));
  EXPECT_EQ(bar.MeasuredHeight(), row);
  EXPECT_TRUE(bar.Buttons().empty());
  Point origin = main_window_.ClientToScreen(Point{0, 0});
  int width = main_window_.GetClientRect().Width();
  EXPECT_EQ(bar.GetWindowRect(), (Rect{origin.x, origin.y, origin.x + width, origin.y + row}));
  QImage image = GrabBar();
  ASSERT_EQ(image.size(), QSize(width, row));
  EXPECT_EQ(image.pixel(width / 2, row / 2), kBackground);
  EXPECT_EQ(image.pixel(0, 0), kFrame);
  // The last pixel in both directions belongs to the frame, which confirms that the outline
  // reaches the image's edge without being cut off.
  EXPECT_EQ(image.pixel(width - 1, row - 1), kFrame);
}

TEST_F(NavigationBarUiTest, TitlesWiderThanTheMainWindowWrapAndTouchingWindowsMoveBelow) {
  ToolWindow& alpha = OpenTool("Alpha Window");
  OpenTool("Beta Window");
  OpenTool("Gamma Window");
  CSelectWindowDlg& bar = ShowBar();
  int row = bar.MeasuredHeight();
  ASSERT_EQ(bar.Buttons().size(), 3u);
  int total = 0;
  for (const Button& b : bar.Buttons()) total += b.width;

  // The window is exactly as wide as the three buttons together, so they must all stay on one row.
  SetMainSize(total, 400);
  bar.Relayout();
  EXPECT_EQ(bar.MeasuredHeight(), row);
  EXPECT_EQ(bar.Buttons()[2].top, 0);

  // One pixel less pushes only the third button to a second row.
  SetMainSize(total - 1, 400);
  bar.Relayout();
  EXPECT_EQ(bar.MeasuredHeight(), 2 * row);
  EXPECT_EQ(bar.GetWindowRect().Height(), 2 * row);
  EXPECT_EQ((Point{bar.Buttons()[2].left, bar.Buttons()[2].top}), (Point{0, row}));

  Rect r = alpha.GetWindowRect();
  int bar_top = bar.GetWindowRect().top;
  // SWP_NOSENDCHANGING skips the notification before a move, so the tool window can be placed
  // under the bar for the click to push it out again.
  alpha.SetWindowPos(ZOrder::Keep, r.left, bar_top + 1, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
  bar.OnLButtonDown(0, Centre(bar.Buttons()[0]));
  EXPECT_EQ(alpha.GetFrameRect().top, bar_top + 2 * row);  // the title bar below it too
  EXPECT_EQ(alpha.GetWindowRect().left, r.left);
}

TEST_F(NavigationBarUiTest, HoverFollowsTheMouseAndActivationMovesTheHighlight) {
  ToolWindow& first = OpenTool("First");
  ToolWindow& second = OpenTool("Second");
  CSelectWindowDlg& bar = ShowBar();
  ASSERT_EQ(bar.Buttons().size(), 2u);
  // A copy, because later repaints and refreshes rebuild the vector that Buttons() refers to.
  const Button last = bar.Buttons()[1];

  bar.OnMouseMove(0, Centre(bar.Buttons()[0]));
  EXPECT_EQ(bar.HoveredButton(), 0);
  bar.OnMouseMove(0, Centre(last));
  EXPECT_EQ(bar.HoveredButton(), 1);
  bar.OnMouseMove(0, Point{last.left + last.width + 5, 2});
  EXPECT_EQ(bar.HoveredButton(), -1);
  bar.OnMouseMove(0, Centre(last));
  QEvent leave(QEvent::Leave);
  // sendEvent delivers synchronously and passes through event filters, so the bar's leave watcher
  // has run by the next line.
  QCoreApplication::sendEvent(bar.GetClientWidget(), &leave);
  EXPECT_EQ(bar.HoveredButton(), -1);

  auto current_marks = [&] {
    std::vector<bool> marks;
    for (const WindowListEntry& e : bar.WindowList()) marks.push_back(e.current);
    return marks;
  };
  second.OnActivate(WA_ACTIVE, nullptr, false);
  EXPECT_EQ(current_marks(), (std::vector<bool>{false, true}));
  EXPECT_EQ(Inside(GrabBar(), Button(bar.Buttons()[1])), kActiveFill);
  // Sets a hover first, so that the -1 expected after the activation shows that refreshing the
  // entries cleared it.
  bar.OnMouseMove(0, Centre(bar.Buttons()[0]));
  first.OnActivate(WA_ACTIVE, nullptr, false);
  EXPECT_EQ(current_marks(), (std::vector<bool>{true, false}));
  EXPECT_EQ(bar.HoveredButton(), -1);
  QImage image = GrabBar();
  EXPECT_EQ(Inside(image, bar.Buttons()[0]), kActiveFill);
  EXPECT_EQ(Inside(image, bar.Buttons()[1]), kNormalFill);
}

TEST_F(NavigationBarUiTest, PaintsEachStateInItsColoursAndSavesAScreenshot) {
  OpenTool("Image Manager");
  OpenTool("Status");
  ToolWindow& log = OpenTool("Progress Log");
  CSelectWindowDlg& bar = ShowBar();
  log.OnActivate(WA_ACTIVE, nullptr, false);
  ASSERT_EQ(bar.Buttons().size(), 3u);
  // Hovering comes after the activation, since a refresh of the entries would clear it.
  bar.OnMouseMove(0, Centre(bar.Buttons()[1]));

  QImage image = GrabBar();
  ASSERT_TRUE(image.save(QString::fromStdString(varnu::test::BinDir()) + "/navigation_bar.png"));
  const auto& b = bar.Buttons();
  EXPECT_EQ(Inside(image, b[0]), kNormalFill);
  EXPECT_EQ(Inside(image, b[1]), kHoveredFill);
  EXPECT_EQ(Inside(image, b[2]), kActiveFill);
  EXPECT_EQ(image.pixel(b[1].left, b[1].top + 3), kFrame);
  EXPECT_EQ(image.pixel(b[2].left + b[2].width + 5, 3), kBackground);

  auto has_pixel = [&](const Button& button, auto test) {
    // Skips the outermost pixels so that the frame is not searched.
    for (int y = button.top + 1; y < button.top + button.height - 1; ++y)
      for (int x = button.left + 1; x < button.left + button.width - 1; ++x)
        if (test(QColor(image.pixel(x, y)))) return true;
    return false;
  };
  // White text is the only thing bright enough here: the normal fill has red 54 and the frame red
  // 97, both far below 200.
  EXPECT_TRUE(has_pixel(b[0], [](QColor c) { return c.red() > 200 && c.blue() > 200; }));
  // Dark text on the active fill: that fill's red is 255, so only the letters can fall below 80.
  EXPECT_TRUE(has_pixel(b[2], [](QColor c) { return c.red() < 80 && c.green() < 80; }));

  // A wider main window takes effect at the next paint.
  int old_width = image.width();
  SetMainSize(old_width + 100, 400);
  bar.Relayout();
  QImage wider = GrabBar();
  ASSERT_EQ(wider.width(), old_width + 100);
  // Samples the middle of the added 100 pixels, which a buffer kept at the old width would not
  // cover.
  EXPECT_EQ(wider.pixel(old_width + 50, 3), kBackground);
}

TEST_F(NavigationBarUiTest, BarSizeSetsTheFontAndTheRowHeight) {
  OpenTool("Image Manager");
  const struct { int bar_size, points; } sizes[] = {{0, 9}, {1, 10}, {2, 12}};
  int previous = 0;
  for (const auto& s : sizes) {
    main_.navigationBarSettings.barSize = s.bar_size;
    // A new bar for each size, so no font cached for the previous one is used. Heights must grow
    // strictly from size to size.
    CSelectWindowDlg& bar = ShowBar();
    EXPECT_EQ(bar.FontPointSize(), s.points);
    EXPECT_GT(bar.MeasuredHeight(), previous) << "size " << s.bar_size;
    EXPECT_EQ(bar.GetWindowRect().Height(), bar.MeasuredHeight());
    previous = bar.MeasuredHeight();
  }
}

TEST_F(NavigationBarUiTest, DoubleClickMovesTheWindowToTheClientCornerBelowTheBar) {
  const struct { bool interactive; } modes[] = {{true}, {false}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.interactive ? "interactive" : "hidden");
    // Set before ShowBar, because Relayout reads it to choose between the client origin and the
    // hidden position.
    main_.interactive = m.interactive;
    tools_.clear();
    ToolWindow& tool = OpenTool("Target");
    CSelectWindowDlg& bar = ShowBar();
    Rect bar_rect = bar.GetWindowRect();
    Rect before = tool.GetWindowRect();
    if (m.interactive) {
      EXPECT_EQ((Point{bar_rect.left, bar_rect.top}), main_window_.ClientToScreen(Point{0, 0}));
    } else {
      EXPECT_EQ((Point{bar_rect.left, bar_rect.top}), (Point{-32000, -32000}));
    }
    bar.OnLButtonDblClk(0, Centre(bar.Buttons()[0]));
    Rect after = tool.GetWindowRect();
    // Activation moves the window without resizing it.
    EXPECT_EQ(after.Width(), before.Width());
    if (m.interactive) {
      EXPECT_EQ((Point{after.left, tool.GetFrameRect().top}), (Point{0, bar_rect.bottom}));
    } else {
      EXPECT_EQ(after.left, -32000);
      // Only a bound is checked, unlike for the left edge, which must be exactly -32000.
      EXPECT_LT(after.top, -30000);
    }
    EXPECT_TRUE(tool.IsWindowVisible());
  }
}

TEST_F(NavigationBarUiTest, WindowListEntriesSkipEmptyTitles) {
  const struct {
    std::string title;
    bool listed;
    std::size_t length;
  } cases[] = {{"Alpha", true, 5}, {"", false, 0}, {std::string(5000, 'x'), true, 4095}};
  for (const auto& c : cases) {
    ToolWindow& w = OpenTool(c.title);
    w.SetCurrentWindow(true);
    WindowListEntry e;
    ASSERT_EQ(MakeWindowListEntry(&w, e), c.listed);
    // A rejected window leaves the entry at its defaults, so there is nothing more to compare.
    if (!c.listed) continue;
    EXPECT_EQ(e.window, &w);
    EXPECT_EQ(e.title.size(), c.length);
    EXPECT_EQ(e.creationTime, w.GetCreationTime());
    EXPECT_TRUE(e.current);
  }
  CSelectWindowDlg& bar = ShowBar();
  // Three windows were opened, and the one without a title is left out.
  EXPECT_EQ(bar.WindowList().size(), 2u);
}

}  // namespace
