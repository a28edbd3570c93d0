/*
 * Drives the observatory window through commands, notifications and messages, then compares what
 * its rows show, what the saved list holds when read back from disk, and how many changes were
 * announced. Most tests build a Window, which saves three known entries before the dialog is
 * created, so ids 1000 to 1002 and codes A01, B02 and C03 recur in the expectations. Modal windows
 * are answered by callbacks that must be in place before the command that opens them. Selection
 * marks, menu states after a selection and the saving of moves lag behind the action, so those
 * tests pump events with RunEventsUntil before the final check.
 */
#include "reports/ui/observatory_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/menu.h"
#include "reports/active_observatory.h"
#include "reports/time_info_file.h"
#include "reports/ui/configure_report_dlg.h"
#include "reports/ui/obs_codes_dlg.h"
#include "reports/ui/time_info_dlg.h"
#include "tests/list_columns.h"
#include "tests/modal_answer.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using varnu::test::AnswerModal;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;

// Control ids are unique only within one window: 1324 is the active label here, the label field on
// the observatory page and the offset field in the camera window.
constexpr int kList = 1539;
constexpr int kActiveField = 1324;
constexpr int kAdd = 33168, kRemove = 33169, kEdit = 33170, kMakeActive = 33172;
constexpr int kMoveUp = 1870, kMoveDown = 1010;

// Counts the observatory-change messages sent to the main dialog.
struct Announcements : platform::MessageTarget {
  Announcements() : handle(platform::RegisterTarget(this)) {}
  ~Announcements() override { platform::UnregisterTarget(handle); }
  // Other messages are swallowed uncounted, so count stands for announced changes alone.
  platform::LRESULT HandleMessage(platform::Message& m) override {
    if (m.id == MSG_OBSERVATORY_CHANGED) ++count;
    return 0;
  }
  // Passed to the dialog as its notify window; it must stay registered for as long as the dialog
  // can send to it.
  platform::WindowHandle handle;
  int count = 0;
};

// Answers the next modal window of class Dlg that opens while the object lives.
template <class Dlg>
class NextModalAnswer {
 public:
  explicit NextModalAnswer(std::function<void(Dlg&)> answer) : answer_(std::move(answer)) {
    // The callback captures this, so the object has to stay where it was built; the QTimer member
    // already rules out copying.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = dynamic_cast<Dlg*>(CWnd::FromWidget(w)); dlg && dlg->IsModal()) {
          // The timer stops before the answer runs, because the answer may open windows or pump
          // events itself and would otherwise be entered again.
          timer_.stop();
          ++answered;
          answer_(*dlg);
          // Returning at once matters: the answer may have destroyed widgets that are still in the
          // list being looped over.
          return;
        }
    });
    // A zero interval fires on each pass of the event loop, including the loop a modal window
    // runs, which is how the answer gets in while the opener is blocked.
    timer_.start(0);
  }
  // Raised before the answer is run, so a count of 1 shows that the window was found, not that the
  // answer has finished.
  int answered = 0;

 private:
  std::function<void(Dlg&)> answer_;
  QTimer timer_;
};

// Lets the window's events run until done() holds (a minute at most).
void RunEventsUntil(const std::function<bool()>& done) {
  // Each pass pumps for up to 10 ms and sleeps for 10 ms, so 3000 passes come to about 60 s.
  // Running out of time is not reported here; callers check the condition again afterwards.
  for (int i = 0; i < 3000 && !done(); ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Fields not set here keep the defaults of Observatory, which several expectations rely on, such
// as the "0.36-m f/2.2 reflector" shown for Alpha.
Observatory Entry(const char* code, const char16_t* label) {
  Observatory e;
  e.mpcCode = code;
  e.label = label;
  return e;
}

// A list of A, B, C (ids 1000 to 1002) with the given one active, saved in the data folder.
bool SaveThreeEntries(int activeIndex) {
  ObservatoryList list;
  Observatory a = Entry("A01", u"Alpha");
  Observatory b = Entry("B02", u"Beta \u00e9");
  // The three entries cover the different row texts. B has no aperture, so just its design is
  // shown; C has a design with an old size prefix that must give way to 0.50-m f/4, and a
  // reference of 7, outside the known 0 to 2.
  b.aperture = 0.0;
  b.timing.dateObsReference = 2;
  b.timing.enableDateObsOffset = true;
  b.timing.dateObsOffset = -1.5;
  Observatory c = Entry("C03", u"Gamma");
  c.aperture = 0.5;
  c.focalRatio = "f/4";
  c.telescopeDesign = "0.35-m f/7.0 Schmidt";
  c.timing.dateObsReference = 7;
  c.timing.enableDateObsOffset = true;
  c.timing.dateObsOffset = 3.0;
  // Appending is what hands out the ids, so the active id can only be looked up after this loop.
  for (Observatory* e : {&a, &b, &c}) AppendObservatory(list, *e);
  // A negative index leaves the list's default active id in place, which the window shows as
  // "none".
  if (activeIndex >= 0) list.activeId = list.entries[activeIndex].uniqueId;
  list.Save();
  return fs::exists(ObservatoryListPath());
}

// Reads the file afresh, so it shows what was saved and not what the dialog holds in memory. It
// also fails the test when the file can't be loaded, so call it only once a list has been saved.
ObservatoryList Stored() {
  ObservatoryList list;
  EXPECT_TRUE(list.Load());
  return list;
}

// Each code is followed by a space, the last one too: three entries give "A01 B02 C03 ".
std::string StoredCodes() {
  std::string codes;
  for (const Observatory& e : Stored().entries) codes += e.mpcCode + " ";
  return codes;
}

// A shown dialog with everything it depends on, plus helpers to read and select its rows.
struct Window {
  // Without entries the window starts from no list at all.
  explicit Window(int activeIndex = 0, bool withEntries = true)
      : saved(!withEntries || SaveThreeEntries(activeIndex)), dlg(nullptr, nullptr, heard.handle) {
    // A failed save is reported here and not in the initializer list, where the short circuit
    // makes saved true when no entries are wanted.
    EXPECT_TRUE(saved);
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
  }
  CMyObservatoryListCtrl& list() { return dlg.ListCtrl(); }
  // Joins one column from top to bottom with a space after each cell, so a single string
  // comparison covers both content and row order.
  std::string Column(int column) {
    std::string texts;
    for (int row = 0; row < list().GetItemCount(); ++row)
      texts += list().GetItemText(row, column) + " ";
    return texts;
  }
  // Clears every row first, so the call replaces the selection. The order of the given rows has no
  // effect on what SelectedRows returns.
  void Select(std::vector<int> rows) {
    for (int row = 0; row < list().GetItemCount(); ++row)
      list().SetItemState(row, 0, LVIS_SELECTED);
    for (int row : rows) list().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
  // Each search starts after the row found last, from -1 for the first, so the rows come out in
  // ascending order.
  std::vector<int> SelectedRows() {
    std::vector<int> rows;
    for (int r = list().GetNextItem(-1, LVNI_SELECTED); r >= 0;
         r = list().GetNextItem(r, LVNI_SELECTED))
      rows.push_back(r);
    return rows;
  }

  // The member order is needed. The data folder must exist before saved writes the list into it,
  // and both the file and the handle of heard must be ready before dlg is built. Destruction runs
  // backwards, so the dialog goes first, while its folder and its listener are still there.
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  Announcements heard;
  bool saved;
  CObservatoryDlg dlg;
};

TEST(ObservatoryDlgTest, TextsFitTheirControls) {
  ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(507);
}

TEST(ObservatoryDlgTest, ControlsFollowTheFrame) {
  Window w;
  const struct {
    int id;
    int left, top, width, height;  // moves per 100 x 60 pixels of growth
  } anchors[] = {
      {kList, 0, 0, 100, 60},   {1541, 0, 60, 0, 0},        {kActiveField, 0, 60, 100, 0},
      {kMoveUp, 100, 60, 0, 0}, {kMoveDown, 100, 60, 0, 0},
  };
  // Positions are compared as differences from this snapshot, so the test doesn't depend on where
  // the window was placed or on its original size.
  std::vector<Rect> before;
  for (const auto& a : anchors) before.push_back(w.dlg.GetDlgItem(a.id)->GetWindowRect());
  const Rect frame = w.dlg.GetWindowRect();
  w.dlg.MoveWindow(frame.left, frame.top, frame.Width() + 100, frame.Height() + 60);
  // Waits on the list, which is the first anchor and has to become wider; the other controls are
  // measured after it has changed.
  RunEventsUntil([&] { return w.list().GetWindowRect().Width() != before[0].Width(); });
  for (std::size_t i = 0; i < std::size(anchors); ++i) {
    const Rect now = w.dlg.GetDlgItem(anchors[i].id)->GetWindowRect();
    EXPECT_EQ(now.left - before[i].left, anchors[i].left) << anchors[i].id;
    EXPECT_EQ(now.top - before[i].top, anchors[i].top) << anchors[i].id;
    EXPECT_EQ(now.Width() - before[i].Width(), anchors[i].width) << anchors[i].id;
    EXPECT_EQ(now.Height() - before[i].Height(), anchors[i].height) << anchors[i].id;
  }
}

TEST(ObservatoryDlgTest, MenusCarryTheWindowsCommands) {
  Window w;
  CMenu* popup = w.list().ContextMenu();
  ASSERT_NE(popup, nullptr);
  const struct {
    int position, id;
    const char* text;
  } items[] = {{0, 33173, "Edit..."}, {1, 33174, "Make Active"}, {3, 33175, "Remove"}};
  // Position 2 counts towards the four items but isn't compared.
  EXPECT_EQ(popup->GetMenuItemCount(), 4);
  for (const auto& item : items) {
    EXPECT_EQ(popup->GetMenuItemID(item.position), item.id);
    EXPECT_EQ(popup->GetMenuString(item.position), item.text);
  }
  EXPECT_EQ(w.list().GetWidget()->contextMenuPolicy(), Qt::CustomContextMenu);
  const std::pair<int, const char*> bar[] = {{32771, "E&xit"},
                                             {kAdd, "&Add Observatory..."},
                                             {kEdit, "&Edit Selected"},
                                             {kMakeActive, "&Make Selected Active"},
                                             {kRemove, "&Remove Selected"}};
  ASSERT_NE(w.dlg.GetMenu(), nullptr);
  for (const auto& [id, text] : bar) EXPECT_EQ(w.dlg.GetMenu()->GetMenuStringById(id), text);
}

TEST(ObservatoryDlgTest, TheOpenerReplacesAnOpenWindow) {
  ScopedDataDir data;
  ASSERT_TRUE(SaveThreeEntries(0));
  std::unique_ptr<CObservatoryDlg> slot;
  CObservatoryDlg* first = OpenObservatory(slot, nullptr);
  ASSERT_NE(first, nullptr);
  // The handle is taken now because first dangles once the second call has replaced the window;
  // from then on only the handle may be used.
  const platform::WindowHandle firstHandle = first->GetSafeHwnd();
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(first->ListCtrl().GetItemCount(), 3);
  CObservatoryDlg* second = OpenObservatory(slot, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(platform::IsWindow(firstHandle));
  EXPECT_TRUE(second->IsWindowVisible());
}

TEST(ObservatoryDlgTest, SelectionMarksFollowTheRowsShortlyAfter) {
  Window w;
  w.Select({0, 2});
  const auto marks = [&] {
    std::string marked;
    for (const Observatory& e : w.dlg.List().entries)
      if (e.selected) marked += e.mpcCode + " ";
    return marked;
  };
  // Checked before any events are run: the control's selection has already changed, but the marks
  // in the entries have not been taken over yet.
  EXPECT_EQ(marks(), "");
  // Stops at the first mark seen, so the check that follows also requires both marks to have been
  // set in the same step.
  RunEventsUntil([&] { return !marks().empty(); });
  EXPECT_EQ(marks(), "A01 C03 ");
}

TEST(ObservatoryDlgTest, RowsShowTheEntries) {
  Window w(1);
  const struct {
    int column;
    const char* texts;
  } columns[] = {
      {0, "1 2 3 "},
      {1, "1000 1001 1002 "},
      {2, "A01 B02 C03 "},
      {3, "Alpha Beta \u00e9 Gamma "},
      {4, "0.36-m f/2.2 reflector reflector 0.50-m f/4 Schmidt "},
      {5, "Beginning of Exposure End of Exposure <unknown> "},
      {6, "<none> -1.50 3.00 "},
  };
  // The cells are also checked for shortened text, so a column width that is too small for these
  // values fails here.
  const auto* tree = qobject_cast<const QTreeWidget*>(w.list().GetWidget());
  ASSERT_NE(tree, nullptr);
  for (const auto& c : columns) {
    EXPECT_EQ(w.Column(c.column), c.texts) << c.column;
    EXPECT_EQ(varnu::test::ElidedCells(*tree, c.column), std::vector<std::string>{});
  }
  EXPECT_EQ(w.dlg.GetDlgItemText(kActiveField), "Beta \u00e9");
  // Making an entry active doesn't select its row.
  EXPECT_TRUE(w.SelectedRows().empty());
}

TEST(ObservatoryDlgTest, NoActiveEntryShowsNone) {
  Window w(-1);
  EXPECT_EQ(w.dlg.GetDlgItemText(kActiveField), "none");
}

TEST(ObservatoryDlgTest, TheActiveRowIsHighlighted) {
  Window w(1);
  EXPECT_EQ(w.list().OnGetCellBkColor(1, 3), RGB(226, 247, 115));
  EXPECT_EQ(w.list().OnGetCellTextColor(1, 3), RGB(0, 0, 0));
  // A list without an owner supplies the ordinary colours, so the test doesn't have to repeat
  // their values.
  CMyListCtrlMFC plain;
  EXPECT_EQ(w.list().OnGetCellBkColor(0, 3), plain.OnGetCellBkColor(0, 3));
  EXPECT_EQ(w.list().OnGetCellTextColor(2, 0), plain.OnGetCellTextColor(2, 0));
}

TEST(ObservatoryDlgTest, RowsSortByTheirValues) {
  // Each pair is chosen so that a wrong kind of comparison would turn it round. "Z" sorts before
  // "a" by character code but not when case is ignored, row 2 comes before 10 as a number but not
  // as text, and "0.9-m f/2 zeta" precedes "alpha" only while its size prefix is kept.
  Observatory low = Entry("Z", u"b"), high = Entry("a", u"\u00e9");
  low.listRow = 2, high.listRow = 10;
  low.uniqueId = 1009, high.uniqueId = 1010;
  low.telescopeDesign = "0.9-m f/2 zeta", high.telescopeDesign = "alpha";
  low.timing.dateObsReference = 0, high.timing.dateObsReference = 1;
  low.timing.dateObsOffset = 9.0;  // disabled: counts as 0
  high.timing.enableDateObsOffset = true, high.timing.dateObsOffset = 0.5;
  for (int column = 0; column < kObservatoryColumns; ++column) {
    EXPECT_EQ(CompareObservatoryRows(low, high, column), -1) << column;
    EXPECT_EQ(CompareObservatoryRows(high, low, column), 1) << column;
    EXPECT_EQ(CompareObservatoryRows(low, low, column), 0) << column;
  }
  Window w;
  // The selection belongs to the entry: A starts in row 0 and is expected in row 1 after the sort.
  w.Select({0});
  w.list().OnHeaderClicked(6);  // offsets: A none (0), B -1.5, C 3
  EXPECT_EQ(w.Column(1), "1001 1000 1002 ");
  EXPECT_EQ(w.SelectedRows(), std::vector<int>{1});
  // A second click on the same heading reverses the order: 3, 0, -1.5 gives ids 1002, 1000, 1001.
  w.list().OnHeaderClicked(6);
  EXPECT_EQ(w.Column(1), "1002 1000 1001 ");
}

TEST(ObservatoryDlgTest, RemovingTheActiveFirstEntryMakesTheNextActive) {
  // The routes have to end in the same result. The key arrives as MSG_LIST_DELETE_KEY with a first
  // argument of 0; the same message with 1 moves a row.
  const struct {
    const char* route;
    std::function<void(Window&)> remove;
  } routes[] = {
      {"menu", [](Window& w) { w.dlg.SendCommand(kRemove); }},
      {"context menu", [](Window& w) { w.list().SendCommand(33175); }},
      {"delete key", [](Window& w) { w.dlg.SendMessage(MSG_LIST_DELETE_KEY, 0, 0); }},
  };
  for (const auto& r : routes) {
    Window w(0);
    w.Select({0});
    r.remove(w);
    EXPECT_EQ(w.Column(2), "B02 C03 ") << r.route;
    EXPECT_EQ(StoredCodes(), "B02 C03 ") << r.route;
    // With 1000 gone, the entry that takes over its position, 1001, becomes active, and its row 0
    // is selected.
    EXPECT_EQ(Stored().activeId, 1001) << r.route;
    EXPECT_EQ(w.dlg.GetDlgItemText(kActiveField), "Beta \u00e9") << r.route;
    EXPECT_EQ(w.SelectedRows(), std::vector<int>{0}) << r.route;
    EXPECT_EQ(w.heard.count, 1) << r.route;
    EXPECT_TRUE(w.boxes.boxes().empty()) << r.route;  // no confirmation
  }
  // With no entry left to take over, the active id has to fall back to -1.
  Window all(2);
  all.Select({0, 1, 2});
  all.dlg.SendCommand(kRemove);
  EXPECT_EQ(all.list().GetItemCount(), 0);
  EXPECT_EQ(Stored().activeId, -1);
  EXPECT_EQ(all.dlg.GetDlgItemText(kActiveField), "none");
}

TEST(ObservatoryDlgTest, MovesWrapAndAreSavedShortlyAfter) {
  // The first two cases wrap round: the top row moved up goes to the bottom, and the bottom row
  // moved down goes to the top. In the last two the message's second argument gives the direction,
  // 1 for up and 0 for down. The selection goes along with the moved entry.
  const struct {
    std::function<void(Window&)> move;
    std::vector<int> rows;
    const char* after;
    std::vector<int> selectedAfter;
  } cases[] = {
      {[](Window& w) { w.dlg.SendCommand(kMoveUp); }, {0}, "B02 C03 A01 ", {2}},
      {[](Window& w) { w.dlg.SendCommand(kMoveDown); }, {2}, "C03 A01 B02 ", {0}},
      {[](Window& w) { w.dlg.SendCommand(kMoveDown); }, {0}, "B02 A01 C03 ", {1}},
      {[](Window& w) { w.dlg.SendMessage(MSG_LIST_DELETE_KEY, 1, 1); }, {1}, "B02 A01 C03 ", {0}},
      {[](Window& w) { w.dlg.SendMessage(MSG_LIST_DELETE_KEY, 1, 0); }, {1}, "A01 C03 B02 ", {2}},
  };
  for (const auto& c : cases) {
    Window w(0);
    w.Select(c.rows);
    c.move(w);
    EXPECT_EQ(w.Column(2), c.after);
    EXPECT_EQ(w.SelectedRows(), c.selectedAfter) << c.after;
    // No events have run since the move, so the file must still hold the old order.
    EXPECT_EQ(StoredCodes(), "A01 B02 C03 ");  // not yet
    RunEventsUntil([&] { return StoredCodes() == c.after; });
    EXPECT_EQ(StoredCodes(), c.after);
    // The active entry is known by its id and not by its position, so moving rows leaves it
    // unchanged. Moves are not announced either, as the count of 0 below shows.
    EXPECT_EQ(Stored().activeId, 1000);
    EXPECT_EQ(w.heard.count, 0);
  }
}

TEST(ObservatoryDlgTest, AMoveJustBeforeClosingIsSaved) {
  Window w(0);
  w.Select({0});
  w.dlg.SendCommand(kMoveUp);
  // Sent straight after the move without pumping events, so the delayed save has had no chance to
  // run and closing has to write the new order.
  w.dlg.SendCommand(32771);  // File > Exit
  EXPECT_FALSE(w.dlg.IsWindow());
  EXPECT_EQ(StoredCodes(), "B02 C03 A01 ");
}

TEST(ObservatoryDlgTest, MakeActiveTakesTheFirstSelectedRow) {
  const struct {
    const char* route;
    std::function<void(Window&)> make;
  } routes[] = {
      {"menu", [](Window& w) { w.dlg.SendCommand(kMakeActive); }},
      {"context menu", [](Window& w) { w.list().SendCommand(33174); }},
      {"double click", [](Window& w) { w.dlg.SendCommand(kList, NM_DBLCLK); }},
  };
  for (const auto& r : routes) {
    Window w(0);
    // Rows 1 and 2 are both selected. "First" means the topmost row, so B with id 1001 is expected
    // although 2 is named first.
    w.Select({2, 1});
    r.make(w);
    EXPECT_EQ(Stored().activeId, 1001) << r.route;
    EXPECT_EQ(w.dlg.GetDlgItemText(kActiveField), "Beta \u00e9") << r.route;
    EXPECT_EQ(w.list().OnGetCellBkColor(1, 0), RGB(226, 247, 115)) << r.route;
    EXPECT_EQ(w.heard.count, 1) << r.route;
  }
}

// The observatory information page as the user would fill it for a new site.
void FillNewSite(CConfigureReportDlg& page) {
  // A complete set of values, so that the page can be left with "Next...". Later checks rely on
  // them: 0.25, "f/5" and "Newt" become "0.25-m f/5 Newt" in the list.
  const std::pair<int, const char*> fields[] = {
      {1268, "Q62"},  {1180, "Hilltop"}, {1269, "12.5"}, {1270, "45.25"},    {1271, "300.0"},
      {1184, "Newt"}, {1287, "0.25"},    {1288, "f/5"},  {1324, "New site"},
  };
  for (const auto& [id, text] : fields) page.SetDlgItemText(id, text);
}

// "Next..." on the page; a refusal ends it with Cancel instead of leaving it open.
void NextOrGiveUp(CConfigureReportDlg& page, const MessageBoxRecorder& boxes) {
  // The recorder keeps all boxes since the window was built, so a refusal shows as growth in their
  // number, not as a list that isn't empty.
  const std::size_t before = boxes.boxes().size();
  page.SendCommand(1002);
  if (boxes.boxes().size() != before) {
    ADD_FAILURE() << boxes.boxes().back().text;
    page.SendCommand(1041);
  }
}

TEST(ObservatoryDlgTest, AddTakesBothWindowsAndAppendsAnInactiveEntry) {
  // The second round cancels in the camera window, after the page was accepted; the whole addition
  // must then be dropped, with nothing saved or announced.
  for (bool finished : {true, false}) {
    Window w(0);
    CameraTiming lastConfirmed;
    // Saved to the camera file so that its value can be recognized: reference 1 must come up as
    // radio button 1328, the second of 1327 to 1329.
    lastConfirmed.dateObsReference = 1;
    ASSERT_TRUE(SaveTimeInfo(lastConfirmed));
    std::string caption;
    int reference = -1;
    // Set up before the command is sent, since the camera window opens as a consequence of
    // "Next..." and nobody else would answer it.
    NextModalAnswer<CTimeInfoDlg> camera([&](CTimeInfoDlg& d) {
      reference = d.GetCheckedRadioButton(1327, 1329);  // from its file
      d.Item<CComboBox>(1831)->SetCurSel(1);
      // In Win32, setting a combo box selection from code sends no CBN_SELCHANGE, so the
      // notification is sent by hand as a user's choice would cause it.
      d.SendCommand(1831, CBN_SELCHANGE);
      d.SendCommand(finished ? 1002 : 1041);
    });
    EXPECT_EQ(AnswerModal<CConfigureReportDlg>(w.dlg, kAdd,
                                               [&](CConfigureReportDlg& page) {
                                                 caption = page.GetWindowText();
                                                 FillNewSite(page);
                                                 NextOrGiveUp(page, w.boxes);
                                               }),
              1);
    RunEventsUntil([&] { return camera.answered > 0; });
    EXPECT_EQ(camera.answered, 1);
    EXPECT_EQ(caption, "Add New Observatory");
    EXPECT_EQ(reference, 1328);
    const ObservatoryList stored = Stored();
    if (!finished) {
      EXPECT_EQ(stored.entries.size(), 3u);
      EXPECT_EQ(w.heard.count, 0);
      continue;
    }
    ASSERT_EQ(stored.entries.size(), 4u);
    const Observatory& added = stored.entries.back();
    // The new entry takes the next free id after 1002 and the counter moves on to 1004; the active
    // entry stays 1000.
    EXPECT_EQ(added.uniqueId, 1003);
    EXPECT_EQ(stored.nextId, 1004);
    EXPECT_EQ(stored.activeId, 1000);
    EXPECT_EQ(added.mpcCode, "Q62");
    EXPECT_EQ(added.name, "Hilltop");
    EXPECT_EQ(added.label, u"New site");
    EXPECT_EQ(added.telescopeDesign, "Newt");
    EXPECT_DOUBLE_EQ(added.longitude, 12.5);
    EXPECT_DOUBLE_EQ(added.aperture, 0.25);
    EXPECT_EQ(added.timing.cameraType, kCameraTypeCmos);
    EXPECT_EQ(added.timing.dateObsReference, 1);
    EXPECT_EQ(w.list().GetItemText(3, 3), "New site");
    EXPECT_EQ(w.list().GetItemText(3, 4), "0.25-m f/5 Newt");
    EXPECT_EQ(w.heard.count, 1);
  }
}

TEST(ObservatoryDlgTest, EditStartsFromTheEntryAndRewritesTheCameraFile) {
  Window w(0);
  CameraTiming other;
  // The file deliberately disagrees with entry B in camera type and reference, so the values shown
  // tell which of the two the camera window started from.
  other.cameraType = kCameraTypeCmos;
  other.dateObsReference = 1;
  ASSERT_TRUE(SaveTimeInfo(other));
  std::string shownCode, shownLabel, shownCamera, shownOffset;
  NextModalAnswer<CTimeInfoDlg> camera([&](CTimeInfoDlg& d) {
    auto* type = d.Item<CComboBox>(1831);
    shownCamera = type->GetLBText(type->GetCurSel());
    shownOffset = d.GetDlgItemText(1324);
    // Selects the first reference, so B's stored value must change from 2 to 0.
    d.SendCommand(1327);
    d.SendCommand(1002);
  });
  w.Select({1});
  EXPECT_EQ(AnswerModal<CConfigureReportDlg>(w.dlg, kEdit,
                                             [&](CConfigureReportDlg& page) {
                                               shownCode = page.GetDlgItemText(1268);
                                               shownLabel = page.GetDlgItemText(1324);
                                               page.SetDlgItemText(1324, "Beta renamed");
                                               page.SetDlgItemText(1287, "0.30");
                                               NextOrGiveUp(page, w.boxes);
                                             }),
            1);
  RunEventsUntil([&] { return camera.answered > 0; });
  EXPECT_EQ(shownCode, "B02");
  EXPECT_EQ(shownLabel, "Beta \u00e9");
  EXPECT_EQ(shownCamera, "CCD");  // the entry's, not the file's CMOS
  // The camera window shows three decimals, while the list shows the same offset as -1.50.
  EXPECT_EQ(shownOffset, "-1.500");
  const ObservatoryList stored = Stored();
  ASSERT_EQ(stored.entries.size(), 3u);
  EXPECT_EQ(stored.entries[1].label, u"Beta renamed");
  EXPECT_EQ(stored.entries[1].timing.dateObsReference, 0);
  // An edit replaces the values in place: the id, the position and the active entry stay as they
  // were.
  EXPECT_EQ(stored.entries[1].uniqueId, 1001);
  EXPECT_EQ(stored.activeId, 1000);
  CameraTiming rewritten;
  ASSERT_TRUE(LoadTimeInfo(rewritten));
  // Finishing the camera window writes its values to the file too, so the CMOS setting saved above
  // is gone afterwards.
  EXPECT_EQ(rewritten.cameraType, kCameraTypeCcd);
  EXPECT_DOUBLE_EQ(rewritten.dateObsOffset, -1.5);
  EXPECT_EQ(w.list().GetItemText(1, 3), "Beta renamed");
  EXPECT_EQ(w.heard.count, 1);
}

// Runs Add through both windows with the new site's values; the page's own answer first.
void AddNewSite(Window& w, const std::function<void(CConfigureReportDlg&)>& before = {}) {
  // Has to outlive the wait at the end of this function, because the camera window may still need
  // its answer after the page has closed.
  NextModalAnswer<CTimeInfoDlg> camera([](CTimeInfoDlg& d) { d.SendCommand(1002); });
  EXPECT_EQ(AnswerModal<CConfigureReportDlg>(w.dlg, kAdd,
                                             [&](CConfigureReportDlg& page) {
                                               // An empty function is the default and is skipped.
                                               // Since the page is filled afterwards, FillNewSite
                                               // has the last word on the fields it sets.
                                               if (before) before(page);
                                               FillNewSite(page);
                                               NextOrGiveUp(page, w.boxes);
                                             }),
            1);
  RunEventsUntil([&] { return camera.answered > 0; });
}

TEST(ObservatoryDlgTest, TheFirstObservatoryAddedBecomesActive) {
  // No list file exists at this point, so Stored can't be used until the first site has been
  // added.
  Window w(0, false);
  EXPECT_EQ(w.dlg.GetDlgItemText(kActiveField), "none");
  AddNewSite(w);
  const ObservatoryList stored = Stored();
  ASSERT_EQ(stored.entries.size(), 1u);
  EXPECT_EQ(stored.activeId, stored.entries[0].uniqueId);
  EXPECT_EQ(w.dlg.GetDlgItemText(kActiveField), "New site");
  AddNewSite(w);
  EXPECT_EQ(Stored().entries.size(), 2u);
  EXPECT_EQ(Stored().activeId, stored.entries[0].uniqueId);  // a second one does not take over
}

// Edit, Make Active and Remove are greyed while no row is selected, in every way of getting there.
TEST(ObservatoryDlgTest, SelectionCommandsWantASelectedRow) {
  Window w(0);
  CMenu* menu = w.dlg.GetMenu();
  ASSERT_NE(menu, nullptr);
  // One digit per command in the order Edit, Make Active, Remove; "000" means that all three are
  // greyed.
  const auto enabled = [&] {
    std::string states;
    for (int id : {kEdit, kMakeActive, kRemove}) states += menu->IsMenuItemEnabled(id) ? "1" : "0";
    return states;
  };
  EXPECT_EQ(enabled(), "000");
  EXPECT_TRUE(menu->IsMenuItemEnabled(kAdd));
  varnu::test::SaveWindowShot(*w.dlg.GetWidget(), "observatory_list_nothing_selected");
  w.Select({1});
  // The menu follows a change of selection only after events have run, in both directions.
  RunEventsUntil([&] { return enabled() == "111"; });
  EXPECT_EQ(enabled(), "111");
  w.Select({});
  RunEventsUntil([&] { return enabled() == "000"; });
  EXPECT_EQ(enabled(), "000");
  w.Select({0, 1, 2});
  RunEventsUntil([&] { return enabled() == "111"; });
  w.dlg.SendCommand(kRemove);
  EXPECT_EQ(w.list().GetItemCount(), 0);
  // Checked without pumping events: a removal that leaves no row must grey the commands at once.
  EXPECT_EQ(enabled(), "000");
}

// Yes to updating the codes opens the observatory-code window over the modal page, usable there.
TEST(ObservatoryDlgTest, TheCodesWindowOpensOverTheObservatoryPage) {
  Window w(0);
  // Set before the page opens, because the question comes up while the page is being used and has
  // to be answered with Yes.
  w.boxes.AnswerWith(platform::IDYES);
  // Stays at -1 if the inner call is never reached, which the check below tells apart from a codes
  // window that did not open.
  int opened = -1;
  bool parented = false, inFront = false, visible = false;
  AnswerModal<CConfigureReportDlg>(w.dlg, kAdd, [&](CConfigureReportDlg& page) {
    page.SetDlgItemText(1268, "T06");
    opened = AnswerModal<CObsCodesDlg>(page, 1548, [&](CObsCodesDlg& codes) {
      // The facts are stored in locals while the codes window is open, since it is closed again by
      // the time they are checked. Parenthood is tested both between the window objects and
      // between their Qt widgets.
      parented =
          codes.GetParentWindow() == &page && codes.GetWidget()->parentWidget() == page.GetWidget();
      inFront = QApplication::activeModalWidget() == codes.GetWidget();
      visible = codes.IsWindowVisible();
      varnu::test::SaveWindowShot(*codes.GetWidget(), "observatory_codes_over_new_observatory");
      codes.SendCommand(1041);
    });
    // The page is cancelled as well, so the list must still have its three entries.
    page.SendCommand(1041);
  });
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(w.boxes.boxes().size(), 1u);
  EXPECT_EQ(w.boxes.boxes()[0].text,
            "Observatory codes need to be updated\r\nWould you like to update them now?");
  EXPECT_TRUE(parented);
  EXPECT_TRUE(inFront);
  EXPECT_TRUE(visible);
  EXPECT_EQ(Stored().entries.size(), 3u);
}

}  // namespace
