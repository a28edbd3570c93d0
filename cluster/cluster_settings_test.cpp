#include "cluster/cluster_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(ClusterSettingsFile, ANodeListensOnLoopbackForLoopbackUnlessTold) {
  const ClusterSettings d = ParseClusterSettings("");
  EXPECT_EQ(d.bindAddress, "127.0.0.1");
  EXPECT_TRUE(d.AllowsController("127.0.0.1"));
  EXPECT_FALSE(d.AllowsController("192.168.1.5"));
  const ClusterSettings s = ParseClusterSettings(
      "bind_address = 0.0.0.0\nallowed_controllers=192.168.1.5, 10.0.0.2\n"
      "exchange_timeout_seconds=5\ncompute_timeout_seconds=-3\n# note\n");
  EXPECT_EQ(s.bindAddress, "0.0.0.0");
  EXPECT_TRUE(s.AllowsController("10.0.0.2"));
  EXPECT_FALSE(s.AllowsController("127.0.0.1"));
  EXPECT_EQ(s.exchangeTimeoutSeconds, 5);
  EXPECT_EQ(s.computeTimeoutSeconds, d.computeTimeoutSeconds);  // out of range: the default
}

}  // namespace
