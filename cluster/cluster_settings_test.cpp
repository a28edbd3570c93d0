/*
 * Checks the text forms behind a cluster's setup: the name=value settings and the binary list of
 * worker nodes. The settings case parses strings directly, while the list case goes through a file
 * in a temporary folder, reusing one path and one vector so that each load must replace what the
 * last one left.
 */
#include "cluster/cluster_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(ClusterSettingsFile, ANodeListensOnLoopbackForLoopbackUnlessTold) {
  const ClusterSettings d = ParseClusterSettings("");
  EXPECT_EQ(d.bindAddress, "127.0.0.1");
  EXPECT_TRUE(d.AllowsController("127.0.0.1"));
  EXPECT_FALSE(d.AllowsController("192.168.1.5"));
  // Spaces around names, values and list items are dropped, and a "#" line is ignored.
  const ClusterSettings s = ParseClusterSettings(
      "bind_address = 0.0.0.0\nallowed_controllers=192.168.1.5, 10.0.0.2\n"
      "exchange_timeout_seconds=5\ncompute_timeout_seconds=-3\nchallenge_timeout_seconds=2\n"
      "# note\n");
  EXPECT_EQ(s.bindAddress, "0.0.0.0");
  EXPECT_TRUE(s.AllowsController("10.0.0.2"));
  // A given list replaces the default one, so loopback is refused once it is not named.
  EXPECT_FALSE(s.AllowsController("127.0.0.1"));
  EXPECT_EQ(s.exchangeTimeoutSeconds, 5);
  EXPECT_EQ(s.challengeTimeoutSeconds, 2);
  EXPECT_LT(d.challengeTimeoutSeconds, d.exchangeTimeoutSeconds);
  EXPECT_EQ(s.computeTimeoutSeconds, d.computeTimeoutSeconds);  // out of range: the default
}

}  // namespace

#include "foundation/binary_io.h"
#include "tests/test_support.h"
#include "tracker/worker_node_list.h"

namespace {

TEST(WorkerNodeListFile, TheListKeepsEveryNodeAndTheOldVersionReadsCoefficientOne) {
  varnu::test::TempDir dir;
  const std::string path = (dir.path() / "list_worker_nodes.dat").string();
  const std::vector<WorkerNode> nodes{{"a", "127.0.0.1", 3.0, 4500}, {"b", "host", 0.5, 4501}};
  ASSERT_TRUE(SaveWorkerNodeList(nodes, path));
  // The 8 bytes are version and count; a node takes two 1024-byte texts, a 4-byte port and an
  // 8-byte coefficient, so two nodes make 4128 bytes.
  EXPECT_EQ(varnu::test::ReadFileBytes(path).size(), 8u + 2 * (2048 + 4 + 8));
  std::vector<WorkerNode> back;
  ASSERT_TRUE(LoadWorkerNodeList(back, path));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].hostname, "host");
  EXPECT_EQ(back[1].coefficient, 0.5);

  // A record of this version ends at its port, with no coefficient stored, so loading has to
  // supply 1.0.
  ByteWriter old;
  old.Int32(0x1ffff);
  old.Int32(1);
  WriteTextField(old, "c", 1024);
  WriteTextField(old, "h", 1024);
  old.Int32(4600);
  varnu::test::WriteFileBytes(path, old.bytes());
  ASSERT_TRUE(LoadWorkerNodeList(back, path));
  EXPECT_EQ(back[0].coefficient, 1.0);
  EXPECT_EQ(back[0].port, 4600);

  // One byte short, the last port is incomplete. The load must fail and also clear the node left
  // from the previous load.
  auto cut = old.Take();
  cut.pop_back();
  varnu::test::WriteFileBytes(path, cut);
  EXPECT_FALSE(LoadWorkerNodeList(back, path));
  EXPECT_TRUE(back.empty());
}

}  // namespace
