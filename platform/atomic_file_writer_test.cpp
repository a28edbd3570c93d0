#include "platform/atomic_file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "foundation/binary_io.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;
using varnu::test::ReadFileBytes;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

namespace {

const std::vector<unsigned char> kOld = {9, 9, 9};
const std::vector<unsigned char> kNew = {1, 2};

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

void MakeOld(const fs::path& path) {
  const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// A writer process killed with SIGKILL in the middle of its write; its pid, now gone.
pid_t KilledWriter(const fs::path& target) {
  const pid_t child = ::fork();
  if (child == 0) {
    AtomicFileWriter file;
    if (file.Open(target.string()) && file.Write(kNew)) ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  return child;
}

mode_t Mode(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(AtomicFileWriter, RemovesOnlyStaleTemporariesOfOurOwn) {
  TempDir dir;
  const fs::path target = dir.path() / "track.dat";
  const pid_t gone = KilledWriter(target);
  std::set<std::string> left = Names(dir.path());
  ASSERT_EQ(left.size(), 1u);
  const std::string killed = *left.begin();
  MakeOld(dir.path() / killed);

  const std::string tag = ".0123456789abcdef";
  const std::string dead = std::to_string(gone);
  const std::string kept[] = {
      "fresh.dat.tmp." + dead + tag,                       // its writer may live elsewhere
      "live.dat.tmp." + std::to_string(::getpid()) + tag,  // another thread of ours
      "init.dat.tmp.1" + tag,                              // a running process
      "user.tmp." + dead + ".txt",                         // not our naming
      "short.dat.tmp." + dead + ".0123",
      ".tmp." + dead + tag,
      "upper.dat.tmp." + dead + ".0123456789ABCDEF",
  };
  for (const std::string& name : kept) {
    WriteFileBytes(dir.path() / name, kOld);
    if (!name.starts_with("fresh")) MakeOld(dir.path() / name);
  }
  fs::create_directory(dir.path() / ("folder.tmp." + dead + tag));
  MakeOld(dir.path() / ("folder.tmp." + dead + tag));

  ASSERT_TRUE(WriteFileAtomic((dir.path() / "other.dat").string(), kNew));
  std::set<std::string> expected(std::begin(kept), std::end(kept));
  expected.insert({"other.dat", "folder.tmp." + dead + tag});
  EXPECT_EQ(Names(dir.path()), expected);
  EXPECT_FALSE(fs::exists(target));
}

TEST(AtomicFileWriter, RewriteKeepsTheModeAndTheLink) {
  TempDir dir;
  fs::create_directories(dir.path() / "real");
  fs::create_directories(dir.path() / "links");
  const fs::path file = dir.path() / "real/settings.dat";
  WriteFileBytes(file, kOld);
  ::chmod(file.c_str(), 0640);
  const fs::path link = dir.path() / "links/settings.dat";
  fs::create_symlink("../real/settings.dat", link);
  const fs::path chain = dir.path() / "chain";
  fs::create_symlink(link, chain);

  for (const fs::path& path : {file, link, chain}) {
    SCOPED_TRACE(path);
    WriteFileBytes(file, kOld);
    ASSERT_TRUE(WriteFileAtomic(path.string(), kNew));
    EXPECT_EQ(ReadFileBytes(file), kNew);
    EXPECT_EQ(Mode(file), 0640u);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(chain));
    EXPECT_EQ(Names(dir.path() / "real"), std::set<std::string>{"settings.dat"});
    EXPECT_EQ(Names(dir.path() / "links"), std::set<std::string>{"settings.dat"});
  }

  AtomicFileWriter fresh;
  ASSERT_TRUE(fresh.Open((dir.path() / "new.dat").string(), 0604));
  ASSERT_TRUE(fresh.Write("text") && fresh.Commit());
  EXPECT_EQ(Mode(dir.path() / "new.dat"), 0604u);
}

TEST(AtomicFileWriter, RefusesWhatIsNoRegularFile) {
  TempDir dir;
  const fs::path folder = dir.path() / "folder";
  fs::create_directory(folder);
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  fs::create_symlink(dir.path() / "missing", dir.path() / "dangling");
  fs::create_directory_symlink(folder, dir.path() / "to_folder");
  const std::set<std::string> before = Names(dir.path());
  for (const char* name : {"folder", "fifo", "dangling", "to_folder"}) {
    EXPECT_FALSE(WriteFileAtomic((dir.path() / name).string(), kNew)) << name;
  }
  EXPECT_EQ(Names(dir.path()), before);
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo"));
}

TEST(AtomicFileWriter, UncommittedWriteLeavesNothing) {
  TempDir dir;
  const fs::path path = dir.path() / "f.dat";
  WriteFileBytes(path, kOld);
  {
    AtomicFileWriter file;
    ASSERT_TRUE(file.Open(path.string()));
    ASSERT_TRUE(file.Write(kNew));
  }
  EXPECT_EQ(ReadFileBytes(path), kOld);
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"f.dat"});
}

}  // namespace
