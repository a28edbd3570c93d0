// The plug-in manager as a user drives it: a local plug-in installed from its manifest,
// refused twice, removed again without touching its folder.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "platform/ui/choosers.h"
#include "plugins/local_plugin_map.h"
#include "plugins/plugin_row_order.h"
#include "plugins/ui/plugin_manager_dlg.h"
#include "shell/ui/test_program.h"
#include "tests/template_checks.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

const char* kManifest =
    "<plugin_version>2.0</plugin_version><min_varnu_version>0</min_varnu_version>"
    "<plugin_name>Mine</plugin_name><plugin_id>9</plugin_id><plugin_author>Me</plugin_author>"
    "<plugin_url>u</plugin_url><plugin_desc>d</plugin_desc><enabled>1</enabled>";

TEST(PluginManagerUiTest, LocalPluginInstallAndRemovalKeepItsFolder) {
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  varnu::test::TempDir elsewhere;
  const fs::path folder = elsewhere.path() / "mine";
  fs::create_directories(folder);
  // Both files have the same content, so only the name decides which one is refused. The capitals
  // check that the name is compared without regard to case.
  std::ofstream(folder / "MANIFEST.TXT") << kManifest;
  std::ofstream(folder / "plugin.txt") << kManifest;
  std::string answer;
  // The handler reads answer by reference: each assignment below decides what the next chooser
  // returns.
  auto previous = platform::ui::SetChooserHandler(
      [&](const platform::ui::ChooserRequest&) -> std::optional<std::string> { return answer; });

  Program p;
  p.window.SendCommand(34059);
  CPluginManagerDlg* manager = p.window.PluginManager();
  ASSERT_NE(manager, nullptr);
  answer = (folder / "plugin.txt").string();
  manager->SendCommand(CPluginManagerDlg::kInstallLocal);
  // The wrong name is refused with one box, before the map is read or written.
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Please select the plugin's manifest.txt file.");
  answer = (folder / "MANIFEST.TXT").string();
  manager->SendCommand(CPluginManagerDlg::kInstallLocal);
  ASSERT_EQ(manager->List().GetItemCount(), 1);
  EXPECT_EQ(manager->List().GetItemText(0, 1), "Mine");
  // The answer is unchanged, so this second install finds its path already in the map.
  manager->SendCommand(CPluginManagerDlg::kInstallLocal);
  EXPECT_EQ(boxes.boxes().back().text, "Plugin is already installed.");

  // No: nothing goes, the restart notice shows.
  manager->List().SelectRow(0);
  boxes.AnswerWith(platform::IDNO);
  manager->SendCommand(CPluginManagerDlg::kUninstall);
  EXPECT_EQ(manager->List().GetItemCount(), 1);
  EXPECT_NE(manager->PaneText().find("Program restart required."), std::string::npos);
  // Yes: the map entry goes, the folder outside plugins/ stays, and the question named it.
  manager->List().SelectRow(0);
  boxes.AnswerWith(platform::IDYES);
  // The row had to be selected again, since the refresh after the first answer emptied and
  // refilled the list.
  manager->SendCommand(CPluginManagerDlg::kUninstall);
  EXPECT_EQ(manager->List().GetItemCount(), 0);
  EXPECT_TRUE(fs::exists(folder / "MANIFEST.TXT"));
  EXPECT_NE(boxes.boxes().back().text.find(folder.string()), std::string::npos);
  // Read afresh from disk, which shows that the removal was saved and not just taken off the list.
  LocalPluginMap map;
  map.Read();
  EXPECT_TRUE(map.Entries().empty());
  // Without a selection.
  manager->SendCommand(CPluginManagerDlg::kEnable);
  // The list is empty by now, so Selected finds no row and OnEnable returns without writing a
  // manifest.
  EXPECT_EQ(boxes.boxes().back().text, "Please select an entry from the list.");
  // The handler refers to the local answer, so the former one is put back before that goes out of
  // scope.
  platform::ui::SetChooserHandler(std::move(previous));
}

TEST(PluginManagerUiTest, TemplateTextsFit) {
  for (int id : {867, 871, 863}) varnu::test::ExpectTemplateTextsFit(id);
}

TEST(PluginManagerUiTest, OnlyFoldersRightBelowPluginsAreOwned) {
  varnu::test::ScopedDataDir data;
  // Only a and a/b exist. The folder x does not, which the check must cope with, as
  // weakly_canonical accepts paths whose end is missing.
  fs::create_directories(data.path() / "plugins" / "a" / "b");
  EXPECT_TRUE(PluginFolderIsOwned((data.path() / "plugins" / "a" / "manifest.txt").string()));
  EXPECT_FALSE(PluginFolderIsOwned((data.path() / "plugins" / "manifest.txt").string()));
  EXPECT_FALSE(
      PluginFolderIsOwned((data.path() / "plugins" / "a" / "b" / "manifest.txt").string()));
  EXPECT_FALSE(
      PluginFolderIsOwned((data.path() / "plugins" / ".." / "x" / "manifest.txt").string()));
  EXPECT_FALSE(PluginFolderIsOwned("/tmp/elsewhere/manifest.txt"));
}

// Only name, version and state differ between the plug-ins made here; the id and the other fields
// are the same for all.
std::string Manifest(const std::string& name, const std::string& version, bool enabled) {
  return "<plugin_version>" + version +
         "</plugin_version><min_varnu_version>0</min_varnu_version><plugin_name>" + name +
         "</plugin_name><plugin_id>9</plugin_id><plugin_author>Me</plugin_author>"
         "<plugin_url>u</plugin_url><plugin_desc>d</plugin_desc><enabled>" +
         (enabled ? "1" : "0") + "</enabled>";
}

std::vector<std::string> Column(CPluginListCtrl& list, int column) {
  std::vector<std::string> texts;
  for (int row = 0; row < list.GetItemCount(); ++row)
    texts.push_back(list.GetItemText(row, column));
  return texts;
}

// Clicks the real Qt header, so the test goes the way a user's click does. The point is in
// viewport coordinates, 5 pixels inside the column's left edge and half way down. The function
// returns void because ASSERT_NE needs that, and a failure there leaves only this helper.
void ClickHeader(CPluginListCtrl& list, int column) {
  auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
  ASSERT_NE(tree, nullptr);
  QHeaderView* header = tree->header();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

// A click on a column header sorts the rows by that column (texts in byte order), a second click
// on it reverses the order, and "Num" gives back the order in which the rows were filled.
TEST(PluginManagerUiTest, HeaderClicksSortTheRows) {
  varnu::test::ScopedDataDir data;
  const std::pair<const char*, std::string> plugins[] = {{"a", Manifest("Beta", "2.0", true)},
                                                         {"b", Manifest("alpha", "10.1", false)},
                                                         {"c", Manifest("Gamma", "1.5", true)}};
  for (const auto& [folder, manifest] : plugins) {
    fs::create_directories(data.path() / "plugins" / folder);
    std::ofstream(data.path() / "plugins" / folder / "manifest.txt") << manifest;
  }
  Program p;
  p.window.SendCommand(34059);
  CPluginManagerDlg* manager = p.window.PluginManager();
  ASSERT_NE(manager, nullptr);
  CPluginListCtrl& list = manager->List();
  ASSERT_EQ(list.GetItemCount(), 3);
  // The fill order is recorded instead of being taken as a, b, c, because it comes from the folder
  // scan.
  const std::vector<std::string> filled = Column(list, 1);
  list.SelectRow(1);
  const std::string selected = list.GetItemText(1, 1);

  ClickHeader(list, 1);
  // Capitals come before small letters in byte order: 'B' is 66, 'G' is 71 and 'a' is 97.
  EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"Beta", "Gamma", "alpha"}));
  ClickHeader(list, 1);
  EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"alpha", "Gamma", "Beta"}));
  ClickHeader(list, 2);
  // Compared as texts, not numbers: "1.5" comes before "10.1" because '.' (46) is below '0' (48),
  // and "10.1" before "2.0" because '1' is below '2'.
  EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"1.5", "10.1", "2.0"}));
  ClickHeader(list, 3);
  // "No" sorts before "Yes" and just one plug-in is disabled. The order of the two equal "Yes"
  // rows is left unchecked.
  EXPECT_EQ(Column(list, 3).front(), "No");
  // The selection stays on its plug-in.
  ASSERT_GE(list.SelectedRow(), 0);
  EXPECT_EQ(list.GetItemText(list.SelectedRow(), 1), selected);
  ClickHeader(list, 0);
  EXPECT_EQ(Column(list, 1), filled);
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"1", "2", "3"}));
}

// Each pair is picked so that the kind of comparison shows. Row 2 comes before row 10 only as
// numbers, as texts "10" would be first. The others hold only as texts in byte order: "Zed" before
// "apple", "10.0" before "9.0", and "---" before "1.1" because '-' (45) is below '1' (49).
TEST(PluginRowOrderTest, CatalogueColumnsCompareAsTexts) {
  OnlinePluginEntry a, b;
  a.row = 2;
  b.row = 10;
  a.name = "Zed";
  b.name = "apple";
  a.version = "10.0";
  b.version = "9.0";
  a.installed = "---";
  b.installed = "1.1";
  EXPECT_LT(CompareOnlineRows(a, b, 0), 0);
  EXPECT_LT(CompareOnlineRows(a, b, 1), 0);
  EXPECT_LT(CompareOnlineRows(a, b, 2), 0);
  EXPECT_LT(CompareOnlineRows(a, b, 3), 0);
  EXPECT_EQ(CompareOnlineRows(a, a, 3), 0);
  EXPECT_GT(CompareOnlineRows(b, a, 3), 0);
}

}  // namespace
