#include "orbits/ui/find_orb_config_dlg.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/ui/choosers.h"
#include "tests/find_orb_standin.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Entry i belongs to mode 100 + i: online 100, local 101, legacy 102.
constexpr int kRadios[] = {1646, 1647, 1648};

// The dialog is declared last, so it is built after the scratch folder and the box recorder and
// destroyed before them.
struct Window {
  explicit Window(const std::optional<FindOrbConfig>& stored = std::nullopt) {
    // This made-up site comes back in the link to the modified build and in the log's download
    // hint. The temporary stream closes at the end of the statement, so the file is complete
    // before the dialog opens.
    std::ofstream(data.path() / "service_hosts.txt") << "web_site=https://maker.test\n";
    if (stored) SaveFindOrbConfig(*stored);
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(platform::ui::SW_SHOW);
  }
  // The log's lines without their time stamps.
  Lines Log() const {
    std::istringstream in(dlg.GetDlgItemText(1376));
    Lines lines;
    for (std::string line; std::getline(in, line);) {
      // getline splits at the line feed only and would leave a carriage return at the end.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // The stamp takes up the first 23 characters; a line no longer than that is kept whole.
      lines.push_back(line.size() > 23 ? line.substr(23) : line);
    }
    return lines;
  }
  // Raw bytes, so a test can see that the file was left exactly as it was.
  std::vector<unsigned char> StoredBytes() const {
    return varnu::test::ReadFileBytes(data.path() / "path_findorb.dat");
  }

  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir folder;
  CPathFindOrbDlg dlg{nullptr};
};

TEST(FindOrbConfigUiTest, TextsFitTheirControls) {
  varnu::test::ScopedDataDir data;
  varnu::test::ExpectTemplateTextsFit(275);
}

// Which radio is checked and which path controls are enabled.
void ExpectModeControls(CPathFindOrbDlg& dlg, int mode) {
  // Each button is compared, so a second one checked by mistake fails too. In mode 100 neither
  // pair of path controls may be enabled.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(dlg.IsDlgButtonChecked(kRadios[i]) != 0, mode == 100 + i) << kRadios[i];
  for (int id : {1136, 1137}) EXPECT_EQ(dlg.GetDlgItem(id)->IsWindowEnabled(), mode == 102) << id;
  for (int id : {1138, 1139}) EXPECT_EQ(dlg.GetDlgItem(id)->IsWindowEnabled(), mode == 101) << id;
}

TEST(FindOrbConfigUiTest, OpeningShowsTheStoredRecord) {
  const struct {
    const char* name;
    std::optional<FindOrbConfig> stored;
    FindOrbConfig shown;
  } cases[] = {
      {"no file", std::nullopt, {}},
      {"local",
       FindOrbConfig{"/opt/fo/fo_modified", "/opt/old/find_o64", 101},
       {"/opt/fo/fo_modified", "/opt/old/find_o64", 101}},
      {"legacy", FindOrbConfig{"", "/opt/old/find_o64", 102}, {"", "/opt/old/find_o64", 102}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Window w(c.stored);
    EXPECT_EQ(w.dlg.GetDlgItemText(1138), c.shown.localPath);
    EXPECT_EQ(w.dlg.GetDlgItemText(1136), c.shown.legacyPath);
    EXPECT_EQ(w.dlg.Config().mode, c.shown.mode);
    ExpectModeControls(w.dlg, c.shown.mode);
    // A single line: opening the window must not start a test.
    EXPECT_EQ(w.Log(), Lines{"Ready."});
    EXPECT_EQ(w.dlg.GetDlgItemText(1771), "https://maker.test/find_orb_modified");
    EXPECT_FALSE(w.dlg.GetDlgItemText(1770).empty());
    EXPECT_TRUE(w.boxes.boxes().empty());
  }
}

TEST(FindOrbConfigUiTest, RadiosSetTheMode) {
  Window w;
  // Legacy comes twice, so online is left again as well as entered.
  for (int mode : {102, 101, 100, 102}) {
    w.dlg.SendCommand(kRadios[mode - 100]);
    EXPECT_EQ(w.dlg.Config().mode, mode);
    ExpectModeControls(w.dlg, mode);
  }
}

TEST(FindOrbConfigUiTest, BrowseFillsTheEditBesideIt) {
  Window w;
  // An empty answer acts as a cancelled chooser, after which the edit must keep its text.
  std::optional<std::string> answer;
  platform::ui::ChooserRequest seen;
  // The handler refers to locals of this test, so the previous one has to be put back before they
  // go.
  const auto previous = platform::ui::SetChooserHandler([&](const platform::ui::ChooserRequest& r) {
    seen = r;
    return answer;
  });
  // The third id is the other path's edit, which a browse must not touch.
  const struct { int button, edit, other; } cases[] = {{1139, 1138, 1136}, {1137, 1136, 1138}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    w.dlg.SetDlgItemText(c.edit, "before");
    w.dlg.SetDlgItemText(c.other, "untouched");
    answer = std::nullopt;
    w.dlg.SendCommand(c.button);
    EXPECT_EQ(seen.kind, platform::ui::ChooserRequest::Kind::OpenFile);
    EXPECT_EQ(w.dlg.GetDlgItemText(c.edit), "before");
    answer = "/opt/chosen/fo_modified";
    w.dlg.SendCommand(c.button);
    EXPECT_EQ(w.dlg.GetDlgItemText(c.edit), "/opt/chosen/fo_modified");
    EXPECT_EQ(w.dlg.GetDlgItemText(c.other), "untouched");
  }
  platform::ui::SetChooserHandler(previous);
}

TEST(FindOrbConfigUiTest, OkSavesTheEditsAndCancelDoesNot) {
  const FindOrbConfig stored{"/opt/a/fo_modified", "", 100};
  {
    // The inner block removes this window and its data folder before the second one sets up its
    // own.
    Window w(stored);
    w.dlg.SendCommand(1648);
    w.dlg.SetDlgItemText(1136, "/opt/b/find_o64_modified");
    // The standard id of Cancel. The click on the legacy button is dropped with the typed path,
    // although it had already changed the dialog's mode.
    w.dlg.SendCommand(2);
    FindOrbConfig loaded;
    EXPECT_TRUE(LoadFindOrbConfig(loaded, nullptr, false));
    EXPECT_EQ(loaded, stored);
  }
  Window w(stored);
  w.dlg.SendCommand(1648);
  w.dlg.SetDlgItemText(1136, "/opt/b/find_o64_modified");
  w.dlg.SetDlgItemText(1138, "/opt/c/fo_modified");
  w.dlg.SendCommand(1002);
  EXPECT_FALSE(w.dlg.IsWindowVisible());
  FindOrbConfig loaded;
  EXPECT_TRUE(LoadFindOrbConfig(loaded, nullptr, false));
  // All three fields are saved, also the local path, whose edit is disabled in legacy mode.
  EXPECT_EQ(loaded, (FindOrbConfig{"/opt/c/fo_modified", "/opt/b/find_o64_modified", 102}));
}

TEST(FindOrbConfigUiTest, OkRewritesAnOlderFileInTheCurrentLayout) {
  varnu::test::ScopedDataDir data;
  // The older record is 12288 bytes, three blocks of 4096, and only the path in the third is
  // filled. The window must then open in legacy mode.
  std::vector<unsigned char> old(4 + 12288, 0);
  varnu::test::Put<std::int32_t>(old, 0, 0x20001);
  varnu::test::PutText(old, 4 + 8192, "/opt/old/find_o64_modified");
  varnu::test::WriteFileBytes(data.path() / "path_findorb.dat", old);
  CPathFindOrbDlg dlg(nullptr);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.IsDlgButtonChecked(1648), 1);
  EXPECT_EQ(dlg.GetDlgItemText(1136), "/opt/old/find_o64_modified");
  dlg.SendCommand(1002);
  const auto bytes = varnu::test::ReadFileBytes(data.path() / "path_findorb.dat");
  // The current record is two paths of 4096 bytes and a 4-byte mode: 8192 + 4 = 8196, after the
  // 4-byte version.
  ASSERT_EQ(bytes.size(), 4u + 8196u);
  std::vector<unsigned char> expected(4 + 8196, 0);
  // The legacy path moves from offset 8192 to 4096, and the mode follows the paths. The remaining
  // bytes must be zero, since the whole file is compared.
  varnu::test::Put<std::int32_t>(expected, 0, 0x20002);
  varnu::test::PutText(expected, 4 + 4096, "/opt/old/find_o64_modified");
  varnu::test::Put<std::int32_t>(expected, 4 + 8192, 102);
  EXPECT_EQ(bytes, expected);
}

TEST(FindOrbConfigUiTest, DiagnosticTestResults) {
  const struct {
    const char* name;
    int radio;
    int identifier;    // 0: no executable installed
    const char* path;  // relative to the test folder; null: four characters
    // What the test adds after the "Ready." of the opening. The two cases that fail on the path
    // end without "End of test.".
    Lines lines;
  } cases[] = {
      {"online", 1646, 0, "fo", {"Online mode [OK]"}},
      {"current local build",
       1647,
       131075,
       "fo_modified",
       {"Beginning test...", "[INFO] Returned identifier=[131075], num tries=[0]",
        "[ OK ] Version [5] is a supported version.", "End of test.", "Ready."}},
      {"old legacy build",
       1648,
       131073,
       "find_o64",
       {"Beginning test...", "[INFO] Returned identifier=[131073], num tries=[0]",
        "[FAIL] Version [3] is less than minimum required version [5]",
        "[INFO] Download latest Find_Orb (modified) from https://maker.test/find_orb_modified",
        "End of test.", "Ready."}},
      {"missing",
       1647,
       0,
       "fo_modified",
       {"Beginning test...", "[FAIL] The specified path does not exist."}},
      {"not specified",
       1648,
       0,
       nullptr,
       {"Beginning test...",
        "[FAIL] Please specify full path to the modified Find_Orb executable."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The stored mode and paths differ from those being tried, so a test that used the file
    // instead of the controls would log something else.
    Window w(FindOrbConfig{"/stored/local", "/stored/legacy", 100});
    const auto before = w.StoredBytes();
    // A path as short as these four characters is reported as not specified, unlike a longer one
    // that does not exist.
    std::string path = c.path ? (w.folder.path() / c.path).string() : "/abc";
    if (c.identifier) varnu::test::InstallFindOrbStandin(w.folder.path(), c.path, c.identifier);
    w.dlg.SendCommand(c.radio);
    // The online case fills the local edit too, and its path must not matter.
    w.dlg.SetDlgItemText(c.radio == 1648 ? 1136 : 1138, path);
    w.dlg.SendCommand(1765);
    Lines expected = c.lines;
    expected.insert(expected.begin(), "Ready.");
    EXPECT_EQ(w.Log(), expected);
    // Running the test must not save the settings it tried.
    EXPECT_EQ(w.StoredBytes(), before);
    EXPECT_TRUE(w.boxes.boxes().empty());
  }
}

TEST(FindOrbConfigUiTest, ClearEmptiesTheLog) {
  Window w;
  w.dlg.SendCommand(1765);
  // "Ready." and "Online mode [OK]", since a window with no stored record starts online. Without
  // this check an empty log below would prove nothing.
  ASSERT_EQ(w.Log().size(), 2u);
  w.dlg.SendCommand(1766);
  EXPECT_EQ(w.dlg.GetDlgItemText(1376), "");
}

}  // namespace
