// The plug-in manager as a user drives it: a local plug-in installed from its manifest,
// refused twice, removed again without touching its folder.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>

#include "platform/ui/choosers.h"
#include "plugins/local_plugin_map.h"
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
  std::ofstream(folder / "MANIFEST.TXT") << kManifest;
  std::ofstream(folder / "plugin.txt") << kManifest;
  std::string answer;
  auto previous = platform::ui::SetChooserHandler(
      [&](const platform::ui::ChooserRequest&) -> std::optional<std::string> { return answer; });

  Program p;
  p.window.SendCommand(34059);
  CPluginManagerDlg* manager = p.window.PluginManager();
  ASSERT_NE(manager, nullptr);
  answer = (folder / "plugin.txt").string();
  manager->SendCommand(CPluginManagerDlg::kInstallLocal);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Please select the plugin's manifest.txt file.");
  answer = (folder / "MANIFEST.TXT").string();
  manager->SendCommand(CPluginManagerDlg::kInstallLocal);
  ASSERT_EQ(manager->List().GetItemCount(), 1);
  EXPECT_EQ(manager->List().GetItemText(0, 1), "Mine");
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
  manager->SendCommand(CPluginManagerDlg::kUninstall);
  EXPECT_EQ(manager->List().GetItemCount(), 0);
  EXPECT_TRUE(fs::exists(folder / "MANIFEST.TXT"));
  EXPECT_NE(boxes.boxes().back().text.find(folder.string()), std::string::npos);
  LocalPluginMap map;
  map.Read();
  EXPECT_TRUE(map.Entries().empty());
  // Without a selection.
  manager->SendCommand(CPluginManagerDlg::kEnable);
  EXPECT_EQ(boxes.boxes().back().text, "Please select an entry from the list.");
  platform::ui::SetChooserHandler(std::move(previous));
}

TEST(PluginManagerUiTest, TemplateTextsFit) {
  for (int id : {867, 871, 863}) varnu::test::ExpectTemplateTextsFit(id);
}

TEST(PluginManagerUiTest, OnlyFoldersRightBelowPluginsAreOwned) {
  varnu::test::ScopedDataDir data;
  fs::create_directories(data.path() / "plugins" / "a" / "b");
  EXPECT_TRUE(PluginFolderIsOwned((data.path() / "plugins" / "a" / "manifest.txt").string()));
  EXPECT_FALSE(PluginFolderIsOwned((data.path() / "plugins" / "manifest.txt").string()));
  EXPECT_FALSE(
      PluginFolderIsOwned((data.path() / "plugins" / "a" / "b" / "manifest.txt").string()));
  EXPECT_FALSE(
      PluginFolderIsOwned((data.path() / "plugins" / ".." / "x" / "manifest.txt").string()));
  EXPECT_FALSE(PluginFolderIsOwned("/tmp/elsewhere/manifest.txt"));
}

}  // namespace
