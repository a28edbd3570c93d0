/*
 * Drives the settings window through its control ids and checks what the controls show, the
 * window's copy of the settings, the message boxes and the file on disk. A test builds a Window,
 * which can first write a settings file, and then calls Open() to create the dialog over it. Edits
 * are followed by the commands and notifications that a user's action would cause, and command
 * 1002 accepts them while 1041 cancels. Stored() reads the file back, so what was saved is judged
 * apart from the dialog's memory.
 */
#include "astrometry/ui/star_catalog_settings_dlg.h"

#include <gtest/gtest.h>

#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "astrometry/ui/star_catalog_path_page.h"
#include "astrometry/vizier_query.h"
#include "foundation/paths.h"
#include "platform/ui/choosers.h"
#include "shell/skyloom_dlg.h"
#include "tests/template_checks.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tests/window_shot.h"

namespace {

using namespace platform::ui;
using namespace varnu::test;

// The values are tab indices. Pages 1 to 6 belong to the catalogs, so page - 1 is both the entry
// in CatalogPages() and the catalogIndex: kUcac4 is 3, and UCAC4 is entry 2 and catalog 2. The
// tests rely on this when they look up a page's controls.
enum Page { kOptions = 0, kCmc15, kApass, kUcac4, kGaiaDr2, kGaiaEdr3, kAtlas, kAdvanced };

std::filesystem::path SettingsFile() {
  return DataFolderFile(kStarCatalogSettingsFile);
}

// Member order matters here. The data folder comes first, so it is in place before the main window
// and the dialog exist and goes last. The dialog comes last, so it is destroyed before the main
// window it points to and before the counters its callbacks change.
struct Window {
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  TempDir notes;
  CSkyloomDlg main;
  int refreshed = 0, translator = 0;
  std::unique_ptr<CSettingsStarCatalogDlg> dlg;

  // The file has to be written here, ahead of Open(), for the dialog to start from it. With null
  // nothing is written and the dialog starts from the defaults.
  explicit Window(const StarCatalogSettings* stored = nullptr) {
    if (stored) {
      EXPECT_TRUE(SaveStarCatalogSettings(*stored));
    }
  }
  // Kept apart from the constructor so that a test can first put a note file into the folder or a
  // star into the main catalog. The callbacks capture this object, so it has to stay where it is
  // while the dialog lives.
  void Open() {
    StarCatalogWindowLinks links;
    links.pages.openFilterTranslator = [this] { ++translator; };
    links.pages.noteFolder = notes.str();
    links.refreshImageList = [this] { ++refreshed; };
    dlg = std::make_unique<CSettingsStarCatalogDlg>(&main, std::move(links));
    EXPECT_TRUE(dlg->Create());
    dlg->ShowWindow(SW_SHOW);
  }
  // Page() gives null for an index outside 0 to 7, and there is no dialog before Open(), so both
  // must hold before a call.
  CDialog& At(int page) const { return *dlg->Tab().Page(page); }
  std::string Text(int page, int id) const { return At(page).GetDlgItemText(id); }
  void SetText(int page, int id, const std::string& text) { At(page).SetDlgItemText(id, text); }
  bool Checked(int page, int id) const { return At(page).IsDlgButtonChecked(id) == BST_CHECKED; }
  bool Enabled(int page, int id) const { return At(page).GetDlgItem(id)->IsWindowEnabled(); }
  void Click(int page, int id) { At(page).SendCommand(id); }
  CComboBox& Combo(int id) const { return *At(kOptions).Item<CComboBox>(id); }
  // An empty text stands for a combo without a selection, whose index is negative and names no
  // entry.
  std::string Selected(int id) const {
    CComboBox& c = Combo(id);
    return c.GetCurSel() < 0 ? "" : c.GetLBText(c.GetCurSel());
  }
  std::vector<std::string> Items(int id) const {
    std::vector<std::string> items;
    for (int i = 0; i < Combo(id).GetCount(); ++i) items.push_back(Combo(id).GetLBText(i));
    return items;
  }
  // The index is set before the notification goes out, because the page's handler is expected to
  // find the new selection in the combo.
  void Choose(int id, int index) {
    Combo(id).SetCurSel(index);
    At(kOptions).SendCommand(id, CBN_SELCHANGE);
  }
  // Caption and text are joined so that one comparison covers both, as in "Error: Min magnitude
  // must not exceed Max magnitude". Comparing the whole list also catches a surplus box.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes()) texts.push_back(b.caption + ": " + b.text);
    return texts;
  }
  // A failed load fails the test but still returns the default settings, so the comparisons that
  // follow may fail as well.
  StarCatalogSettings Stored() const {
    StarCatalogSettings s;
    EXPECT_TRUE(LoadStarCatalogSettings(s));
    return s;
  }
};

// The values differ from the defaults wherever a test has to tell a loaded file from a missing
// one, for example APASS against UCAC4 and region size 31 against 25.
StarCatalogSettings StoredExample() {
  StarCatalogSettings s;
  s.catalogIndex = 1;  // APASS
  s.bandIndex = 4;
  s.filterIndex = 6;
  s.vizierServer = 3;
  s.minMagnitude = 10.5;
  // Three decimals on purpose: the edit shows two, so this must appear as 17.26.
  s.maxMagnitude = 17.256;
  s.regionSize = 31;
  s.autoLoad = true;
  s.useMagnitudeLimits = false;
  s.brightestPerRegion = false;
  s.bandFromImageHeader = true;
  // Contradicts the APASS choice above, which has no online access; the window has to show the box
  // off all the same.
  s.online = true;
  s.apassPath = "/data/apass";
  s.gaiaEdr3Path = "/data/edr3";
  s.noThirdOrderSolutions = true;
  s.keepSolutionWhenModified = false;
  // The switches named "no..." are inverted on the page: 1 here means an unchecked box, and the
  // count below is still shown beside it.
  s.noMinimumStarCount = 1;
  s.minimumStarCount = 12;
  s.noLocalFitAstrometry = 1;
  s.noGlobalFallback = 0;
  s.zeroPointsFromGlobalSolution = true;
  return s;
}

// 582 is the window itself; the other eight are its pages in tab order.
TEST(StarCatalogSettingsUiTest, TextsFitTheirControls) {
  ScopedDataDir data;
  for (int id : {582, 107, 105, 583, 584, 585, 593, 586, 758}) ExpectTemplateTextsFit(id);
}

TEST(StarCatalogSettingsUiTest, PagesSitInTheTabsDisplayAreaAndFollowTheChosenTab) {
  Window w;
  w.Open();
  EXPECT_EQ(w.dlg->GetPlacementVersion(), 0x20001);
  CTabCatalog& tab = w.dlg->Tab();
  const std::vector<std::string> labels = {"Options",  "CMC15",     "APASS", "UCAC4",
                                           "Gaia DR2", "Gaia EDR3", "ATLAS", "Advanced"};
  ASSERT_EQ(tab.GetItemCount(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(tab.GetItemText(i), labels[i]);
    EXPECT_EQ(w.At(i).GetTemplateId(),
              (std::vector<int>{107, 105, 583, 584, 585, 593, 586, 758})[i]);
    // Before any click only the first page may show; the others exist already but stay hidden.
    EXPECT_EQ(w.At(i).IsWindowVisible(), i == 0) << i;
    const Rect page = w.At(i).GetWindowRect();
    const Rect item = tab.GetItemRect(0);
    EXPECT_EQ(page.left, item.left);
    EXPECT_EQ(page.top, item.bottom + 1);
    // The margins follow from the size InitPages() gives a page: its left edge plus a width of
    // client right - left - 4 ends 4 before the client's right edge, and the height likewise ends
    // 2 above the bottom.
    EXPECT_EQ(page.right, tab.GetClientRect().right - 4);
    EXPECT_EQ(page.bottom, tab.GetClientRect().bottom - 2);
  }
  // A click on a tab is a change of the tab bar's current tab.
  auto* bar = tab.GetWidget()->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  // Changing the Qt tab bar rather than calling the control directly also tests that the bar's
  // signal reaches OnSelChange().
  bar->setCurrentIndex(kAdvanced);
  EXPECT_EQ(tab.VisiblePage(), kAdvanced);
  EXPECT_TRUE(w.At(kAdvanced).IsWindowVisible());
  EXPECT_FALSE(w.At(kOptions).IsWindowVisible());
  bar->setCurrentIndex(kApass);
  EXPECT_TRUE(w.At(kApass).IsWindowVisible());
  EXPECT_FALSE(w.At(kAdvanced).IsWindowVisible());
  w.dlg->GetWidget()->grab().save(
      QString::fromStdString(varnu::test::BinDir() + "/screenshots/star_catalog.png"));
}

// Without a note file each page still tells what its catalog is: where it comes from, how many
// stars and how faint.
TEST(StarCatalogSettingsUiTest, EveryCatalogPageDescribesItsCatalog) {
  // The fixture's note folder is empty, so the text on each page is the built-in one.
  Window w;
  w.Open();
  std::vector<std::string> seen;
  for (int page = kCmc15; page <= kAtlas; ++page) {
    const CatalogPageInfo& info = CatalogPages()[page - 1];
    SCOPED_TRACE(info.name);
    const std::string about = w.Text(page, info.noteControl);
    EXPECT_NE(about.find("magnitude"), std::string::npos) << about;
    EXPECT_TRUE(about.find(" million stars") != std::string::npos ||
                about.find(" billion stars") != std::string::npos)
        << about;
    // No text may occur twice, which would mean that a page shows another catalog's description.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), about), 0);
    seen.push_back(about);
  }
  auto* bar = w.dlg->Tab().GetWidget()->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  bar->setCurrentIndex(kGaiaEdr3);
  varnu::test::SaveWindowShot(*w.dlg->GetWidget(), "star_catalog_gaia_edr3_about");
}

TEST(StarCatalogSettingsUiTest, ControlsShowTheStoredFile) {
  const StarCatalogSettings stored = StoredExample();
  Window w(&stored);
  w.Open();
  EXPECT_TRUE(w.Checked(kOptions, 1204));
  EXPECT_FALSE(w.Checked(kOptions, 1336));
  EXPECT_EQ(w.Text(kOptions, 1324), "10.50");
  // 17.256 rounded to two decimals. The limits are switched off in this file, so both edits are
  // disabled yet keep showing their values.
  EXPECT_EQ(w.Text(kOptions, 1325), "17.26");
  EXPECT_FALSE(w.Enabled(kOptions, 1324));
  EXPECT_FALSE(w.Enabled(kOptions, 1325));
  EXPECT_FALSE(w.Checked(kOptions, 1337));
  EXPECT_EQ(w.Text(kOptions, 1180), "31");
  // The region size can be edited only while the box for the brightest stars per region is on, and
  // the stored file has it off.
  EXPECT_FALSE(w.Enabled(kOptions, 1180));
  EXPECT_EQ(w.Text(kOptions, 1705), "x31 pixel region");
  EXPECT_EQ(w.Selected(1156), "APASS");
  EXPECT_EQ(w.Selected(1696), "(g) Sloan g");
  EXPECT_EQ(w.Items(1361).size(), 14u);
  // The band and the filter name the same colour through different indices: the APASS band list
  // has Sloan g at 4, the fixed list of 14 filters has it at 6.
  EXPECT_EQ(w.Selected(1361), "(g) Sloan g");
  EXPECT_EQ(w.Items(1155).size(), 9u);
  // The stored server stays selected although the list is disabled for this catalog.
  EXPECT_EQ(w.Combo(1155).GetCurSel(), 3);
  EXPECT_TRUE(w.Checked(kOptions, 1867));
  EXPECT_TRUE(w.Enabled(kOptions, 1871));
  // APASS has no online access.
  EXPECT_FALSE(w.Checked(kOptions, 1206));
  EXPECT_FALSE(w.Enabled(kOptions, 1206));
  EXPECT_FALSE(w.Enabled(kOptions, 1155));
  EXPECT_FALSE(w.Enabled(kOptions, 1319));
  EXPECT_EQ(w.Text(kApass, 1702), "/data/apass");
  EXPECT_EQ(w.Text(kGaiaEdr3, 1706), "/data/edr3");
  EXPECT_EQ(w.Text(kCmc15, 1701), "");
  // Control ids are unique only within a page: 1867 is checked on the Options page and unchecked
  // here, so a lookup must name its page.
  EXPECT_FALSE(w.Checked(kAdvanced, 1867));
  EXPECT_TRUE(w.Checked(kAdvanced, 1876));
  EXPECT_FALSE(w.Checked(kAdvanced, 1910));
  EXPECT_EQ(w.Text(kAdvanced, 1327), "12");
  EXPECT_FALSE(w.Checked(kAdvanced, 1911));
  EXPECT_TRUE(w.Checked(kAdvanced, 1205));
  // The fall-back box keeps its stored check but is disabled, because it depends on the local
  // solution box 1911, which is off.
  EXPECT_FALSE(w.Enabled(kAdvanced, 1205));
  EXPECT_TRUE(w.Checked(kAdvanced, 1383));
  w.Click(kOptions, 1871);
  EXPECT_EQ(w.translator, 1);
}

// With no settings file the defaults have to fill every page, and the five has to be in the
// window's copy as well as in the edit.
TEST(StarCatalogSettingsUiTest, WithoutAFileTheDefaultsShowAndAMinimumOfNoneShowsFive) {
  Window w;
  w.Open();
  EXPECT_EQ(w.Selected(1156), "UCAC4");
  EXPECT_EQ(w.Selected(1696), "(V) Visual");
  EXPECT_EQ(w.Selected(1361), "(C) Clear/None");
  EXPECT_TRUE(w.Checked(kOptions, 1206));
  EXPECT_TRUE(w.Enabled(kOptions, 1206));
  EXPECT_TRUE(w.Enabled(kOptions, 1155));
  EXPECT_TRUE(w.Checked(kOptions, 1336));
  EXPECT_EQ(w.Text(kOptions, 1324), "9.00");
  EXPECT_EQ(w.Text(kOptions, 1325), "20.00");
  EXPECT_EQ(w.Text(kOptions, 1705), "x25 pixel region");
  EXPECT_FALSE(w.Enabled(kOptions, 1871));
  EXPECT_EQ(w.Text(kAdvanced, 1327), "5");
  // These five boxes start checked, including the ones whose settings are stored as inverted
  // "no..." switches.
  for (int id : {1867, 1876, 1910, 1911, 1205}) EXPECT_TRUE(w.Checked(kAdvanced, id)) << id;
  EXPECT_FALSE(w.Checked(kAdvanced, 1383));
  EXPECT_EQ(w.dlg->Settings().minimumStarCount, 5);
}

// Every catalog offers its own bands, so a band index has a meaning only together with its
// catalog. Index 4 is Sloan r for CMC15 but Sloan g for APASS.
TEST(StarCatalogSettingsUiTest, TheBandListFollowsTheCatalog) {
  struct Case {
    int catalog;
    std::vector<std::string> bands;
    const char* preselected;
  };
  const Case cases[] = {
      {0, {"(B) Blue", "(V) Visual", "(R) Red", "(I) Infrared", "(r) Sloan r"}, "(V) Visual"},
      {1,
       {"(B) Blue", "(V) Visual", "(R) Red", "(I) Infrared", "(g) Sloan g", "(r) Sloan r",
        "(i) Sloan i"},
       "(V) Visual"},
      {2, {"(B) Blue", "(V) Visual", "(g) Sloan g", "(r) Sloan r", "(i) Sloan i"}, "(V) Visual"},
      {3, {"(G) Gaia Broadband"}, "(G) Gaia Broadband"},
      {4, {"(G) Gaia Broadband", "(RP) Gaia RP", "(BP) Gaia BP"}, "(G) Gaia Broadband"},
      {5,
       {"(B) Blue", "(V) Visual", "(R) Red", "(I) Infrared", "(g) Sloan g", "(r) Sloan r",
        "(i) Sloan i", "(z) Sloan z"},
       "(V) Visual"},
  };
  Window w;
  w.Open();
  EXPECT_EQ(w.Items(1156), (std::vector<std::string>{"CMC15", "APASS", "UCAC4", "Gaia DR2",
                                                     "Gaia EDR3", "ATLAS"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.catalog);
    // Moves the band to the first entry beforehand, so that "(V) Visual" can only come from the
    // catalog change and not from an earlier selection.
    w.Choose(1696, 0);
    w.Choose(1156, c.catalog);
    EXPECT_EQ(w.dlg->Settings().catalogIndex, c.catalog);
    EXPECT_EQ(w.Items(1696), c.bands);
    EXPECT_EQ(w.Selected(1696), c.preselected);
  }
  // The loop ended on ATLAS, whose eight bands make 7 the last valid index.
  w.Choose(1696, 7);
  EXPECT_EQ(w.dlg->Settings().bandIndex, 7);
}

TEST(StarCatalogSettingsUiTest, OnlineAccessOnlyForUcac4AndGaiaDr2) {
  Window w;
  w.Open();
  w.Choose(1156, 1);  // APASS
  // The choice of APASS clears the setting itself and does not just grey the box, which is why
  // returning to UCAC4 below finds it off.
  EXPECT_FALSE(w.dlg->Settings().online);
  EXPECT_FALSE(w.Checked(kOptions, 1206));
  EXPECT_FALSE(w.Enabled(kOptions, 1206));
  EXPECT_FALSE(w.Enabled(kOptions, 1155));
  w.Choose(1156, 2);  // back to UCAC4: the box comes back, still off
  EXPECT_FALSE(w.dlg->Settings().online);
  EXPECT_FALSE(w.Checked(kOptions, 1206));
  EXPECT_TRUE(w.Enabled(kOptions, 1206));
  // The server list follows the online box and not the catalog alone: UCAC4 enables the box, but
  // the list waits until the box is checked.
  EXPECT_FALSE(w.Enabled(kOptions, 1155));
  w.Click(kOptions, 1206);
  EXPECT_TRUE(w.dlg->Settings().online);
  EXPECT_TRUE(w.Checked(kOptions, 1206));
  EXPECT_TRUE(w.Enabled(kOptions, 1155));
  EXPECT_TRUE(w.Enabled(kOptions, 1319));
  w.Choose(1156, 3);  // Gaia DR2 keeps it
  EXPECT_TRUE(w.dlg->Settings().online);
  EXPECT_TRUE(w.Enabled(kOptions, 1155));
}

// Each row runs in a fresh window without a settings file, so a file on disk afterwards can only
// come from this OK.
TEST(StarCatalogSettingsUiTest, OkRefusesWhatCannotWorkAndStaysOpen) {
  struct Case {
    int catalog;
    bool online;  // clicked off when the catalog keeps it on
    bool limits;
    const char *min, *max;
    int pathPage;
    const char* path;
    const char* box;  // null: accepted
  };
  // The first rows bound the magnitude check: 15 to 12 is refused, but passes with the limits off,
  // and 12 to 12 passes. The rows with 9 and 20 need a comparison as numbers, since as text "9"
  // sorts after "20". Among the offline paths the single character "x" is refused like an empty
  // one, while "/u" is accepted.
  const Case cases[] = {
      {2, true, true, "15", "12", kUcac4, "", "Min magnitude must not exceed Max magnitude"},
      {2, true, false, "15", "12", kUcac4, "", nullptr},
      {2, true, true, "12", "12", kUcac4, "", nullptr},
      {3, true, true, "9", "20", kGaiaDr2, "", nullptr},
      {2, false, true, "9", "20", kUcac4, "x",
       "Please specify the path to the offline UCAC4 catalog (go to the UCAC4 tab)"},
      {2, false, true, "9", "20", kUcac4, "/u", nullptr},
      {0, false, true, "9", "20", kCmc15, "",
       "Please specify the path to the offline CMC15 catalog (go to the CMC15 tab)"},
      {1, false, true, "9", "20", kApass, "",
       "Please specify the path to the offline APASS catalog (go to the APASS tab)"},
      {3, false, true, "9", "20", kGaiaDr2, "",
       "Please specify the path to the offline Gaia DR2 catalog (go to the Gaia DR2 tab)"},
      {4, false, true, "9", "20", kGaiaEdr3, "",
       "Please specify the path to the offline Gaia EDR3 catalog (go to the Gaia EDR3 tab)"},
      {5, false, true, "9", "20", kAtlas, "",
       "Please specify the path to the offline ATLAS catalog (go to the ATLAS tab)"},
      {5, false, true, "9", "20", kAtlas, "/atlas", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.catalog) + " " + c.min + " " + c.max + " " + c.path);
    Window w;
    w.Open();
    w.Choose(1156, c.catalog);
    // UCAC4 and Gaia DR2 start online and need a click to go offline. The other catalogs have
    // switched it off already and disabled the box, so there is nothing to click.
    if (w.dlg->Settings().online != c.online) w.Click(kOptions, 1206);
    // The limits are on by default, so one click turns them off.
    if (!c.limits) w.Click(kOptions, 1336);
    w.SetText(kOptions, 1324, c.min);
    w.SetText(kOptions, 1325, c.max);
    w.SetText(c.pathPage, CatalogPages()[c.pathPage - 1].pathEdit, c.path);
    w.dlg->SendCommand(1002);
    if (c.box) {
      // Exactly one box may appear, the window must still be open and nothing may have been
      // written.
      EXPECT_EQ(w.BoxTexts(), std::vector<std::string>{std::string("Error: ") + c.box});
      EXPECT_TRUE(w.dlg->IsWindow());
      EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
      continue;
    }
    EXPECT_TRUE(w.BoxTexts().empty());
    EXPECT_FALSE(w.dlg->IsWindow());
    const StarCatalogSettings s = w.Stored();
    EXPECT_EQ(s.catalogIndex, c.catalog);
    EXPECT_EQ(s.online, c.online);
    EXPECT_EQ(s.useMagnitudeLimits, c.limits);
    // The page info holds a pointer to a settings member, so this reads the path field that
    // belongs to the page under test.
    EXPECT_EQ(s.*CatalogPages()[c.pathPage - 1].path, c.path);
  }
}

TEST(StarCatalogSettingsUiTest, OkWritesEveryPageIntoTheSettingsFile) {
  const StarCatalogSettings stored = StoredExample();
  Window w(&stored);
  // Only ATLAS gets a note file. The checks after Open() show that it replaces the built-in text
  // there, while UCAC4 keeps its own.
  std::ofstream(w.notes.path() / "tab_catalog_atlas.txt") << "ATLAS note\nsecond line";
  w.Open();
  EXPECT_EQ(w.Text(kAtlas, 1697), "ATLAS note\nsecond line");
  EXPECT_EQ(w.Text(kUcac4, 1699), CatalogPages()[kUcac4 - 1].about);
  // The catalog has to be chosen before the band: the change rebuilds the band list and preselects
  // a band, and index 7 does not exist in the APASS list that was showing.
  w.Choose(1156, 5);        // ATLAS
  w.Choose(1696, 7);        // (z) Sloan z
  w.Choose(1361, 13);       // (U) Ultraviolet
  w.Click(kOptions, 1336);  // limits on
  w.Click(kOptions, 1204);  // automatic load off
  w.SetText(kOptions, 1324, "11.25");
  w.SetText(kOptions, 1325, "18");
  w.Click(kOptions, 1337);  // brightest per region on
  w.SetText(kOptions, 1180, "40");
  // The label is updated while the edit changes, well before OK.
  EXPECT_EQ(w.Text(kOptions, 1705), "x40 pixel region");
  w.SetText(kAtlas, 1704, "/data/atlas");
  w.Click(kAdvanced, 1910);  // "Require at least" on
  w.SetText(kAdvanced, 1327, "8");
  w.Click(kAdvanced, 1911);  // local solution on: the fall-back box follows
  EXPECT_TRUE(w.Enabled(kAdvanced, 1205));
  // Possible only now that the local solution is on. The box was checked, so this click turns the
  // fall-back off and noGlobalFallback becomes 1.
  w.Click(kAdvanced, 1205);
  w.Click(kAdvanced, 1867);
  w.Click(kAdvanced, 1876);
  w.Click(kAdvanced, 1383);
  w.dlg->SendCommand(1002);
  EXPECT_TRUE(w.BoxTexts().empty());
  EXPECT_FALSE(w.dlg->IsWindow());
  EXPECT_EQ(w.refreshed, 1);
  const auto bytes = ReadFileBytes(SettingsFile());
  // The file is a four-byte head followed by a settings record of fixed size, so its length does
  // not depend on how long the paths are.
  ASSERT_EQ(bytes.size(), 4 + kStarCatalogSettingsBytes);
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 4),
            (std::vector<unsigned char>{0x02, 0x00, 0x02, 0x00}));

  // Starting from the stored settings makes fields that no step touched, such as the APASS and
  // Gaia EDR3 paths, part of the check: OK must carry them over unchanged.
  StarCatalogSettings expected = stored;
  expected.valid = true;
  expected.catalogIndex = 5;
  expected.bandIndex = 7;
  expected.filterIndex = 13;
  expected.online = false;
  // The server's name is saved beside its index 3, even though the server list was disabled the
  // whole time.
  expected.vizierServerText = GetVizierServerName(3);
  expected.useMagnitudeLimits = true;
  expected.autoLoad = false;
  expected.minMagnitude = 11.25;
  expected.maxMagnitude = 18.0;
  expected.brightestPerRegion = true;
  expected.regionSize = 40;
  expected.atlasPath = "/data/atlas";
  // "Require at least" was clicked on, so the inverted switch goes from 1 to 0.
  expected.noMinimumStarCount = 0;
  expected.minimumStarCount = 8;
  expected.noLocalFitAstrometry = 0;
  expected.noGlobalFallback = 1;
  expected.noThirdOrderSolutions = false;
  expected.keepSolutionWhenModified = true;
  expected.zeroPointsFromGlobalSolution = false;
  EXPECT_EQ(w.Stored(), expected);
}

// One star is enough for the main catalog to count as loaded. The info box then proves that a
// reload began, and its absence for an empty catalog proves that only the settings were handed
// over.
TEST(StarCatalogSettingsUiTest, OkHandsTheSettingsToTheMainCatalogAndReloadsOneThatHoldsStars) {
  for (bool holdsStars : {false, true}) {
    SCOPED_TRACE(holdsStars);
    Window w;
    if (holdsStars) w.main.starCatalog.AddStar("", "", 10.0, 20.0, 12.0, {}, kCatalogUcac4, 1);
    w.Open();
    w.Choose(1156, 4);
    // Gaia EDR3 is offline only, so without a path OK would be refused and nothing would reach the
    // main catalog.
    w.SetText(kGaiaEdr3, 1706, "/data/edr3");
    w.dlg->SendCommand(1002);
    EXPECT_EQ(w.main.starCatalog.settings, w.Stored());
    EXPECT_EQ(w.main.starCatalog.settings.gaiaEdr3Path, "/data/edr3");
    // The reload's first check: the main dialog has no processed images here.
    EXPECT_EQ(w.BoxTexts(), holdsStars
                                ? std::vector<std::string>{"Info: No images have been processed"}
                                : std::vector<std::string>{});
  }
}

TEST(StarCatalogSettingsUiTest, UncheckingTheMinimumStoresTheSwitchOff) {
  Window w;
  w.Open();
  w.Click(kAdvanced, 1910);
  EXPECT_FALSE(w.Checked(kAdvanced, 1910));
  w.dlg->SendCommand(1002);
  const StarCatalogSettings s = w.Stored();
  // Any nonzero value means off, so the test does not insist on 1. The count of 5 is saved along
  // with the disabled switch.
  EXPECT_NE(s.noMinimumStarCount, 0);
  EXPECT_EQ(s.minimumStarCount, 5);
}

TEST(StarCatalogSettingsUiTest, CancelWritesNothing) {
  for (bool withFile : {false, true}) {
    SCOPED_TRACE(withFile);
    const StarCatalogSettings stored = StoredExample();
    Window w(withFile ? &stored : nullptr);
    // Read before Open(), so a write while the window opens would be noticed as well as one on
    // Cancel.
    const auto before = withFile ? ReadFileBytes(SettingsFile()) : std::vector<unsigned char>{};
    w.Open();
    w.Choose(1156, 4);
    w.SetText(kGaiaEdr3, 1706, "/elsewhere");
    w.Click(kAdvanced, 1383);
    w.dlg->SendCommand(1041);
    EXPECT_FALSE(w.dlg->IsWindow());
    EXPECT_EQ(w.refreshed, 0);
    // Cancel must neither create a file where there was none nor remove the existing one.
    EXPECT_EQ(std::filesystem::exists(SettingsFile()), withFile);
    if (withFile) {
      EXPECT_EQ(ReadFileBytes(SettingsFile()), before);
    }
  }
}

TEST(StarCatalogSettingsUiTest, BrowsePutsTheChosenFolderIntoThePagesPath) {
  Window w;
  w.Open();
  std::optional<std::string> answer = "/chosen/ucac4";
  std::vector<ChooserRequest> asked;
  // The handler refers to this test's local variables, so the previous one is put back before the
  // assertion below, which could leave the test early.
  const ChooserHandler previous = SetChooserHandler([&](const ChooserRequest& r) {
    asked.push_back(r);
    return answer;
  });
  w.Click(kUcac4, 1133);
  EXPECT_EQ(w.Text(kUcac4, 1703), "/chosen/ucac4");
  // An empty answer stands for a cancelled chooser, which must keep the path chosen before.
  answer.reset();
  w.Click(kUcac4, 1133);
  EXPECT_EQ(w.Text(kUcac4, 1703), "/chosen/ucac4");
  SetChooserHandler(previous);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].kind, ChooserRequest::Kind::Folder);
  EXPECT_EQ(w.Text(kCmc15, 1701), "");
}

}  // namespace
