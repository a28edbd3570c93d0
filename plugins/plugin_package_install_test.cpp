/*
 * Runs InstallPluginPackage on real zip files in temporary folders and compares the whole plugins
 * folder before and after. The fixture builds a small set of installed and local plug-ins, Install
 * wraps the entries in an archive named after the folder, and Snapshot turns the tree into a map
 * that can be compared in one step. Refusals must leave that map unchanged, while successes may
 * differ only in the package's own folder.
 */
#include "plugins/plugin_package_install.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "plugins/test_package_zip.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

std::string ReadAll(const fs::path& path) {
  const auto bytes = varnu::test::ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

// Every path below the folder with a file's content.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  // The sorted map makes the comparison independent of the order in which the directory is walked.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string rel = e.path().lexically_relative(folder).string();
    // Folders get an entry of their own, so an empty folder left behind or lost also shows up as a
    // difference.
    files[rel] = e.is_regular_file() ? ReadAll(e.path()) : "(folder)";
  }
  return files;
}

// A data folder's plugins/ with an installed "demo" (id 5), another plug-in "other" (id 7) with
// its key/value store, the catalogue, and a local "Send to COBS" (id 1001) listed in the map.
class PackageInstallTest : public ::testing::Test {
 protected:
  void SetUp() override { MakePlugins(); }

  void MakePlugins() {
    // Starting from nothing lets the refusal test call this again for each case, so damage done by
    // one case cannot carry over into the next.
    fs::remove_all(plugins);
    fs::create_directories(plugins / "demo" / "page");
    std::ofstream(plugins / "demo" / "manifest.txt") << Manifest("Demo", 5);
    std::ofstream(plugins / "demo" / "page" / "old.txt") << "version one";
    fs::create_directories(plugins / "other" / "c" / "scripts");
    std::ofstream(plugins / "other" / "manifest.txt") << Manifest("Other", 7);
    std::ofstream(plugins / "other" / "c" / "scripts" / "main.lua") << "print('other')";
    std::ofstream(plugins / "kvp_Other7.txt") << "key=value";
    std::ofstream(plugins / "plugin_list_online.txt") << "<version>131071</version>";
    // The local plug-in lives in a second temporary folder, outside plugins, so it can be found
    // through the map file but not by walking the plugins folder.
    fs::create_directories(local.path() / "cobs");
    std::ofstream(local.path() / "cobs" / "manifest.txt") << Manifest("Send to COBS", 1001);
    std::ofstream(plugins / "map_local_plugins.txt")
        << "<version>131071</version>\n<plugin>\n<plugin_path>"
        << (local.path() / "cobs" / "manifest.txt").string() << "</plugin_path>\n</plugin>\n";
  }

  PackageResult Install(const std::string& folder, const Entries& entries) {
    // The archive is written beside the plugins folder and not in it, so Snapshot never sees it.
    const fs::path zip = dir.path() / (folder + ".zip");
    MakeZip(zip, entries);
    PackageRules rules;
    rules.folder = folder;
    return InstallPluginPackage(zip.string(), plugins.string(), rules);
  }

  // dir must be declared before plugins, whose initialiser calls dir.path(); members are
  // initialised in the order of their declaration.
  varnu::test::TempDir dir, local;
  fs::path plugins = dir.path() / "plugins";
};

TEST_F(PackageInstallTest, RefusedPackageChangesNothing) {
  // Same name and id as the installed demo with a newer version: a valid update by itself, so a
  // case that uses it must be refused for its other entry.
  const std::string demo2 = Manifest("Demo", 5, "2.0");
  struct Case {
    const char* label;
    std::string folder;
    Entries entries;
    // A part of the expected message, which shows that the case was refused by the intended check
    // and not by an earlier one.
    const char* reason;
  } cases[] = {
      {"another plug-in's script",
       "demo",
       {{"demo/manifest.txt", demo2}, {"other/c/scripts/main.lua", "os.exit()"}},
       "outside"},
      {"another plug-in's store",
       "demo",
       {{"demo/manifest.txt", demo2}, {"kvp_Other7.txt", "key=stolen"}},
       "outside"},
      {"the local map",
       "demo",
       {{"demo/manifest.txt", demo2}, {"map_local_plugins.txt", "<version>131071</version>"}},
       "outside"},
      {"the catalogue",
       "demo",
       {{"demo/manifest.txt", demo2}, {"plugin_list_online.txt", "x"}},
       "outside"},
      {"a local plug-in's id",
       "cobs",
       {{"cobs/manifest.txt", Manifest("Send to COBS", 1001)}},
       "id 1001 of the plug-in [Send to COBS]"},
      {"an installed plug-in's id",
       "fresh",
       {{"fresh/manifest.txt", Manifest("Fresh", 7)}},
       "id 7 of the plug-in [Other]"},
      {"another plug-in's folder",
       "other",
       {{"other/manifest.txt", Manifest("Other", 9)}},
       "holds something other"},
      {"a file in the folder's place",
       "kvp_Other7.txt",
       {{"kvp_Other7.txt/manifest.txt", Manifest("Kvp", 12)}},
       "holds something other"},
      {"no manifest", "demo", {{"demo/page/old.txt", "x"}}, "no readable demo/manifest.txt"},
      {"damaged late entry",
       "demo",
       {{"demo/manifest.txt", demo2},
        {"demo/page/new.txt", "new"},
        {"demo/page/late!", "DAMAGED-HERE"}},
       "damaged"},
  };
  // Taken once from the state made by SetUp; MakePlugins writes the same content again for each
  // case, so one snapshot serves them all.
  const auto before = Snapshot(plugins);
  for (const Case& c : cases) {
    MakePlugins();
    if (std::string(c.label) == "damaged late entry") {
      // A stored entry whose bytes no longer match its checksum fails only while unpacking.
      const fs::path zip = dir.path() / "late.zip";
      MakeZip(zip, c.entries);
      std::string bytes = ReadAll(zip);
      // Only one byte is replaced and the length stays the same, so the positions recorded in the
      // archive still hold and just the checksum disagrees. Two good entries are listed before
      // this one.
      bytes[bytes.find("DAMAGED-HERE")] = 'X';
      std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;
      PackageRules rules;
      rules.folder = c.folder;
      const PackageResult result = InstallPluginPackage(zip.string(), plugins.string(), rules);
      EXPECT_FALSE(result.ok) << c.label;
      EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
    } else {
      const PackageResult result = Install(c.folder, c.entries);
      EXPECT_FALSE(result.ok) << c.label;
      EXPECT_NE(result.reason.find(c.reason), std::string::npos)
          << c.label << ": " << result.reason;
    }
    // Equality also proves that no staging folder remains, because Snapshot would list it.
    EXPECT_EQ(Snapshot(plugins), before) << c.label;
  }
}

TEST_F(PackageInstallTest, PassedPackageReplacesOnlyItsFolder) {
  auto expected = Snapshot(plugins);
  const PackageResult update = Install("demo", {{"demo/manifest.txt", Manifest("Demo", 5, "2.0")},
                                                {"demo/page/", ""},
                                                {"demo/page/new.txt", "version two"}});
  ASSERT_TRUE(update.ok) << update.reason;
  const PackageResult fresh = Install("fresh", {{"fresh/manifest.txt", Manifest("Fresh", 11)}});
  ASSERT_TRUE(fresh.ok) << fresh.reason;
  // The installed folder is replaced and not merged: old.txt is absent from the new package and
  // must disappear, while demo/page stays because the package brings it again.
  expected.erase("demo/page/old.txt");
  expected["demo/manifest.txt"] = Manifest("Demo", 5, "2.0");
  expected["demo/page/new.txt"] = "version two";
  expected["fresh"] = "(folder)";
  expected["fresh/manifest.txt"] = Manifest("Fresh", 11);
  EXPECT_EQ(Snapshot(plugins), expected);
}

TEST_F(PackageInstallTest, StagingLeftByAStoppedRunIsCleared) {
  fs::create_directories(plugins / ".unpacking_demo" / "demo");
  // Had the leftover folder not been removed, create_directory would return false and the install
  // would be refused; had it been reused, stale.txt would move into demo with the new files.
  std::ofstream(plugins / ".unpacking_demo" / "demo" / "stale.txt") << "x";
  const PackageResult result = Install("demo", {{"demo/manifest.txt", Manifest("Demo", 5)}});
  ASSERT_TRUE(result.ok) << result.reason;
  EXPECT_FALSE(fs::exists(plugins / ".unpacking_demo"));
  EXPECT_FALSE(fs::exists(plugins / "demo" / "stale.txt"));
}

}  // namespace
