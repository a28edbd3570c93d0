/*
 * Tests the key file on a real temporary folder and the challenge arithmetic in memory. The file
 * tests cover creation, the refusal of loose permissions and links, and a race between threads.
 * The challenge tests change one input at a time, so a failure points at the input that is not
 * bound into the HMAC.
 */
#include "cluster/node_key.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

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
  // Mode 0644 leaves 044 after the mask 077, which is enough for a refusal.
  EXPECT_FALSE(LoadNodeKey(path, error));
  // The text shows that the mode was the reason, not a missing or short file.
  EXPECT_NE(error.find("0600"), std::string::npos);
  const std::string link = (dir.path() / "link").string();
  // The mode goes back to 0600 before the load, so the link itself is the only thing left to
  // refuse.
  std::filesystem::create_symlink(path, link);
  ::chmod(path.c_str(), 0600);
  EXPECT_FALSE(LoadNodeKey(link, error));
}

// Nodes started together: every one gets the one key that was made, none fails on the others.
TEST(NodeKeyFile, KeysAskedForAtOnceAreOneKey) {
  varnu::test::TempDir dir;
  const std::string path = (dir.path() / "cluster_key.dat").string();
  constexpr int kStarters = 8;
  // Each thread writes only its own slot of keys and errors, so no lock is needed; the slots are
  // read after the joins.
  std::vector<std::optional<NodeKey>> keys(kStarters);
  std::vector<std::string> errors(kStarters);
  std::atomic<int> ready{0};
  std::vector<std::thread> starters;
  for (int i = 0; i < kStarters; ++i)
    starters.emplace_back([&, i] {
      // The threads wait here until all eight run, so that their calls overlap and several may
      // find no file yet.
      ++ready;
      while (ready < kStarters) std::this_thread::yield();
      keys[static_cast<std::size_t>(i)] =
          LoadOrCreateNodeKey(path, errors[static_cast<std::size_t>(i)]);
    });
  for (std::thread& t : starters) t.join();
  for (int i = 0; i < kStarters; ++i) {
    ASSERT_TRUE(keys[static_cast<std::size_t>(i)]) << errors[static_cast<std::size_t>(i)];
    EXPECT_EQ(keys[static_cast<std::size_t>(i)], keys[0]);
  }
  // Losers of the race must remove their temporary files too, leaving the key as the single entry.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left
}

TEST(NodeKeyFile, OnlyTheAnswerOfTheSameKeyToTheSameChallengePasses) {
  const NodeKey key(32, 1), other(32, 2);
  const NodeChallenge a = MakeChallenge(), b = MakeChallenge();
  EXPECT_NE(a, b);
  EXPECT_TRUE(CheckAnswer(key, a, AnswerChallenge(key, a)));
  EXPECT_FALSE(CheckAnswer(key, a, AnswerChallenge(other, a)));
  // An answer given for b does not serve for a, though the key is the same.
  EXPECT_FALSE(CheckAnswer(key, a, AnswerChallenge(key, b)));
}

TEST(NodeKeyFile, ANodeProofHoldsOnlyForTheKeyAndBothChallengesInTheirOrder) {
  const NodeKey key(32, 1), other(32, 2);
  const NodeChallenge node = MakeChallenge(), client = MakeChallenge();
  const ChallengeAnswer proof = NodeProof(key, node, client);
  EXPECT_TRUE(CheckNodeProof(key, node, client, proof));
  EXPECT_FALSE(CheckNodeProof(other, node, client, proof));
  // Swapping the challenges changes the order in which they are hashed, and so the proof.
  EXPECT_FALSE(CheckNodeProof(key, client, node, proof));
  EXPECT_FALSE(CheckNodeProof(key, node, MakeChallenge(), proof));
  // The controller's own answer sent back is no proof.
  EXPECT_FALSE(CheckNodeProof(key, node, client, AnswerChallenge(key, client)));
}

}  // namespace
