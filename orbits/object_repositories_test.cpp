#include "orbits/object_repositories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using varnu::test::Put;
using varnu::test::PutText;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

// The file layout by hand: version, count, then 256-byte name and 4096-byte folder per entry.
std::vector<unsigned char> ConfFile(std::int32_t version, std::int32_t count,
                                    const std::vector<RepositoryEntry>& entries) {
  std::vector<unsigned char> bytes(8 + entries.size() * 4352, 0);
  Put<std::int32_t>(bytes, 0, version);
  Put<std::int32_t>(bytes, 4, count);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    PutText(bytes, 8 + i * 4352, entries[i].name);
    PutText(bytes, 8 + i * 4352 + 256, entries[i].path);
  }
  return bytes;
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path) {
  const auto bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

const std::vector<std::string> kDefaultNames = {"mpc_neocp_pccp", "mpc_recently_confirmed",
                                                "archived", "recent", "interesting"};

TEST(ObjectRepositoriesTest, MissingFileLeavesTheFiveDefaults) {
  TempDir dir;
  auto list = DefaultRepositories("/data");
  EXPECT_FALSE(LoadRepositories((dir.path() / "repositories_conf.dat").string(), list));
  ASSERT_EQ(list.size(), 5u);
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].name, kDefaultNames[i]);
    EXPECT_EQ(list[i].path, "/data/repo_" + kDefaultNames[i]);
  }
}

TEST(ObjectRepositoriesTest, UnusableFilesAreIgnored) {
  const std::vector<RepositoryEntry> one = {{"mine", "/x/mine"}};
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  };
  auto shortFile = ConfFile(0x1ffff, 2, one);
  const std::vector<Case> cases = {
      {"foreign version", ConfFile(0x20000, 1, one)},
      {"count 50001", ConfFile(0x1ffff, 50001, one)},
      {"negative count", ConfFile(0x1ffff, -1, one)},
      {"count past the end", shortFile},
      {"too short for a head", {0xff, 0xff, 0x01}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path file = dir.path() / "repositories_conf.dat";
    WriteFileBytes(file, c.bytes);
    auto list = DefaultRepositories("/data");
    EXPECT_FALSE(LoadRepositories(file.string(), list)) << c.what;
    EXPECT_EQ(list, DefaultRepositories("/data")) << c.what;
  }
}

TEST(ObjectRepositoriesTest, ReadsAndWritesTheDocumentedLayout) {
  const std::vector<RepositoryEntry> entries = {
      {"twins", "/a"}, {"other", "/b/c"}, {"twins", "/d"}};
  TempDir dir;
  const fs::path file = dir.path() / "repositories_conf.dat";
  WriteFileBytes(file, ConfFile(0x1ffff, 3, entries));
  auto list = DefaultRepositories("/data");
  ASSERT_TRUE(LoadRepositories(file.string(), list));
  EXPECT_EQ(list, entries);

  EXPECT_EQ(RemoveRepositoriesNamed(list, "twins"), 2);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "other");

  const fs::path saved = dir.path() / "saved.dat";
  ASSERT_FALSE(SaveRepositories(saved.string(), entries).has_value());
  EXPECT_EQ(ReadFileBytes(saved), ConfFile(0x1ffff, 3, entries));
}

TEST(ObjectRepositoriesTest, ExistingNameIsRefused) {
  auto list = DefaultRepositories("/data");
  EXPECT_EQ(AddRepository(list, {"archived", "/elsewhere"}).value_or(""),
            "A repository with that name already exists");
  EXPECT_EQ(list.size(), 5u);
  EXPECT_FALSE(AddRepository(list, {"Archived", "/elsewhere"}).has_value());
  EXPECT_EQ(list.size(), 6u);
}

TEST(ObjectRepositoriesTest, CountsTxtFilesOnly) {
  TempDir dir;
  WriteText(dir.path() / "a.txt", "x");
  WriteText(dir.path() / "b.TXT", "x");
  WriteText(dir.path() / "notes.doc", "x");
  fs::create_directory(dir.path() / "c.txt");
  EXPECT_EQ(CountTxtFiles(dir.str()), 2);
  EXPECT_EQ(CountTxtFiles((dir.path() / "missing").string()), 0);
}

TEST(ObjectRepositoriesTest, ObjectFileStaysInsideTheFolder) {
  struct Case {
    const char* designation;
    const char* file;  // empty: refused
  };
  const Case cases[] = {
      {"C/2023 A1", "/repo/C_2023 A1.txt"},
      {"K23A01B", "/repo/K23A01B.txt"},
      {"../evil", ""},
      {"..", ""},
      {"a/../../b", ""},
      {"..\\evil", ""},
      {"", ""},
      {"/", "/repo/_.txt"},
  };
  for (const Case& c : cases) {
    const auto file = RepositoryObjectFile("/repo", c.designation);
    EXPECT_EQ(file.value_or(""), c.file) << c.designation;
  }
}

TEST(ObjectRepositoriesTest, DeleteContentsRemovesOnlyTheFoldersTxtFiles) {
  TempDir dir;
  const fs::path repo = dir.path() / "repo";
  fs::create_directories(repo / "sub");
  WriteText(repo / "a.txt", "x");
  WriteText(repo / "B.TXT", "x");
  WriteText(repo / "notes.doc", "x");
  WriteText(repo / "sub" / "c.txt", "x");
  WriteText(dir.path() / "outside.txt", "keep");
  fs::create_symlink(dir.path() / "outside.txt", repo / "link.txt");

  EXPECT_EQ(DeleteRepositoryTxtFiles(repo.string()), 2);
  EXPECT_FALSE(fs::exists(repo / "a.txt"));
  EXPECT_FALSE(fs::exists(repo / "B.TXT"));
  EXPECT_TRUE(fs::exists(repo / "notes.doc"));
  EXPECT_TRUE(fs::exists(repo / "sub" / "c.txt"));
  EXPECT_TRUE(fs::is_symlink(repo / "link.txt"));
  EXPECT_EQ(ReadText(dir.path() / "outside.txt"), "keep");
}

TEST(ObjectRepositoriesTest, DeleteContentsRefusesKeptFolders) {
  ScopedDataDir data;
  TempDir dir;
  WriteText(data.path() / "kept.txt", "x");
  WriteText(dir.path() / "image.txt", "x");
  fs::create_directory_symlink(dir.path(), dir.path() / "alias");
  const std::vector<std::string> images = {dir.str()};

  EXPECT_EQ(DeleteRepositoryTxtFiles(data.str()), -1);
  EXPECT_EQ(DeleteRepositoryTxtFiles(dir.str(), images), -1);
  EXPECT_EQ(DeleteRepositoryTxtFiles((dir.path() / "alias").string()), -1);
  EXPECT_TRUE(fs::exists(data.path() / "kept.txt"));
  EXPECT_TRUE(fs::exists(dir.path() / "image.txt"));
}

TEST(ObjectRepositoriesTest, AppendStartsOnANewLine) {
  struct Case {
    const char* what;
    const char* before;  // nullptr: no file
    const char* after;
  };
  const Case cases[] = {
      {"no final break", "line one", "line one\r\nnext\r\n"},
      {"final CR LF", "line one\r\n", "line one\r\nnext\r\n"},
      {"final LF", "line one\n", "line one\nnext\r\n"},
      {"empty file", "", "next\r\n"},
      {"no file", nullptr, "next\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path file = dir.path() / "obj.txt";
    if (c.before) WriteText(file, c.before);
    ASSERT_TRUE(AppendToRepositoryFile(file.string(), "next\r\n")) << c.what;
    EXPECT_EQ(ReadText(file), c.after) << c.what;
  }
}

}  // namespace
