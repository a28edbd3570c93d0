#include "plugins/plugin_package.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// A real zip archive with the given entries (name, content); a name ending in "@" is stored as
// a symbolic link to the content.
void MakeZip(const fs::path& path,
             const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(z, nullptr);
  for (const auto& [rawName, content] : entries) {
    const bool link = !rawName.empty() && rawName.back() == '@';
    const std::string name = link ? rawName.substr(0, rawName.size() - 1) : rawName;
    zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
    const zip_int64_t index = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0);
    if (link)
      zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       (0120777u) << 16);
  }
  ASSERT_EQ(zip_close(z), 0);
}

std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  char buf[256];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  if (p) pclose(p);
  return out;
}

TEST(PluginPackageTest, ExtractsBelowTheDestinationOnly) {
  varnu::test::TempDir dir;
  const fs::path dest = dir.path() / "plugins";
  fs::create_directories(dest);
  MakeZip(dir.path() / "good.zip", {{"demo/manifest.txt", "m"}, {"demo/c/ui/index.html", "<p>"}});
  EXPECT_TRUE(ExtractPluginZip((dir.path() / "good.zip").string(), dest.string()));
  EXPECT_TRUE(fs::exists(dest / "demo" / "c" / "ui" / "index.html"));

  struct Case {
    const char* label;
    std::vector<std::pair<std::string, std::string>> entries;
    fs::path mustNotExist;
  } cases[] = {
      {"dot-dot", {{"../evil.txt", "x"}}, dir.path() / "evil.txt"},
      {"inner dot-dot", {{"demo/../../evil2.txt", "x"}}, dir.path() / "evil2.txt"},
      {"absolute", {{"/tmp/varnu_evil_abs.txt", "x"}}, "/tmp/varnu_evil_abs.txt"},
      {"link", {{"demo/link@", "/etc"}}, dest / "demo" / "link"},
  };
  for (const Case& c : cases) {
    const fs::path zip = dir.path() / "bad.zip";
    MakeZip(zip, c.entries);
    std::string failed;
    EXPECT_FALSE(ExtractPluginZip(zip.string(), dest.string(), &failed)) << c.label;
    EXPECT_FALSE(fs::exists(fs::symlink_status(c.mustNotExist))) << c.label;
    EXPECT_FALSE(failed.empty()) << c.label;
  }
  // A folder on the way that is a link out of the destination is not followed.
  varnu::test::TempDir outside;
  fs::create_directory_symlink(outside.path(), dest / "escape");
  MakeZip(dir.path() / "via.zip", {{"escape/x.txt", "x"}});
  EXPECT_FALSE(ExtractPluginZip((dir.path() / "via.zip").string(), dest.string()));
  EXPECT_FALSE(fs::exists(outside.path() / "x.txt"));
  EXPECT_FALSE(ExtractPluginZip((dir.path() / "none.zip").string(), dest.string()));
}

TEST(PluginPackageTest, CatalogueNamesAndChecksums) {
  const auto list = ParseOnlinePluginList(
      "<version>131071</version>\n<plugin><plugin_name>Demo</plugin_name>"
      "<plugin_version>1.1</plugin_version><plugin_file>demo</plugin_file>"
      "<plugin_sha256>ab</plugin_sha256></plugin>\n<plugin><plugin_name>Two</plugin_name></"
      "plugin>");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].file, "demo");
  EXPECT_EQ((*list)[0].sha256, "ab");
  EXPECT_EQ((*list)[1].installed, "---");
  EXPECT_FALSE(ParseOnlinePluginList("<version>131072</version><plugin></plugin>"));

  for (const char* ok : {"demo", "a.b-c_1"}) EXPECT_TRUE(IsPackageFileName(ok)) << ok;
  for (const char* bad : {"", "..", "a..b", "a/b", "a b", "/x", "a\\b"})
    EXPECT_FALSE(IsPackageFileName(bad)) << bad;

  varnu::test::TempDir dir;
  const fs::path file = dir.path() / "f.bin";
  std::ofstream(file, std::ios::binary) << "varnu package bytes";
  const std::string oracle = Shell("sha256sum '" + file.string() + "'").substr(0, 64);
  EXPECT_EQ(FileSha256(file.string()), oracle);
}

}  // namespace
