/*
 * Drives a real CImageManagerDlg through its commands, messages and hooks, and checks the list
 * cells, footer texts, menu states and log lines that result. The fixture writes small FITS
 * headers with chosen times into a temporary folder and loads them either directly, with
 * AppendEntry and then RefreshEntries, or through AddFiles and its worker threads. Adds and
 * selection changes finish later, on messages and timers, so those tests run the Qt event loop
 * until the effect shows. Message boxes are recorded in place of being answered, and commands are
 * sent by their menu numbers.
 */
#include "imagemodel/ui/image_manager_dlg.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "foundation/ui/my_list_ctrl.h"
#include "imagemodel/fits_test_files.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/ui/image_manager_run_port.h"
#include "platform/ui/menu.h"
#include "shell/runs/recording_main_window.h"
#include "shell/skyloom_dlg.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

using namespace platform::ui;
using varnu::test::FitsCardText;
using varnu::test::FitsHeaderBytes;
using varnu::test::ImageCards;
using varnu::test::MessageBoxRecorder;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

constexpr double kBase = 1705201200.0;  // 2024-01-14 03:00:00 UTC

// Formats in UTC whatever the machine's time zone is, and drops fractions of a second.
std::string DateText(double seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  return text;
}

// Records the messages a requester window receives.
class Requester : public platform::MessageTarget {
 public:
  Requester() : handle(platform::RegisterTarget(this)) {}
  ~Requester() override { platform::UnregisterTarget(handle); }
  platform::LRESULT HandleMessage(platform::Message& m) override {
    // The wParam carries the step code given to AddFiles, which lets a test see whose add was
    // completed.
    if (m.id == MSG_FILES_ADDED) steps.push_back(static_cast<int>(m.wParam));
    return 0;
  }
  platform::WindowHandle handle;
  std::vector<int> steps;
};

// Runs the event loop while it waits, so posted messages and timers are delivered. Returns false
// after 60 seconds, which the callers turn into a failed assertion.
bool WaitFor(const std::function<bool()>& done) {
  return QTest::qWaitFor(done, 60000);
}

class ImageManagerUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ImageFileAdderOptions options;
    // Two workers make the adds run on more than one thread.
    options.workerCount = 2;
    dlg_ = std::make_unique<CImageManagerDlg>(&main_, nullptr, options);
    ASSERT_TRUE(dlg_->Create());
    dlg_->ShowWindow(SW_SHOW);
  }

  // Writes the header bytes alone and adds no pixels, so even a 4096 x 4096 image is a small file.
  // The time becomes DATE-OBS and the exposure EXPTIME, after the cards passed in more.
  std::string Image(const std::string& name, double time, double exposure = 30, int bitpix = 16,
                    int width = 100, int height = 80, std::vector<std::string> more = {}) {
    more.push_back(FitsCardText("DATE-OBS", "'" + DateText(time) + "'"));
    more.push_back(FitsCardText("EXPTIME", std::to_string(exposure)));
    auto path = files_.path() / name;
    WriteFileBytes(path, FitsHeaderBytes(ImageCards(bitpix, width, height, more)));
    return path.string();
  }

  // A set of images at these offsets from kBase, refreshed.
  void LoadSet(const std::vector<double>& offsets) {
    // The number in each name is the index of its offset, so a test can tell which images are left
    // after a removal.
    for (std::size_t i = 0; i < offsets.size(); ++i)
      dlg_->AppendEntry(static_cast<int>(i),
                        Image("img" + std::to_string(i) + ".fits", kBase + offsets[i]));
    dlg_->RefreshEntries();
  }

  CMyListCtrlImgMgr& List() { return dlg_->list(); }
  std::string Cell(int row, int column) { return List().GetItemText(row, column); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int r = 0; r < List().GetItemCount(); ++r) {
      std::string path = Cell(r, 1);
      // Column 1 holds the full path. When there is no slash, npos + 1 wraps to 0 and the whole
      // text is kept.
      names.push_back(path.substr(path.find_last_of('/') + 1));
    }
    return names;
  }
  // Reads each row's state directly, so the checks do not rest on the dialog's own selection
  // queries.
  std::vector<int> Selected() {
    std::vector<int> rows;
    for (int r = 0; r < List().GetItemCount(); ++r)
      if (List().GetItemState(r, LVIS_SELECTED)) rows.push_back(r);
    return rows;
  }
  void Select(std::initializer_list<int> rows) {
    // A count of 0 with clear set only deselects, which makes Select({}) an empty selection.
    dlg_->SelectRange(0, 0, true);
    for (int r : rows) List().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }

  // Members are destroyed in reverse order: dlg_ goes first, while the main window it points to
  // and the image files still exist.
  ScopedDataDir data_;
  TempDir files_;
  CSkyloomDlg main_;
  MessageBoxRecorder boxes_;
  std::unique_ptr<CImageManagerDlg> dlg_;
};

// The MPC dates of the rows are mid-exposure times by the active observatory's time reference
// and clock offset; without an active observatory the header time is the exposure's start.
TEST_F(ImageManagerUiTest, MpcDatesFollowTheActiveObservatorysTiming) {
  // The header says 03:00:00 with a 30 s exposure. Read as the start, mid-exposure is 15 s later:
  // 10815 s of 86400 is 0.12517 of the day. Read as the end, it is 15 s earlier, and the 10 s
  // offset brings it to 02:59:55, or 0.12494.
  const struct {
    bool active;
    const char* date;
  } cases[] = {{false, "2024 01 14.12517 "},  // 03:00:15
               {true, "2024 01 14.12494 "}};  // end of exposure, +10 s: 02:59:55
  // These values are in place for both cases; only activeObservatoryFlag decides whether they
  // count.
  main_.observatory.timing.dateObsReference = 2;
  main_.observatory.timing.enableDateObsOffset = true;
  main_.observatory.timing.dateObsOffset = 10.0;
  LoadSet({0});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.active);
    main_.activeObservatoryFlag = c.active;
    // The date text is worked out again on a refresh, so the changed flag shows without loading
    // the file anew.
    dlg_->RefreshEntries();
    ASSERT_EQ(dlg_->entries().size(), 1u);
    EXPECT_EQ(dlg_->entries()[0]->mpcDateText, c.date);
  }
}

TEST_F(ImageManagerUiTest, RowsFollowTimeOrderWithDerivedColumnsAndFooter) {
  // Appended out of time order on purpose, so that the refresh has something to sort.
  dlg_->AppendEntry(0, Image("t.fits", kBase));
  dlg_->AppendEntry(1, Image("before.fits", kBase - 60));
  dlg_->AppendEntry(2, Image("after.fits", kBase + 120));
  EXPECT_EQ(List().GetItemCount(), 3);
  // Rows appear at once, numbered in the order they were appended; sorting waits for
  // RefreshEntries.
  EXPECT_EQ(Cell(1, 0), "2");
  dlg_->RefreshEntries();

  EXPECT_EQ(Names(), (std::vector<std::string>{"before.fits", "t.fits", "after.fits"}));
  // In minutes, with starts at -60, 0 and 120 s. The gaps to the image before are 0, 1 and 2.
  const char* delta[] = {"0.000000", "1.000000", "2.000000"};
  // Runs from the first image's start to the end of this row's exposure: 3 minutes plus half a
  // minute gives 3.5 in the last row.
  const char* elapsed[] = {"0.500000", "1.500000", "3.500000"};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(Cell(r, 0), std::to_string(r + 1));
    EXPECT_EQ(Cell(r, 2), "30.000000");
    EXPECT_EQ(Cell(r, 3), delta[r]);
    EXPECT_EQ(Cell(r, 4), elapsed[r]);
    EXPECT_EQ(Cell(r, 6), "No");
    EXPECT_EQ(Cell(r, 10), "---");
    // Without an ephemeris, the columns from 11 up show a dash.
    for (int c = 11; c < 22; ++c) EXPECT_EQ(Cell(r, c), "-");
    EXPECT_EQ(dlg_->entries()[r]->position, r);
    // The row data must point to the entry at the same index after the sort, since the dialog
    // reaches entries through their rows.
    EXPECT_EQ(reinterpret_cast<ImgMgrEntry*>(List().GetItemData(r)), dlg_->entries()[r].get());
  }
  EXPECT_EQ(Cell(0, 5), "2024-01-14 02:59:00.000");
  EXPECT_EQ(dlg_->GetDlgItemText(1623), "Image Count: 3");
  // Total time spans the first start to the last end, 180 + 30 s; total exposure just adds up 3 x
  // 30 s.
  EXPECT_EQ(dlg_->GetDlgItemText(1622), "Total Time: 3.500 min");
  EXPECT_EQ(dlg_->GetDlgItemText(1624), "Total Exp: 1.500 min");
  EXPECT_EQ(dlg_->GetDlgItemText(1518), "Plate Solved: No");
  const auto* count = dynamic_cast<const CImgInfoCtrl*>(dlg_->GetDlgItem(1623));
  ASSERT_TRUE(count);  // a painted info field, white
  EXPECT_EQ(count->text(), "Image Count: 3");
  EXPECT_EQ(count->fillColor, 0xFFFFFFu);
  EXPECT_EQ(List().GetColumnCount(), 22);
  EXPECT_TRUE(dlg_->SameBitpix());

  const std::string shots = varnu::test::BinDir() + "/screenshots";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(dlg_->GetWidget()->grab().save(QString::fromStdString(shots + "/dialog_386.png")));
}

TEST_F(ImageManagerUiTest, FooterSizeOfTwoLargeFramesFromTheirHeaders) {
  dlg_->AppendEntry(0, Image("a.fits", kBase, 30, 16, 4096, 4096));
  dlg_->AppendEntry(1, Image("b.fits", kBase + 40, 30, 16, 4096, 4096));
  dlg_->RefreshEntries();
  // 4096 x 4096 pixels of 2 bytes are 32 MB per image. The files hold no pixels, so the figure can
  // only come from the headers.
  EXPECT_EQ(dlg_->GetDlgItemText(1519), "Total Size: 64.00 MB");
  dlg_->OnClearList();
  EXPECT_EQ(List().GetItemCount(), 0);
  EXPECT_TRUE(dlg_->entries().empty());
  EXPECT_EQ(dlg_->GetDlgItemText(1623), "Image Count: 0");
  EXPECT_EQ(dlg_->GetDlgItemText(1519), "Total Size: 0 bytes");
}

TEST_F(ImageManagerUiTest, KeepEveryNthAndIntervalExclusion) {
  LoadSet({0, 10, 20, 30, 40, 50, 60, 70, 80, 90});
  // Indices 0, 3, 6 and 9 of the ten stay, and the row numbers close up to 1 to 4.
  dlg_->KeepEveryNth(3);
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"img0.fits", "img3.fits", "img6.fits", "img9.fits"}));
  EXPECT_EQ(dlg_->entries().size(), 4u);
  EXPECT_EQ(Cell(3, 0), "4");

  dlg_->OnClearList();
  // With 60 s the distance is measured from the last image kept: 30 goes, 70 stays, 100 is only 30
  // s after 70 and goes, and 140 stays. Measured from the neighbour, the gaps of 30 and 40 s would
  // leave the first image alone.
  LoadSet({0, 30, 70, 100, 140});
  // The hook stands in for the dialog, so the command runs through to the removal without a
  // window.
  dlg_->seams().runExcludeDialog = [](CImageManagerDlg&) {
    return std::optional<ExcludeChoice>(ExcludeChoice{ExcludeChoice::Method::kInterval, 1, 60});
  };
  dlg_->SendCommand(32964);
  EXPECT_EQ(Names(), (std::vector<std::string>{"img0.fits", "img2.fits", "img4.fits"}));

  // An empty optional means the dialog was cancelled, and the set must stay as it is.
  dlg_->seams().runExcludeDialog = [](CImageManagerDlg&) { return std::optional<ExcludeChoice>(); };
  dlg_->SendCommand(32964);  // Cancel
  EXPECT_EQ(List().GetItemCount(), 3);

  dlg_->OnClearList();
  LoadSet({0});
  // A set of one image survives both kinds of exclusion, as the first image is kept.
  dlg_->KeepEveryNth(3);
  dlg_->ExcludeByInterval(60);
  EXPECT_EQ(List().GetItemCount(), 1);
}

TEST_F(ImageManagerUiTest, SelectionQueries) {
  LoadSet({0, 10, 20, 30, 40, 50, 60, 70, 80, 90});
  // Nothing is selected yet, which counts as every row being selected.
  for (int r = 0; r < 10; ++r) EXPECT_TRUE(dlg_->IsEntrySelected(r));

  // Parts count from 0, so this is the last third, and it takes the row left over from 10 / 3.
  dlg_->SelectPart(2, 3);
  EXPECT_EQ(Selected(), (std::vector<int>{6, 7, 8, 9}));
  EXPECT_FALSE(dlg_->IsEntrySelected(0));
  EXPECT_TRUE(dlg_->IsEntrySelected(7));
  dlg_->SendCommand(32987);  // 1/3
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));

  std::vector<std::int32_t> mask(10, 0);
  int first = -1, last = -1;
  // One selected row is treated like no choice at all: the mask and the range cover the whole set.
  Select({4});
  dlg_->GetSelectedIndices(mask, first, last);
  EXPECT_EQ(mask, std::vector<std::int32_t>(10, 1));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 9);
  // From two rows on the mask marks just the selected ones, while first and last span the gap
  // between them.
  Select({2, 5});
  dlg_->GetSelectedIndices(mask, first, last);
  EXPECT_EQ(mask, (std::vector<std::int32_t>{0, 0, 1, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 5);

  // GetFrameMask sizes its mask by this count; without the hook it would return an empty one.
  dlg_->seams().loadedFrameCount = [] { return 10; };
  EXPECT_EQ(dlg_->GetFrameMask(first, last, false),
            (std::vector<std::int32_t>{0, 0, 1, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(dlg_->GetFrameMask(first, last, true), std::vector<std::int32_t>(10, 1));

  // A negative count runs to the end of the list.
  dlg_->SelectRange(8, -1, true);
  EXPECT_EQ(Selected(), (std::vector<int>{8, 9}));
  // Asks for 5 rows where one is left. The range is clipped, and row 8 stays selected because
  // clear is false.
  dlg_->SelectRange(9, 5, false);
  EXPECT_EQ(Selected(), (std::vector<int>{8, 9}));
}

TEST_F(ImageManagerUiTest, SelectByFilterComparesTheWholeCellExactly) {
  dlg_->AppendEntry(0, Image("r.fits", kBase, 30, 16, 10, 10, {FitsCardText("FILTER", "'R'")}));
  dlg_->AppendEntry(1,
                    Image("rc.fits", kBase + 1, 30, 16, 10, 10, {FitsCardText("FILTER", "'Rc'")}));
  dlg_->AppendEntry(2,
                    Image("r2.fits", kBase + 2, 30, 16, 10, 10, {FitsCardText("FILTER", "'R'")}));
  dlg_->RefreshEntries();
  // "Rc" begins with the wanted text but must not match.
  dlg_->SelectByFilter("R");
  EXPECT_EQ(Selected(), (std::vector<int>{0, 2}));
  // The comparison is case-sensitive, and a name without a match still clears the old selection.
  dlg_->SelectByFilter("r");
  EXPECT_TRUE(Selected().empty());
}

TEST_F(ImageManagerUiTest, BitDepthColoursFlaggedRowsAndStackedSet) {
  dlg_->AppendEntry(0, Image("a.fits", kBase, 30, 16));
  dlg_->AppendEntry(1, Image("b.fits", kBase + 60, 30, -32, 100, 80, {FitsCardText("STACK", "T")}));
  // Cleared first, so that a true value afterwards must come from the refresh finding the STACK
  // card.
  main_.stackedSet = false;
  dlg_->RefreshEntries();
  // One image has 16 bits and the other -32, so the set is mixed.
  EXPECT_FALSE(dlg_->SameBitpix());
  EXPECT_TRUE(main_.stackedSet);
  EXPECT_EQ(List().OnGetCellBkColor(0, 9), kBitpix16Color);
  EXPECT_EQ(List().OnGetCellBkColor(1, 9), kOtherBitpixColor);
  EXPECT_EQ(List().OnGetCellTextColor(1, 9), RGB(0, 0, 0));
  // The depth colour belongs to column 9 alone; its neighbour keeps another colour.
  EXPECT_NE(List().OnGetCellBkColor(1, 8), kOtherBitpixColor);

  Select({0});
  List().SendCommand(kImgMgrCmdFlag);
  // A flagged row is coloured across all its cells, over the depth colour in column 9.
  for (int c = 0; c < 22; ++c) EXPECT_EQ(List().OnGetCellBkColor(0, c), kFlaggedRowColor);
  List().SendCommand(kImgMgrCmdRemoveFlagged);
  EXPECT_EQ(Names(), (std::vector<std::string>{"b.fits"}));
  // Only the -32 image is left, so the depths agree again, and it still carries the STACK card.
  EXPECT_TRUE(dlg_->SameBitpix());
  EXPECT_TRUE(main_.stackedSet);

  dlg_->OnClearList();
  // Neither new image has a STACK card, so the refresh has to take the flag back.
  LoadSet({0, 10});
  EXPECT_FALSE(main_.stackedSet);
}

TEST_F(ImageManagerUiTest, ActiveSessionGreysSetCommandsAndRefusesAdds) {
  LoadSet({0, 10, 20});
  CMenu* menu = dlg_->GetMenu();
  ASSERT_NE(menu, nullptr);
  // Without a session the set can be edited, and there is nothing to reset.
  EXPECT_TRUE(menu->IsMenuItemEnabled(32966));
  EXPECT_FALSE(menu->IsMenuItemEnabled(32965));

  dlg_->SetSessionActive(true);
  // With a session, the commands that would change the set are greyed, while the two reset
  // commands stay usable.
  for (int id : {32962, 32966, 33739, 33798, 32963, 32964})
    EXPECT_FALSE(menu->IsMenuItemEnabled(id)) << id;
  EXPECT_TRUE(menu->IsMenuItemEnabled(32965));
  EXPECT_TRUE(menu->IsMenuItemEnabled(33454));

  bool asked = false;
  dlg_->seams().chooseImageFiles = [&](CImageManagerDlg&) {
    asked = true;
    return std::vector<std::string>{};
  };
  // Called directly, because the greyed menu item is not the only guard: the method refuses by
  // itself.
  dlg_->OnAddImages();
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text,
            "Cannot add files to an active session.\r\nPlease reset the current session to add "
            "new files.\r\nGo to Image Manager->List->Reset");
  EXPECT_EQ(boxes_.boxes()[0].caption, "Error");
  // The refusal comes before the file chooser, so nobody picks files in vain.
  EXPECT_FALSE(asked);

  // Delete toggles the removal flag instead of removing; the context Remove does nothing.
  Select({1});
  dlg_->SendMessage(MSG_LIST_DELETE_KEY, 0, 0);
  EXPECT_EQ(List().GetItemCount(), 3);
  EXPECT_EQ(dlg_->entries()[1]->flags, kEntryFlagRemove);
  // A second press takes the flag off again, and the row remains in both cases.
  dlg_->SendMessage(MSG_LIST_DELETE_KEY, 0, 0);
  EXPECT_EQ(dlg_->entries()[1]->flags, 0);
  List().SendCommand(kImgMgrCmdRemove);
  EXPECT_EQ(List().GetItemCount(), 3);
  CMenu* popup = List().PrepareContextMenu();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsMenuItemEnabled(kImgMgrCmdRemove));

  dlg_->SendCommand(32965);  // Reset ends the session
  EXPECT_FALSE(dlg_->IsSessionActive());
  EXPECT_TRUE(menu->IsMenuItemEnabled(32966));
  // Row 1 is still selected from before. The same key that toggled a flag during the session now
  // removes the row.
  dlg_->SendMessage(MSG_LIST_DELETE_KEY, 0, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"img0.fits", "img2.fits"}));
}

TEST_F(ImageManagerUiTest, RemovalCommands) {
  LoadSet({0, 10, 20, 30});
  Select({1, 3});
  // Removes the selected rows 1 and 3.
  dlg_->SendCommand(32966);
  EXPECT_EQ(Names(), (std::vector<std::string>{"img0.fits", "img2.fits"}));
  Select({1});
  // The opposite command: the selected row stays and the others go. Row 1 is img2 by now, since
  // the rows closed up after the first removal.
  dlg_->SendCommand(33739);
  EXPECT_EQ(Names(), (std::vector<std::string>{"img2.fits"}));
  Select({});
  dlg_->SendCommand(33739);  // nothing selected: everything goes
  EXPECT_EQ(List().GetItemCount(), 0);
  EXPECT_TRUE(dlg_->entries().empty());
  // With the set empty, the removal command is greyed again.
  EXPECT_FALSE(dlg_->GetMenu()->IsMenuItemEnabled(32966));
  // On an empty set the command answers with a box rather than with a window.
  dlg_->SendCommand(33009);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "Please load one or more images");
}

TEST_F(ImageManagerUiTest, AddImagesRunsThePipelineAndTellsTheRequester) {
  // Given in the order 100, 0, 50 s, so the sorted names below show that the completion refreshed
  // the set.
  std::vector<std::string> chosen = {Image("x.fits", kBase + 100), Image("y.fits", kBase),
                                     Image("z.fits", kBase + 50)};
  dlg_->seams().chooseImageFiles = [&](CImageManagerDlg&) { return chosen; };
  dlg_->SendCommand(32962);
  // An add from the menu has no requester to wait for; this flag is the sign that its completion
  // was handled.
  ASSERT_TRUE(WaitFor([&] { return dlg_->AddedByHand(); }));
  EXPECT_FALSE(dlg_->IsAdding());
  EXPECT_EQ(Names(), (std::vector<std::string>{"y.fits", "z.fits", "x.fits"}));
  EXPECT_EQ(dlg_->GetDlgItemText(1623), "Image Count: 3");

  Requester requester;
  // Step code 7 must come back unchanged in the message to the requester.
  ASSERT_TRUE(dlg_->AddFiles(requester.handle, 7, {Image("w.fits", kBase - 10)}, false));
  ASSERT_TRUE(WaitFor([&] { return !requester.steps.empty(); }));
  EXPECT_EQ(requester.steps, std::vector<int>{7});
  // The completion refreshed the whole set: the new file joins the old ones in time order.
  EXPECT_EQ(Names(), (std::vector<std::string>{"w.fits", "y.fits", "z.fits", "x.fits"}));
}

// Files that are not FITS stay rows; the log names each with the reader's reason, once, and the
// footer leaves them out.
TEST_F(ImageManagerUiTest, UnreadableFilesOfAnAddAreLoggedWithTheirReasons) {
  // Collects the main window's log lines for the checks below.
  RecordingMainWindow log(main_);
  const auto file = [&](const std::string& name) { return (files_.path() / name).string(); };
  QImage picture(16, 12, QImage::Format_RGB32);
  picture.fill(Qt::darkBlue);
  ASSERT_TRUE(picture.save(QString::fromStdString(file("m31.jpg")), "JPG"));
  WriteFileBytes(file("empty.fits"), {});
  WriteFileBytes(file("notes.fits"), {'n', 'o', 't', 'e', 's'});
  std::vector<unsigned char> cut = FitsHeaderBytes(ImageCards(16, 100, 80, {}));
  cut.resize(2000);  // a header cut before its END card
  WriteFileBytes(file("cut.fits"), cut);
  const struct {
    std::string name, reason;
  } cases[] = {
      {"m31.jpg", "is not a FITS file (no SIMPLE card)"},
      {"empty.fits", "is empty"},
      {"notes.fits", "is not a FITS file (no SIMPLE card)"},
      {"cut.fits", "ends inside its header (no END card)"},
  };
  std::vector<std::string> added = {Image("a.fits", kBase), Image("b.fits", kBase + 60)};
  for (const auto& c : cases) added.push_back(file(c.name));
  Requester requester;
  ASSERT_TRUE(dlg_->AddFiles(requester.handle, 1, added, false));
  ASSERT_TRUE(WaitFor([&] { return !requester.steps.empty(); }));
  // The four unreadable files keep their rows and count as images; only the time and size leave
  // them out.
  EXPECT_EQ(List().GetItemCount(), 6);
  EXPECT_EQ(dlg_->GetDlgItemText(1623), "Image Count: 6");
  // From the start of a.fits to the end of b.fits, 60 + 30 s.
  EXPECT_EQ(dlg_->GetDlgItemText(1622), "Total Time: 1.500 min");
  // The two readable images have 100 x 80 pixels of 2 bytes each: 32000 bytes / 1024 = 31.25 KB.
  EXPECT_EQ(dlg_->GetDlgItemText(1519), "Total Size: 31.25 KB");
  const auto logged = [&](const std::string& line) {
    // Counts whole-line matches, so a reason logged twice fails as surely as one not logged.
    return std::ranges::count(log.logLines, line);
  };
  for (const auto& c : cases) {
    const std::string line =
        "Error: Unable to read [" + file(c.name) + "]: '" + c.name + "' " + c.reason;
    EXPECT_EQ(logged(line), 1) << line;
  }
  dlg_->RefreshEntries();  // already named: not again
  EXPECT_EQ(logged("Error: Unable to read [" + file("empty.fits") + "]: 'empty.fits' is empty"), 1);
}

// An add names, once, the files that have no observation time and those whose size differs
// from the rest of the set: the first three names and a count of the others.
TEST_F(ImageManagerUiTest, AnAddNamesFilesWithoutATimeAndFilesOfAnotherSize) {
  RecordingMainWindow log(main_);
  // Leaves out DATE-OBS and keeps the usual size unless told otherwise, so by default only the
  // missing time is reported.
  const auto untimed = [&](const std::string& name, int width = 100, int height = 80) {
    const std::string path = (files_.path() / name).string();
    WriteFileBytes(path, FitsHeaderBytes(ImageCards(16, width, height, {})));
    return path;
  };
  Requester requester;
  ASSERT_TRUE(dlg_->AddFiles(requester.handle, 1,
                             {Image("t1.fits", kBase), untimed("u1.fits"), untimed("u2.fits"),
                              Image("t2.fits", kBase + 60), untimed("u3.fits"), untimed("u4.fits"),
                              untimed("u5.fits"), Image("big.fits", kBase + 120, 30, 16, 120, 90)},
                             false));
  ASSERT_TRUE(WaitFor([&] { return !requester.steps.empty(); }));
  ASSERT_EQ(List().GetItemCount(), 8);
  // Five files lack a time: three are named and the other two are counted. The odd size is judged
  // against the 100 x 80 shared by the other seven.
  const std::vector<std::string> expected = {
      "Warning: 5 file(s) have no observation time (no DATE-OBS): 'u1.fits', 'u2.fits', "
      "'u3.fits' and 2 more. They sort before the others and give no motion; remove them or add "
      "DATE-OBS to their headers.",
      "Warning: 1 file(s) differ in size from the other images (100 x 80): 'big.fits' (120 x "
      "90). View Images needs one size for all images; remove them before the run."};
  EXPECT_EQ(log.logLines, expected);
  varnu::test::SaveWindowShot(*dlg_->GetWidget(), "image_manager_untimed_and_other_size");

  // A later add names only its own files; the set's size is still that of most images.
  log.logLines.clear();
  // Without this the next wait would end at once on the step of the first add.
  requester.steps.clear();
  ASSERT_TRUE(dlg_->AddFiles(requester.handle, 1,
                             {Image("t3.fits", kBase + 180), untimed("u6.fits", 64, 64)}, false));
  ASSERT_TRUE(WaitFor([&] { return !requester.steps.empty(); }));
  // One file can appear in both warnings: u6.fits has no time and also another size. The files of
  // the first add are not repeated.
  EXPECT_EQ(log.logLines,
            (std::vector<std::string>{
                "Warning: 1 file(s) have no observation time (no DATE-OBS): 'u6.fits'. They sort "
                "before the others and give no motion; remove them or add DATE-OBS to their "
                "headers.",
                "Warning: 1 file(s) differ in size from the other images (100 x 80): 'u6.fits' "
                "(64 x 64). View Images needs one size for all images; remove them before the "
                "run."}));
}

TEST_F(ImageManagerUiTest, AnAddShowsItsProgressWithCancelAndEndsReady) {
  RecordingMainWindow window(main_);
  Requester requester;
  ASSERT_TRUE(dlg_->AddFiles(requester.handle, 7, {Image("a.fits", kBase)}, true));
  // Read straight after AddFiles returns, before the test runs the event loop that delivers the
  // completion.
  EXPECT_EQ(main_.GetRunProgress().status, "Adding files... (1/1)");
  // An add can be cancelled but not paused.
  EXPECT_TRUE(window.cancelEnabled);
  EXPECT_FALSE(window.pauseEnabled);
  ASSERT_TRUE(WaitFor([&] { return !requester.steps.empty(); }));
  // The completion puts the status back before the requester's message has been seen.
  EXPECT_EQ(main_.GetRunProgress().status, "Ready");
}

TEST_F(ImageManagerUiTest, ResetCommandsFreeTheRunUnlessItIsBusy) {
  ImageManagerRunPort port(*dlg_);
  // Joins the main window to this dialog's set, so that a reset of the run can reach it.
  main_.imageSet = &port;
  LoadSet({0, 10});
  // Both commands must free the run; the first keeps the two rows and the second empties the list
  // as well.
  const struct {
    int command;
    int rowsLeft;
  } cases[] = {{32965, 2}, {33454, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Stands for a loaded run: the frame is still there after a refusal and gone after a reset.
    main_.runFrames.push_back(std::make_unique<ImgFrame>());
    dlg_->SetSessionActive(true);
    dlg_->SendCommand(33423);  // animate
    // While the run is busy the command is refused with a box, and the frame and the session stay
    // untouched.
    main_.runActive = true;
    dlg_->SendCommand(c.command);
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].text, "Image processing already in progress; please wait");
    EXPECT_EQ(main_.runFrames.size(), 1u);
    EXPECT_TRUE(dlg_->IsSessionActive());
    // Emptied so that the check after the second try sees only new boxes.
    boxes_.clear();

    main_.runActive = false;
    dlg_->SendCommand(c.command);
    EXPECT_TRUE(boxes_.boxes().empty());
    EXPECT_TRUE(main_.runFrames.empty());
    EXPECT_FALSE(dlg_->IsSessionActive());
    // The animation started above must end with the reset, as the frames it would step through are
    // gone.
    EXPECT_FALSE(dlg_->Animating());
    EXPECT_EQ(List().GetItemCount(), c.rowsLeft);
  }
  // The port is a local object, while main_ and dlg_ live on until the fixture is torn down, so
  // the pointer is taken back before the port is destroyed.
  main_.imageSet = nullptr;
}

TEST_F(ImageManagerUiTest, CancelledAddTellsNoOneAndClearsTheAbort) {
  Requester requester;
  // Raised before the add starts, so the workers meet it right away and the add ends as cancelled.
  main_.abortRequested = true;
  ASSERT_TRUE(dlg_->AddFiles(requester.handle, 3, {Image("a.fits", kBase)}, false));
  // No message is due after a cancel, so the wait watches IsAdding instead of the requester.
  ASSERT_TRUE(WaitFor([&] { return !dlg_->IsAdding(); }));
  // The flag is used up by this add; left set, it would cancel the next one too.
  EXPECT_FALSE(main_.abortRequested);
  // Gives a message sent by mistake the time to arrive before the list is checked.
  QTest::qWait(20);
  EXPECT_TRUE(requester.steps.empty());
}

TEST_F(ImageManagerUiTest, ClosingWhileFilesAreAddedWaitsForTheWorkers) {
  std::vector<std::string> many;
  // Enough files that the workers are likely still busy when the dialog is destroyed.
  for (int i = 0; i < 40; ++i) many.push_back(Image("m" + std::to_string(i) + ".fits", kBase + i));
  Requester requester;
  ASSERT_TRUE(dlg_->AddFiles(requester.handle, 2, many, false));
  EXPECT_FALSE(dlg_->AddFiles(requester.handle, 2, many, false));  // one add at a time
  // The destructor has to wait for the workers, which call into the dialog's members; no
  // completion may reach the requester afterwards.
  dlg_.reset();
  QTest::qWait(20);
  EXPECT_TRUE(requester.steps.empty());

  // A new manager can be made after that, and show false keeps its window hidden.
  auto created = CreateImageManager(main_, nullptr, false);
  ASSERT_NE(created, nullptr);
  EXPECT_FALSE(created->IsWindowVisible());
}

TEST_F(ImageManagerUiTest, AnimationAndSelectionBursts) {
  LoadSet({0, 10, 20});
  std::vector<std::vector<int>> shown;
  dlg_->seams().showSelection = [&](std::span<const int> p) {
    shown.emplace_back(p.begin(), p.end());
  };
  // The fourth step wraps from the last row back to the first.
  for (int expected : {0, 1, 2, 0}) {
    dlg_->AnimateStep();
    EXPECT_EQ(Selected(), std::vector<int>{expected});
  }
  // Lets the selection timer of the steps fire first, so its report does not land in the list
  // cleared next.
  QTest::qWait(20);
  shown.clear();

  // Two changes come within one burst without the event loop running in between, so only the final
  // selection may reach the viewer, and only once.
  Select({0, 1, 2});
  Select({1});
  ASSERT_TRUE(WaitFor([&] { return !shown.empty(); }));
  QTest::qWait(20);
  EXPECT_EQ(shown, (std::vector<std::vector<int>>{{1}}));

  dlg_->SendCommand(33423);  // 100 ms
  EXPECT_TRUE(dlg_->Animating());
  dlg_->SendCommand(33419);  // None
  EXPECT_FALSE(dlg_->Animating());
  // Stopping rewinds, so the next animation starts from the first row.
  EXPECT_EQ(dlg_->AnimationPosition(), 0);

  dlg_->OnClearList();
  LoadSet({0, 5 * 60, 17 * 60, 29 * 60, 32 * 60});  // delta times 0, 5, 12, 12, 3
  dlg_->SendCommand(33794);
  // Rows 2 and 3 share the largest gap, 12 minutes, and the earlier one wins.
  EXPECT_EQ(Selected(), std::vector<int>{2});
}

TEST_F(ImageManagerUiTest, ContextMenuOnlyOverRows) {
  LoadSet({0, 10});
  Point at;
  QRect r = qobject_cast<QTreeWidget*>(List().GetWidget())
                ->visualItemRect(qobject_cast<QTreeWidget*>(List().GetWidget())->topLevelItem(1));
  QWidget* viewport = qobject_cast<QTreeWidget*>(List().GetWidget())->viewport();
  // Near the row's left end: a long folder path widens the row past the viewport.
  QPoint row = viewport->mapToGlobal(QPoint(5, r.center().y()));
  EXPECT_EQ(List().ContextMenuRow(Point{row.x(), row.y()}, at), 1);
  // Three pixels above the bottom edge of the viewport, past the two rows, there is no row to act
  // on.
  QPoint below = viewport->mapToGlobal(QPoint(5, viewport->height() - 3));
  EXPECT_EQ(List().ContextMenuRow(Point{below.x(), below.y()}, at), -1);
  // A negative y lies above the viewport, on the column header.
  QPoint header = viewport->mapToGlobal(QPoint(5, -5));
  EXPECT_EQ(List().ContextMenuRow(Point{header.x(), header.y()}, at), -1);
}

TEST_F(ImageManagerUiTest, ColumnWidthsAreRestoredOnlyWhenRemembered) {
  // Switches the setting on; the menu's check mark has to follow it.
  dlg_->SendCommand(33470);
  EXPECT_TRUE(dlg_->settings().rememberColumnWidths);
  EXPECT_TRUE(dlg_->GetMenu()->IsMenuItemChecked(33470));
  List().SetColumnWidth(1, 333);
  // Stored before the dialog is destroyed, so the next window has a width to read back.
  dlg_->StorePlacement();
  dlg_.reset();

  CImageManagerDlg again(&main_, nullptr);
  ASSERT_TRUE(again.Create());
  EXPECT_EQ(again.list().GetColumnWidth(1), 333);
  // The same command switches the setting off again, so the third window opens with the standard
  // width of 200 rather than 333.
  again.SendCommand(33470);
  again.DestroyWindow();

  CImageManagerDlg fresh(&main_, nullptr);
  ASSERT_TRUE(fresh.Create());
  EXPECT_EQ(fresh.list().GetColumnWidth(1), 200);
}

}  // namespace
