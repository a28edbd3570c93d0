/*
 * Tests the unpacking of archives, the reading of the catalogue and the digest check against real
 * files in temporary folders. The archive tests build a zip with MakeZip, unpack it and then look
 * at both the result and the disk, since a refusal counts only if nothing was left behind. Digests
 * are compared with the output of the sha256sum command, so the expected values do not come from
 * the code under test. The tests therefore need a shell that has this command.
 */
#include "plugins/plugin_package.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "plugins/test_package_zip.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// Returns what the command prints to standard output, collected in pieces of up to 255 characters;
// a pipe that cannot be opened gives an empty string.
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
  EXPECT_TRUE(ExtractPluginZip((dir.path() / "good.zip").string(), dest.string()).ok);
  EXPECT_TRUE(fs::exists(dest / "demo" / "c" / "ui" / "index.html"));

  struct Case {
    const char* label;
    std::vector<std::pair<std::string, std::string>> entries;
    // Where the entry would land if its name were followed. From dir/plugins, "../evil.txt" leads
    // to dir/evil.txt, and "demo/../../evil2.txt" goes down one level and up two, to
    // dir/evil2.txt.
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
    const PackageResult result = ExtractPluginZip(zip.string(), dest.string());
    EXPECT_FALSE(result.ok) << c.label;
    // symlink_status finds the link itself, so the link case would fail even if the link were
    // dangling.
    EXPECT_FALSE(fs::exists(fs::symlink_status(c.mustNotExist))) << c.label;
    // Six characters are enough to recognise the entry in the message, and for "demo/link@" they
    // give "demo/l", which leaves out the closing "@".
    EXPECT_NE(result.reason.find(c.entries[0].first.substr(0, 6)), std::string::npos)
        << c.label << ": " << result.reason;
  }
  // A folder on the way that is a link out of the destination is not followed.
  varnu::test::TempDir outside;
  // Here the entry's name is harmless and the trap is already on the disk, so the archive's
  // directory cannot reveal it. The failure has to come from the writing, which is why
  // failedTarget must be filled.
  fs::create_directory_symlink(outside.path(), dest / "escape");
  MakeZip(dir.path() / "via.zip", {{"escape/x.txt", "x"}});
  const PackageResult via = ExtractPluginZip((dir.path() / "via.zip").string(), dest.string());
  EXPECT_FALSE(via.ok);
  EXPECT_FALSE(via.failedTarget.empty());
  EXPECT_FALSE(fs::exists(outside.path() / "x.txt"));
  EXPECT_FALSE(ExtractPluginZip((dir.path() / "none.zip").string(), dest.string()).ok);
}

TEST(PluginPackageTest, CatalogueNamesAndChecksums) {
  const auto list = ParseOnlinePluginList(
      "<version>131071</version>\n<plugin><plugin_name>Demo</plugin_name>"
      "<plugin_version>1.1</plugin_version><plugin_file>demo</plugin_file>"
      "<plugin_sha256>ab</plugin_sha256></plugin>\n<plugin><plugin_name>Two</plugin_name></"
      "plugin>");
  // The assertions on the optional and on the size end the test before a missing list or entry
  // could be accessed below.
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].file, "demo");
  EXPECT_EQ((*list)[0].sha256, "ab");
  // The second entry gives nothing but a name, so this field must still hold its default.
  EXPECT_EQ((*list)[1].installed, "---");
  EXPECT_FALSE(ParseOnlinePluginList("<version>131072</version><plugin></plugin>"));

  for (const char* ok : {"demo", "a.b-c_1"}) EXPECT_TRUE(IsPackageFileName(ok)) << ok;
  for (const char* bad : {"", "..", "a..b", "a/b", "a b", "/x", "a\\b"})
    EXPECT_FALSE(IsPackageFileName(bad)) << bad;

  varnu::test::TempDir dir;
  const fs::path file = dir.path() / "f.bin";
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // sha256sum and FileSha256 read them.
  std::ofstream(file, std::ios::binary) << "varnu package bytes";
  // The command prints the digest followed by the file name; 256 bits at four bits per hex digit
  // make the 64 characters kept here.
  const std::string oracle = Shell("sha256sum '" + file.string() + "'").substr(0, 64);
  EXPECT_EQ(FileSha256(file.string()), oracle);
}

// A default-constructed directory_iterator is the end iterator, so equality means that there is no
// first entry. is_directory comes first because opening a missing folder would throw.
bool IsEmptyFolder(const fs::path& folder) {
  return fs::is_directory(folder) && fs::directory_iterator(folder) == fs::directory_iterator();
}

// Every refusal comes from the archive's directory: not even the good first entry is written.
TEST(PluginPackageTest, DirectoryIsCheckedBeforeAnythingIsWritten) {
  varnu::test::TempDir dir;
  const std::string manifest = Manifest("Demo", 5);
  struct Case {
    const char* label;
    std::vector<std::pair<std::string, std::string>> more;
    // The caps go into PackageRules. In "sizes summed" each file has 614400 bytes, below the cap
    // of 1048576, but the two together have 1228800, so only a check of the sum refuses them. In
    // "entry count" the manifest and four files make the five entries reported.
    std::uint64_t maxBytes, maxEntries;
    const char* reason;
  } cases[] = {
      {"entry count",
       {{"demo/a", "1"}, {"demo/b", "2"}, {"demo/c", "3"}, {"demo/d", "4"}},
       kMostPackageBytes,
       3,
       "holds 5 entries; at most 3"},
      {"unpacked size", {{"demo/zeros", std::string(2 << 20, '\0')}}, 1 << 20, 100, "1048576"},
      {"sizes summed",
       {{"demo/z1", std::string(600 << 10, '\0')}, {"demo/z2", std::string(600 << 10, '\0')}},
       1 << 20,
       100,
       "1048576"},
      {"another plug-in's script",
       {{"other/c/scripts/main.lua", "x"}},
       kMostPackageBytes,
       100,
       "[other/c/scripts/main.lua] lies outside"},
      {"the plugins root", {{"map_local_plugins.txt", "x"}}, kMostPackageBytes, 100, "outside"},
      {"a name like the folder", {{"demo2/x", "x"}}, kMostPackageBytes, 100, "outside"},
      {"link inside the folder", {{"demo/l@", "/etc"}}, kMostPackageBytes, 100, "link"},
  };
  for (const Case& c : cases) {
    const fs::path zip = dir.path() / "p.zip";
    // A valid manifest leads each archive, so code that wrote entries while still checking would
    // leave it in dest and fail the emptiness check.
    std::vector<std::pair<std::string, std::string>> entries = {{"demo/manifest.txt", manifest}};
    entries.insert(entries.end(), c.more.begin(), c.more.end());
    MakeZip(zip, entries);
    // Runs of zeros compress to almost nothing. Keeping the archive below 64 KiB shows that the
    // size refusals rest on the unpacked sizes and not on the size of the zip.
    EXPECT_LT(fs::file_size(zip), 64u << 10) << c.label;
    const fs::path dest = dir.path() / "dest";
    // dest is made anew here and removed after each case, so the emptiness check speaks for this
    // case alone.
    fs::create_directories(dest);
    PackageRules rules;
    rules.folder = "demo";
    rules.maxBytes = c.maxBytes;
    rules.maxEntries = c.maxEntries;
    const PackageResult result = ExtractPluginZip(zip.string(), dest.string(), rules);
    EXPECT_FALSE(result.ok) << c.label;
    EXPECT_NE(result.reason.find(c.reason), std::string::npos) << c.label << ": " << result.reason;
    EXPECT_TRUE(IsEmptyFolder(dest)) << c.label;
    fs::remove_all(dest);
  }
}

TEST(PluginPackageTest, ProgressCountsTheDirectorysBytesAndStops) {
  varnu::test::TempDir dir;
  const fs::path zip = dir.path() / "p.zip";
  // The folder entry carries no bytes, so the total is 300000 + 200000 = 500000.
  MakeZip(
      zip,
      {{"demo/", ""}, {"demo/a", std::string(300000, 'a')}, {"demo/b", std::string(200000, 'b')}});
  PackageRules rules;
  rules.folder = "demo";
  std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
  rules.progress = [&](std::uint64_t done, std::uint64_t total) {
    calls.emplace_back(done, total);
    return true;
  };
  ASSERT_TRUE(ExtractPluginZip(zip.string(), (dir.path() / "all").string(), rules).ok);
  ASSERT_GT(calls.size(), 2u);
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].second, 500000u);
    if (i > 0) {
      // Strict growth means that no count may be reported twice, not even around the empty folder
      // entry.
      EXPECT_GT(calls[i].first, calls[i - 1].first);
    }
  }
  EXPECT_EQ(calls.back().first, 500000u);
  EXPECT_EQ(fs::file_size(dir.path() / "all" / "demo" / "b"), 200000u);

  // Refusing at the first call must end the unpacking before demo/b exists; whether a part of
  // demo/a remains is left open here.
  rules.progress = [](std::uint64_t, std::uint64_t) { return false; };
  const PackageResult stopped =
      ExtractPluginZip(zip.string(), (dir.path() / "some").string(), rules);
  EXPECT_FALSE(stopped.ok);
  EXPECT_NE(stopped.reason.find("stopped"), std::string::npos) << stopped.reason;
  EXPECT_FALSE(fs::exists(dir.path() / "some" / "demo" / "b"));
}

TEST(PluginPackageTest, CatalogueDigestInEitherLetterCase) {
  varnu::test::TempDir dir;
  const fs::path file = dir.path() / "p.zip";
  std::ofstream(file, std::ios::binary) << "package bytes";
  const std::string lower = Shell("sha256sum '" + file.string() + "'").substr(0, 64);
  std::string upper = lower, other = lower;
  // toupper is defined only for values of unsigned char and EOF, hence the cast before the call.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The changed digit is still valid hex, so this digest is wrong in value only and not in form.
  other[0] = other[0] == '0' ? '1' : '0';
  const std::pair<std::string, bool> cases[] = {
      {lower, true}, {upper, true}, {other, false}, {"", false}, {lower.substr(0, 63), false}};
  // The 63-digit case is a true prefix of the digest, so a comparison that stopped at the shorter
  // length would wrongly accept it.
  for (const auto& [digest, matches] : cases)
    EXPECT_EQ(PackageMatchesDigest(file.string(), digest), matches) << digest;
  EXPECT_FALSE(PackageMatchesDigest((dir.path() / "none").string(), lower));
}

}  // namespace
