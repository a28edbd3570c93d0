/*
 * Checks how plug-ins are read from text files, gathered by a registry, opened in windows and
 * started from menus or by name. Tests that need files write them below the fixture's scoped data
 * directory and then let a fresh registry scan that directory. Outcomes are seen in three places:
 * the registry's own state, the error boxes caught by the recorder, and the log lines kept by the
 * test services. The files must be complete before the scan, so each test first writes, then
 * scans, then checks.
 */
#include "plugins/plugin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/utf16_text.h"
#include "plugins/local_plugin_map.h"
#include "plugins/plugin_registry.h"
#include "plugins/tagged_text.h"
#include "plugins/test_plugin_services.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// The pairs stand in the order the reader asks for them, because a field placed earlier than its
// turn is not found. enabled is text rather than a number so that a test can pass a value such as
// "yes".
std::string Manifest(const std::string& name, int id, int minVersion = 1000,
                     const std::string& enabled = "1", const std::string& desc = "d") {
  return "<plugin_version>1.2</plugin_version><min_varnu_version>" + std::to_string(minVersion) +
         "</min_varnu_version>\n<plugin_name>" + name + "</plugin_name><plugin_id>" +
         std::to_string(id) +
         "</plugin_id><plugin_author>A</plugin_author><plugin_url>U</plugin_url>"
         "<plugin_desc>" +
         desc + "</plugin_desc><enabled>" + enabled + "</enabled>\n";
}

// The first two numbers are easy to swap: the display order comes first, the injection order
// second. hasGui and access are plain ints so that a test can pass values beyond 0 and 1.
std::string Component(int dispOrder, int injectionOrder, const std::string& label, int inMenu = 1,
                      int hasGui = 0, int access = 0) {
  return "<enabled>1</enabled><disp_order>" + std::to_string(dispOrder) + "</disp_order><has_gui>" +
         std::to_string(hasGui) +
         "</has_gui><gui_title>T</gui_title>"
         "<injection_point>0</injection_point><injection_module>0</injection_module>"
         "<injection_order>" +
         std::to_string(injectionOrder) +
         "</injection_order>"
         "<access_from_plugin_menu>" +
         std::to_string(inMenu) +
         "</access_from_plugin_menu>"
         "<plugin_menu_label>" +
         label + "</plugin_menu_label><access_from_menu>" + std::to_string(access) +
         "</access_from_menu><menu_item_label>m</menu_item_label>"
         "<replaces_std_menu>0</replaces_std_menu>";
}

// Replaces a file that is already there, which lets a test change a manifest between two scans.
void Write(const fs::path& path, const std::string& text) {
  // An output stream creates no folders, so the parents must exist first.
  fs::create_directories(path.parent_path());
  // Binary mode keeps each "\n" as one byte. The temporary stream is closed at the end of the
  // statement, so the text is on disk before the next line reads it.
  std::ofstream(path, std::ios::binary) << text;
}

// Every test gets a new fixture, so boxes and log lines start empty and counts such as "one box"
// hold for that test alone.
class PluginTest : public ::testing::Test {
 protected:
  // Only names the folder. It exists once Write or the test itself has created it.
  fs::path Plugins() const { return data.path() / "plugins"; }
  varnu::test::ScopedDataDir data;
  varnu::test::MessageBoxRecorder boxes;
  TestPluginServices services;
};

// In the third case A is found at index 8 and its pair ends at 16, so the search for B starts at
// the end of the text and misses the pair at the front. The 500 and 501 character values stand on
// both sides of the length limit.
TEST_F(PluginTest, TaggedTextRules) {
  struct Case {
    std::string text;
    std::string error;  // empty: it parses
  } cases[] = {
      {"<A>1</A><B>2</B>", ""},
      {"<a>1</A><b>2</B>", ""},
      {"<B>2</B><A>1</A>", "Could not locate [<B>]"},
      {"<A>1</A><B>2", "Could not locate [</B>]"},
      {"<A>" + std::string(500, 'x') + "</A><B></B>", ""},
      {"<A>" + std::string(501, 'x') + "</A><B></B>",
       "Could not locate [<A>] at expected position."},
  };
  const std::string_view fields[] = {"A", "B"};
  for (const Case& c : cases) {
    const TaggedFields read = ReadTaggedFields(Utf8ToUtf16(c.text), fields);
    // A missing error counts as the empty text of the table. The failure label is cut to 40
    // characters to keep the long cases readable.
    EXPECT_EQ(read.error.value_or(""), c.error) << c.text.substr(0, 40);
  }
  EXPECT_EQ(TaggedInt(u" 1"), 1);
  // Text without digits gives 0, not an error, which is how a flag written as a word comes out as
  // off.
  EXPECT_EQ(TaggedInt(u"yes"), 0);
  EXPECT_EQ(TaggedInt(u"-12x"), -12);
}

TEST_F(PluginTest, ManifestFieldsAndOrder) {
  CPlugin p;
  Write(Plugins() / "p" / "manifest.txt", Manifest(" Name ", 7));
  ASSERT_TRUE(p.ReadManifest((Plugins() / "p" / "manifest.txt").string()));
  // The spaces around the name are part of the value; reading does not trim them.
  EXPECT_EQ(p.name, " Name ");
  EXPECT_EQ(p.id, 7);
  EXPECT_TRUE(p.enabled);
  // The name's pair before the version's is searched only after the minimum version.
  Write(Plugins() / "q" / "manifest.txt",
        "<plugin_name>N</plugin_name>" + Manifest("", 1).substr(0, 0) +
            "<plugin_version>1</plugin_version><min_varnu_version>1</min_varnu_version>");
  EXPECT_FALSE(p.ReadManifest((Plugins() / "q" / "manifest.txt").string()));
  // Exactly one box also proves that the successful read above showed none.
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Could not locate [<plugin_name>]");
  // A description of 501 characters is one more than a value may have.
  Write(Plugins() / "r" / "manifest.txt", Manifest("N", 1, 1000, "1", std::string(501, 'd')));
  EXPECT_FALSE(p.ReadManifest((Plugins() / "r" / "manifest.txt").string()));
  // The recorder still holds the box of the earlier failure, so the newest one is looked at.
  EXPECT_EQ(boxes.boxes().back().text, "Could not locate [<plugin_desc>] at expected position.");
}

// A plug-in that asks for too new a program is left out with a log line, while a broken component
// is reported in a box. The scan still returns true in the first case and keeps the other plug-in.
TEST_F(PluginTest, MinimumVersionAndComponents) {
  Write(Plugins() / "new" / "manifest.txt", Manifest("P1", 1, 13891));
  Write(Plugins() / "ok" / "manifest.txt", Manifest("P2", 2, 1000));
  Write(Plugins() / "ok" / "A" / "component.txt", Component(2, 0, "a"));
  Write(Plugins() / "ok" / "B" / "component.txt", Component(1, 0, "b"));
  // The two sevens show the difference between a flag and a number: hasGui becomes true,
  // accessFromMenu stays 7.
  Write(Plugins() / "ok" / "C" / "component.txt", Component(1, 0, "c", 1, 7, 7));
  PluginRegistry registry(&services);
  ASSERT_TRUE(registry.ScanPlugins(false));
  ASSERT_EQ(registry.plugins.size(), 1u);
  EXPECT_EQ(services.Lines(),
            std::vector<std::string>{"Error: Plugin [P1] requires min Varnu version [13891]"});
  CPlugin& p = *registry.plugins[0];
  ASSERT_EQ(p.components.size(), 3u);
  // Passed by reference and moved on by the call: three items take 8500, 8501 and 8502, and 8503
  // is left as the next free id.
  int next = 8500;
  const auto items = registry.AssignMenuIds(next);
  // Display orders 2, 1, 1 in folder order A, B, C give B, C, A (folder order may vary, so
  // compare by label among the equal ones).
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].first, 8500);
  EXPECT_EQ(items[2], std::make_pair(8502, std::string("a")));
  EXPECT_EQ(next, 8503);
  for (const auto& c : p.components) {
    if (c->pluginMenuLabel == "c") {
      EXPECT_TRUE(c->hasGui);
      EXPECT_EQ(c->accessFromMenu, 7);
    }
  }
  // A sub-folder without component.txt: the plug-in does not load.
  fs::create_directories(Plugins() / "ok" / "D");
  // P1 is refused again for its version and P2 now fails as a whole over folder D, although its
  // components A, B and C are still valid. That leaves the list empty.
  PluginRegistry again(&services);
  again.ScanPlugins(false);
  EXPECT_TRUE(again.plugins.empty());
  EXPECT_EQ(boxes.boxes().back().text, "Failed to load component for plugin [P2]");
}

// Scanning with false leaves disabled plug-ins out, scanning with true keeps them, so the same
// files give one plug-in and then two.
TEST_F(PluginTest, DisabledPluginsAndLocalMap) {
  Write(Plugins() / "off" / "manifest.txt", Manifest("Off", 3, 1000, "yes"));
  varnu::test::TempDir elsewhere;
  const std::string local = elsewhere.str() + "/manifest.txt";
  Write(local, Manifest("Local", 4));
  // The same path is listed twice on purpose: the plug-in must still be loaded once.
  Write(Plugins() / "map_local_plugins.txt",
        "<version>131071</version>\n<plugin>\n<plugin_path>" + local +
            "</plugin_path>\n</plugin>\n<plugin>\n<plugin_path>" + local +
            "</plugin_path>\n</plugin>\n");
  PluginRegistry startup(&services);
  startup.ScanPlugins(false);
  ASSERT_EQ(startup.plugins.size(), 1u);
  EXPECT_EQ(startup.plugins[0]->name, "Local");
  EXPECT_TRUE(startup.plugins[0]->local);
  PluginRegistry manager(&services);
  manager.ScanPlugins(true);
  EXPECT_EQ(manager.plugins.size(), 2u);
  // Another version loads no local plug-in.
  Write(Plugins() / "map_local_plugins.txt",
        "<version>131072</version><plugin><plugin_path>" + local + "</plugin_path></plugin>");
  PluginRegistry wrong(&services);
  wrong.ScanPlugins(false);
  // The plug-in in the folder is disabled and the map is not accepted, so neither source adds
  // anything.
  EXPECT_TRUE(wrong.plugins.empty());
  // Written back: version line, then each path in its three lines.
  LocalPluginMap map;
  // Added as b, then a, but expected in the file as a, then b: the order written is by path, not
  // by insertion.
  map.Add("/b/manifest.txt");
  map.Add("/a/manifest.txt");
  ASSERT_TRUE(map.Write());
  std::ifstream in(Plugins() / "map_local_plugins.txt");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text,
            "<version>131071</version>\n<plugin>\n<plugin_path>/a/manifest.txt</plugin_path>\n"
            "</plugin>\n<plugin>\n<plugin_path>/b/manifest.txt</plugin_path>\n</plugin>\n");
}

// Only the value is replaced. The tag keeps its own letter case and the second pair keeps its 1.
TEST_F(PluginTest, SetManifestEnabledChangesOnlyTheFirstPair) {
  const fs::path path = Plugins() / "m.txt";
  Write(path, "x<ENABLED>1</enabled>y<enabled>1</enabled>");
  ASSERT_TRUE(SetManifestEnabled(path.string(), "0"));
  std::ifstream in(path);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}),
            "x<ENABLED>0</enabled>y<enabled>1</enabled>");
  Write(path, "no pair");
  // Without a pair the call reports failure and must leave the file's text as it was.
  EXPECT_FALSE(SetManifestEnabled(path.string(), "1"));
  std::ifstream again(path);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), "no pair");
}

TEST_F(PluginTest, KeysAndWindows) {
  CPlugin p;
  p.name = "Send to COBS";
  p.id = 1000;
  // The name alone is not enough for a match; the id must agree too.
  EXPECT_FALSE(p.MatchesKey("Send to COBS", 1001));
  // The key is the name without its spaces, three dashes, then the id and the window number run
  // together: 1001 and 0 give "10010".
  EXPECT_EQ(WindowPlacementKey("Send to COBS", 1001, 0), "SendtoCOBS---10010");
  // Letters outside ASCII are dropped, so this name leaves nothing before the dashes.
  EXPECT_EQ(WindowPlacementKey("\xc3\xa9\xc3\xa9", 5, 2), "---52");

  // Stands in for a real window and notes each event as "name:payload" in a list the test owns.
  struct FakeWindow : PluginWindow {
    FakeWindow(PluginComponent& c, int g, std::vector<std::string>& e) : c_(c), g_(g), events(e) {}
    int GuiNumber() const override { return g_; }
    PluginComponent* Component() const override { return &c_; }
    void EnqueueUiEvent(std::string n, std::string p) override { events.push_back(n + ":" + p); }
    void Open(std::string_view) override {}
    PluginComponent& c_;
    int g_;
    std::vector<std::string>& events;
  };
  // Declared before the registry, so it is destroyed after it and the references held by the
  // factory and its windows stay valid.
  std::vector<std::string> events;
  PluginRegistry registry(&services);
  registry.SetWindowFactory([&](PluginComponent& c, int gui, std::string) {
    return std::make_unique<FakeWindow>(c, gui, events);
  });
  auto plugin = std::make_unique<CPlugin>();
  plugin->name = "Send to COBS";
  plugin->id = 1001;
  plugin->components.push_back(std::make_unique<PluginComponent>(&services));
  // The reference and the owner pointer survive the move below, because moving the unique_ptr
  // leaves the plug-in and its component where they are on the heap.
  PluginComponent& c = *plugin->components[0];
  c.owner = plugin.get();
  registry.plugins.push_back(std::move(plugin));
  registry.OpenGui(c);
  // Opening the same component again must not add a second window.
  registry.OpenGui(c);
  EXPECT_EQ(c.guiNumber, 0);
  EXPECT_EQ(registry.WindowCount(), 1u);
  registry.SendHostMessage("Send to COBS", 1001, "<type>toast</type><msg>OK</msg>");
  // Same name, other id: no window may receive this one, so "no" is absent from the events.
  registry.SendHostMessage("Send to COBS", 1000, "no");
  EXPECT_EQ(events, std::vector<std::string>{"host_msg:<type>toast</type><msg>OK</msg>"});
}

TEST_F(PluginTest, ProgramStartsOnlyEnabledComponents) {
  Write(Plugins() / "cobs" / "manifest.txt", Manifest("Send to COBS", 1001));
  std::string off = Component(0, 0, "off", 0);
  // Both texts are 10 characters long, so the rest of the component stays unchanged.
  off.replace(off.find("<enabled>1"), 10, "<enabled>0");
  Write(Plugins() / "cobs" / "a" / "component.txt", Component(0, 0, "on", 0));
  Write(Plugins() / "cobs" / "a" / "scripts" / "main.lua", "host.log('a ran')");
  Write(Plugins() / "cobs" / "b" / "component.txt", off);
  Write(Plugins() / "cobs" / "b" / "scripts" / "main.lua", "host.log('b ran')");
  PluginRegistry registry(&services);
  registry.ScanPlugins(false);
  EXPECT_EQ(registry.StartComponentsOf("Send to COBS", 1000), 0);
  // The result is the number of components started: a runs, b is disabled. Neither is in the
  // plug-in menu, which does not matter for a start by name and id.
  EXPECT_EQ(registry.StartComponentsOf("Send to COBS", 1001), 1);
  // Read without waiting, so the script must have finished logging when the start returns.
  EXPECT_EQ(services.Lines(), std::vector<std::string>{"a ran"});
}

// The example plug-in of the repository, installed as a downloaded one lands: in a folder of
// plugins/. Its menu item runs its script, which keeps a count in its own store.
TEST_F(PluginTest, ExamplePluginInstallsAndRunsFromThePluginsMenu) {
  const fs::path example = fs::path(varnu::test::SourceDir()) / "plugins" / "example";
  // The copy creates its target folder but not the parents of it.
  fs::create_directories(Plugins());
  fs::copy(example, Plugins() / "image_count", fs::copy_options::recursive);
  services.paths = {"a.fit", "b.fit", "c.fit"};
  PluginRegistry registry(&services);
  registry.ScanPlugins(false);
  ASSERT_EQ(registry.plugins.size(), 1u);
  const PluginInfo info = registry.plugins[0]->GetInfo();
  EXPECT_EQ(info.name, "Image Count");
  EXPECT_EQ(registry.plugins[0]->id, 9001);
  EXPECT_EQ(info.version, "1.0");
  EXPECT_TRUE(info.enabled);
  int next = 8500;
  const auto items = registry.AssignMenuIds(next);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].second, "Count Loaded Images");
  EXPECT_TRUE(registry.StartFromMenu(items[0].first));
  // The second start of the same item must find the count the first one stored, hence 1 and then 2
  // in the log.
  EXPECT_TRUE(registry.StartFromMenu(items[0].first));
  EXPECT_EQ(services.Lines(),
            (std::vector<std::string>{"Image Count: 3 images loaded; started 1 times",
                                      "Image Count: 3 images loaded; started 2 times"}));
  EXPECT_TRUE(fs::exists(Plugins() / "kvp_image_count.txt"));
  EXPECT_TRUE(boxes.boxes().empty());
}

// The guide's chapter on plug-ins shows the example's files as they are in the repository.
TEST_F(PluginTest, TheGuideQuotesTheExamplePluginAsItIs) {
  const fs::path source = varnu::test::SourceDir();
  const auto read = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string guide = read(source / "docs" / "user_guide.md");
  const fs::path example = source / "plugins" / "example";
  for (const fs::path& file : {example / "manifest.txt", example / "image_count" / "component.txt",
                               example / "image_count" / "scripts" / "main.lua"}) {
    std::istringstream lines(read(file));
    std::string quoted;
    // Four spaces make a Markdown code block, and blank lines need them in the guide as well.
    // Every line gets a newline, even a last one that has none in the file.
    for (std::string line; std::getline(lines, line);) quoted += "    " + line + "\n";
    // A file that cannot be opened reads as empty, and an empty text is found in any guide, so the
    // check below would pass for it.
    ASSERT_FALSE(quoted.empty()) << file;
    EXPECT_NE(guide.find(quoted), std::string::npos) << file << " is not quoted whole";
  }
}

// A script path that leads nowhere ends in a single box and a false result, with no script
// started.
TEST_F(PluginTest, PendingScriptMissingFile) {
  PluginRegistry registry(&services);
  registry.SetPendingScript(data.str() + "/none.lua", false);
  EXPECT_FALSE(registry.RunPendingScript());
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Specified path to script file does not exist.");
}

}  // namespace
