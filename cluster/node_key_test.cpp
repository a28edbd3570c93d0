#include "cluster/node_key.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/test_support.h"

namespace {

TEST(NodeKeyFile, AKeyIsMadeOwnerOnlyAndRefusedOnceOthersMayReadIt) {
  varnu::test::TempDir dir;
  const std::string path = (dir.path() / "cluster_key.dat").string();
  std::string error;
  const auto key = LoadOrCreateNodeKey(path, error);
  ASSERT_TRUE(key) << error;
  EXPECT_EQ(key->size(), kNodeKeyBytes);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(LoadOrCreateNodeKey(path, error), key);  // kept, not made anew
  ::chmod(path.c_str(), 0644);
  EXPECT_FALSE(LoadNodeKey(path, error));
  EXPECT_NE(error.find("0600"), std::string::npos);
  const std::string link = (dir.path() / "link").string();
  std::filesystem::create_symlink(path, link);
  ::chmod(path.c_str(), 0600);
  EXPECT_FALSE(LoadNodeKey(link, error));
}

TEST(NodeKeyFile, OnlyTheAnswerOfTheSameKeyToTheSameChallengePasses) {
  const NodeKey key(32, 1), other(32, 2);
  const NodeChallenge a = MakeChallenge(), b = MakeChallenge();
  EXPECT_NE(a, b);
  EXPECT_TRUE(CheckAnswer(key, a, AnswerChallenge(key, a)));
  EXPECT_FALSE(CheckAnswer(key, a, AnswerChallenge(other, a)));
  EXPECT_FALSE(CheckAnswer(key, a, AnswerChallenge(key, b)));
}

}  // namespace
