#include "orbits/find_orb_sandbox.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string Content(const fs::path& path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  return text;
}

TEST(FindOrbSandboxTest, FolderOfAnIndex) {
  varnu::test::ScopedDataDir data;
  const struct {
    int index;
    const char* name;
  } cases[] = {{0, "findorb_thread_000"}, {7, "findorb_thread_007"}, {100, "findorb_thread_100"}};
  for (const auto& c : cases)
    EXPECT_EQ(GetFindOrbSandboxFolder(c.index), (data.path() / c.name).string());
}

struct Installation {
  Installation() {
    for (const char* name : {"find_o64", "environ.def", "sof.txt", "xdesig.txt",
                             "linux_p1550p2650.430", "unrelated.txt"})
      std::ofstream(source.path() / name) << "new " << name;
  }
  std::string Exe() const { return (source.path() / "find_o64").string(); }
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir source;
};

TEST(FindOrbSandboxTest, FreshSandboxGetsTheFilesThatExist) {
  Installation i;
  ASSERT_TRUE(PrepareFindOrbSandbox(true, i.Exe(), 101));
  const fs::path box = GetFindOrbSandboxFolder(101);
  for (const char* name :
       {"find_o64", "environ.def", "sof.txt", "xdesig.txt", "linux_p1550p2650.430"})
    EXPECT_EQ(Content(box / name), std::string("new ") + name);
  EXPECT_FALSE(fs::exists(box / "unrelated.txt"));
  EXPECT_FALSE(fs::exists(box / "elp82.dat"));  // missing at the source: skipped
}

TEST(FindOrbSandboxTest, ExistingSandboxIsReusedKeepingItsEphemeris) {
  Installation i;
  const fs::path box = GetFindOrbSandboxFolder(3);
  fs::create_directories(box);
  for (const char* name : {"find_o64", "sof.txt", "linux_p1550p2650.430", "zobs.txt"})
    std::ofstream(box / name) << "old " << name;
  ASSERT_TRUE(PrepareFindOrbSandbox(true, i.Exe(), 3));
  EXPECT_EQ(Content(box / "find_o64"), "new find_o64");
  EXPECT_EQ(Content(box / "sof.txt"), "new sof.txt");
  EXPECT_EQ(Content(box / "linux_p1550p2650.430"), "old linux_p1550p2650.430");
  EXPECT_EQ(Content(box / "zobs.txt"), "old zobs.txt");
}

TEST(FindOrbSandboxTest, WithoutCopyingOnlyTheFolderIsMade) {
  Installation i;
  ASSERT_TRUE(PrepareFindOrbSandbox(false, i.Exe(), 0));
  const fs::path box = GetFindOrbSandboxFolder(0);
  EXPECT_TRUE(fs::is_directory(box));
  EXPECT_TRUE(fs::is_empty(box));
  EXPECT_TRUE(PrepareFindOrbSandbox(false, i.Exe(), 0));
}

TEST(FindOrbSandboxTest, AFileInTheWayIsAFailure) {
  Installation i;
  std::ofstream(GetFindOrbSandboxFolder(5)) << "not a folder";
  EXPECT_FALSE(PrepareFindOrbSandbox(true, i.Exe(), 5));
}

}  // namespace
