#include "foundation/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "tests/test_support.h"

namespace fs = std::filesystem;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::ScopedEnv;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

namespace {

void Touch(const fs::path& path, std::string_view text = "x") {
  WriteFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::string Text(const fs::path& path) {
  auto bytes = ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

TEST(PathParts, SplitOnEitherSeparatorAndJoinWithSlash) {
  struct Case {
    const char* path;
    const char* directory;
    const char* fileName;
    const char* extension;
    const char* withoutExtension;
  };
  const Case cases[] = {
      {"C:\\data\\a.fit", "C:\\data", "a.fit", "fit", "C:\\data/a"},
      {"C:\\a.fit", "C:\\", "a.fit", "fit", "C:\\/a"},
      {"a.fit", "", "a.fit", "fit", "a"},
      {"\\a.fit", "", "a.fit", "fit", "a"},
      {"C:/x/y.fits", "C:/x", "y.fits", "fits", "C:/x/y"},
      {"img.fits.fz", "", "img.fits.fz", "fz", "img.fits"},
      {"C:\\old.set\\img", "C:\\old.set", "img", "set\\img", "C:\\old.set/img"},
      {"C:\\x\\noext", "C:\\x", "noext", "", "C:\\x/noext"},
      {"C:\\x\\.cfg", "C:\\x", ".cfg", "cfg", "C:\\x/"},
      {"/home/u/a/b.txt", "/home/u/a", "b.txt", "txt", "/home/u/a/b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetDirectoryPart(c.path), c.directory);
    EXPECT_EQ(GetFileNamePart(c.path), c.fileName);
    EXPECT_EQ(GetExtension(c.path), c.extension);
    EXPECT_EQ(RemoveExtension(c.path), c.withoutExtension);
  }
}

TEST(PathParts, PlainFileNames) {
  for (const char* name : {"a.dat", "plug in", "..x"}) EXPECT_TRUE(IsPlainFileName(name)) << name;
  const std::string_view notPlain[] = {"", ".", "..", "a/b", "a\\b", std::string_view("a\0b", 3)};
  for (std::string_view name : notPlain) {
    EXPECT_FALSE(IsPlainFileName(name)) << name;
  }
}

TEST(Folders, DataFolderFromEnvironmentInOrder) {
  TempDir home;
  ScopedEnv noOwn("VARNU_DATA_DIR", nullptr);
  ScopedEnv homeEnv("HOME", home.str().c_str());
  {
    ScopedEnv xdg("XDG_DATA_HOME", (home.str() + "/xdg/").c_str());
    EXPECT_EQ(DataFolder(), home.str() + "/xdg/Varnu");
  }
  {
    ScopedEnv relativeXdg("XDG_DATA_HOME", "relative");
    EXPECT_EQ(DataFolder(), home.str() + "/.local/share/Varnu");
    EXPECT_TRUE(fs::is_directory(home.path() / ".local/share/Varnu"));
  }
  ScopedEnv own("VARNU_DATA_DIR", (home.str() + "/own/").c_str());
  EXPECT_EQ(DataFolder(), home.str() + "/own");
  EXPECT_TRUE(fs::is_directory(home.path() / "own"));
}

TEST(Folders, UndeterminedDataFolderShowsErrorAndKeepsOutput) {
  varnu::test::MessageBoxRecorder boxes;
  ScopedEnv own("VARNU_DATA_DIR", nullptr);
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  std::string out = "kept";
  EXPECT_FALSE(GetDataFolder(out));
  EXPECT_EQ(out, "kept");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "SHGetFolderPath(...) failed for CSIDL_LOCAL_APPDATA");
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  EXPECT_EQ(DataFolderFile("/settings.dat"), "");
}

TEST(Folders, ExecutableFolderHasNoTrailingSeparator) {
  std::string folder = GetExeFolder();
  EXPECT_EQ(folder, fs::read_symlink("/proc/self/exe").parent_path().string());
  EXPECT_NE(folder.back(), '/');
}

TEST(FileOperations, CopyHonoursFailIfExists) {
  TempDir dir;
  Touch(dir.path() / "a", "new");
  Touch(dir.path() / "b", "old");
  EXPECT_FALSE(CopyFileNarrow(dir.str() + "/a", dir.str() + "/b", true));
  EXPECT_EQ(Text(dir.path() / "b"), "old");
  EXPECT_TRUE(CopyFileNarrow(dir.str() + "/a", dir.str() + "/b", false));
  EXPECT_EQ(Text(dir.path() / "b"), "new");
  EXPECT_FALSE(CopyFileNarrow(dir.str() + "/missing", dir.str() + "/c", false));
  EXPECT_FALSE(FileExists(dir.str() + "/c"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(FileOperations, CopyRewritesATargetInPlace) {
  TempDir dir;
  Touch(dir.path() / "a", "new");
  ::chmod((dir.path() / "a").c_str(), 0604);
  Touch(dir.path() / "b", "old");
  ::chmod((dir.path() / "b").c_str(), 0600);
  fs::create_symlink("b", dir.path() / "link");
  EXPECT_TRUE(CopyFileNarrow(dir.str() + "/a", dir.str() + "/link", false));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
  EXPECT_EQ(Text(dir.path() / "b"), "new");
  EXPECT_EQ(fs::status(dir.path() / "b").permissions(), fs::perms(0600));
  EXPECT_TRUE(CopyFileNarrow(dir.str() + "/a", dir.str() + "/c", false));
  EXPECT_EQ(fs::status(dir.path() / "c").permissions(), fs::perms(0604));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 4);
}

// Copies and replacing moves onto a link write the file it names and keep the link.
TEST(FileOperations, CopyAndMoveOntoALinkKeepTheLink) {
  struct Case {
    const char* name;
    bool (*transfer)(const std::string& from, const std::string& to);
  } cases[] = {
      {"copy", [](const std::string& from,
                  const std::string& to) { return CopyFileNarrow(from, to, false); }},
      {"move",
       [](const std::string& from, const std::string& to) { return MoveFileReplace(from, to); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Touch(dir.path() / "a", "new");
    Touch(dir.path() / "b", "old");
    fs::create_symlink("b", dir.path() / "link");
    fs::create_symlink("missing", dir.path() / "dangling");
    EXPECT_FALSE(c.transfer(dir.str() + "/a", dir.str() + "/dangling"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling"));
    EXPECT_TRUE(c.transfer(dir.str() + "/a", dir.str() + "/link"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
    EXPECT_EQ(fs::read_symlink(dir.path() / "link"), "b");
    EXPECT_EQ(Text(dir.path() / "b"), "new");
  }
}

TEST(FileOperations, CopyBetweenFolders) {
  TempDir from, to;
  Touch(from.path() / "f.txt", "data");
  EXPECT_TRUE(CopyFileBetweenFolders(from.str(), "f.txt", to.str(), true));
  EXPECT_EQ(Text(to.path() / "f.txt"), "data");
  EXPECT_FALSE(CopyFileBetweenFolders(from.str(), "f.txt", to.str(), true));
}

TEST(FileOperations, MoveKeepsOrReplacesTarget) {
  TempDir dir;
  const std::string a = dir.str() + "/a", b = dir.str() + "/b";
  Touch(a, "first");
  Touch(b, "second");
  EXPECT_FALSE(MoveFileNarrow(a, b));
  EXPECT_EQ(Text(b), "second");
  EXPECT_TRUE(MoveFileReplace(a, b));
  EXPECT_EQ(Text(b), "first");
  EXPECT_FALSE(FileExists(a));
  EXPECT_TRUE(MoveFileNarrow(b, a));
  EXPECT_TRUE(FileExists(a));
  EXPECT_FALSE(MoveFileReplace(b, a));
}

class DeleteFolderContentsTest : public ::testing::Test {
 protected:
  // top/file, top/sub/inner, top/sub/deeper/
  void SetUp() override {
    fs::create_directories(top() / "sub/deeper");
    Touch(top() / "file");
    Touch(top() / "sub/inner");
  }
  fs::path top() const { return dir_.path() / "top"; }
  TempDir dir_;
};

TEST_F(DeleteFolderContentsTest, KeepsFoldersUnlessAsked) {
  EXPECT_TRUE(DeleteFolderContents(top().string(), false));
  EXPECT_TRUE(fs::is_directory(top() / "sub/deeper"));
  EXPECT_FALSE(fs::exists(top() / "file"));
  EXPECT_FALSE(fs::exists(top() / "sub/inner"));

  EXPECT_TRUE(DeleteFolderContents(top().string(), true));
  EXPECT_FALSE(fs::exists(top()));
  EXPECT_TRUE(DeleteFolderContents(top().string(), true));  // missing folder
}

TEST_F(DeleteFolderContentsTest, RemovesLinksWithoutFollowingThem) {
  TempDir outside;
  Touch(outside.path() / "precious");
  fs::create_directory_symlink(outside.path(), top() / "sub/link_to_folder");
  fs::create_symlink(outside.path() / "precious", top() / "link_to_file");
  EXPECT_TRUE(DeleteFolderContents(top().string(), true));
  EXPECT_FALSE(fs::exists(top()));
  EXPECT_TRUE(fs::exists(outside.path() / "precious"));

  fs::create_directory_symlink(outside.path(), dir_.path() / "link");
  for (const char* spelling : {"link", "link/", "link/.", "link/./", "link//.//"}) {
    for (bool removeFolders : {false, true}) {
      const std::string path = (dir_.path() / spelling).string();
      EXPECT_FALSE(DeleteFolderContents(path, removeFolders)) << spelling << removeFolders;
      EXPECT_TRUE(fs::exists(outside.path() / "precious")) << spelling << removeFolders;
    }
  }
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "link"));
}

TEST_F(DeleteFolderContentsTest, RefusesProtectedFoldersAndTheirParents) {
  fs::path home = dir_.path() / "home";
  fs::path data = dir_.path() / "share/Varnu";
  fs::create_directories(data);
  fs::create_directory(home);
  Touch(home / "keep");
  Touch(data / "keep");
  ScopedEnv homeEnv("HOME", home.c_str());
  ScopedEnv dataEnv("VARNU_DATA_DIR", data.c_str());
  const std::vector<std::string> imageFolders = {(top() / "sub").string()};

  EXPECT_FALSE(DeleteFolderContents(home.string(), false));
  EXPECT_FALSE(DeleteFolderContents(data.string(), false));
  EXPECT_FALSE(DeleteFolderContents((dir_.path() / "share").string(), true));
  EXPECT_FALSE(DeleteFolderContents((top() / "sub").string(), false, imageFolders));
  EXPECT_FALSE(DeleteFolderContents(top().string() + "/./", true, imageFolders));
  EXPECT_TRUE(fs::exists(home / "keep"));
  EXPECT_TRUE(fs::exists(data / "keep"));
  EXPECT_TRUE(fs::exists(top() / "sub/inner"));
  EXPECT_TRUE(fs::exists(top() / "file"));
}

TEST(ObservatoryFiles, FlagAndPaths) {
  ScopedDataDir data;
  EXPECT_EQ(ReadObsFlag("align_img_conf.dat"), 0);
  WriteObsFlag("align_img_conf.dat", 1);
  EXPECT_EQ(ReadObsFlag("align_img_conf.dat"), 1);
  EXPECT_EQ(ReadFileBytes(data.path() / "obs_align_img_conf.dat"), std::vector<unsigned char>{1});
  WriteFileBytes(data.path() / "obs_empty.dat", {});
  EXPECT_EQ(ReadObsFlag("empty.dat"), 0);

  EXPECT_EQ(GetObsDataPath("align_img_conf.dat", false), data.str() + "/align_img_conf.dat");
  EXPECT_EQ(GetObsDataPath("align_img_conf.dat", true), data.str() + "/obs-1_align_img_conf.dat");
}

TEST(TextFiles, ReadsUtf8WithLineFeeds) {
  TempDir dir;
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"", ""},
      {"a\r\nb\r\n", "a\nb\n"},
      {"\xEF\xBB\xBFK\xC3\xB6ln\rx", "K\xC3\xB6ln\rx"},
  };
  for (const Case& c : cases) {
    Touch(dir.path() / "t.txt", c.bytes);
    std::string out = "old";
    EXPECT_TRUE(ReadUtf8TextFile(dir.str() + "/t.txt", out));
    EXPECT_EQ(out, c.text);
  }
  std::string out = "old";
  EXPECT_FALSE(ReadUtf8TextFile(dir.str() + "/missing.txt", out));
  EXPECT_EQ(out, "old");
}

}  // namespace
