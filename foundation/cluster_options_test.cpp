#include "foundation/cluster_options.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

using varnu::test::ReadFileBytes;
using varnu::test::ScopedDataDir;
using varnu::test::WriteFileBytes;

namespace {

std::vector<unsigned char> File(std::uint32_t version, std::vector<unsigned char> record) {
  std::vector<unsigned char> bytes;
  bytes.reserve(4 + record.size());
  for (int shift = 0; shift < 32; shift += 8)
    bytes.push_back(static_cast<unsigned char>(version >> shift));
  bytes.insert(bytes.end(), record.begin(), record.end());
  return bytes;
}

TEST(ClusterOptionsFile, ToggleOnFreshFolderWritesDisabledRecord) {
  ScopedDataDir data;
  ClusterOptions options = LoadClusterOptions();
  EXPECT_TRUE(options.ClusterOperationEnabled());
  ASSERT_TRUE(ToggleClusterOperationFlag(options));
  std::vector<unsigned char> expected = File(0x20001, std::vector<unsigned char>(64, 0));
  EXPECT_EQ(ReadFileBytes(data.path() / "skyloom_conf.dat"), expected);
  EXPECT_FALSE(LoadClusterOptions().ClusterOperationEnabled());
}

TEST(ClusterOptionsFile, KeepsReservedBytesAndIgnoresOtherFiles) {
  std::vector<unsigned char> record(64, 0);
  record[5] = 0x5A;
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    bool enabled;
    unsigned char byte5;
  };
  const Case cases[] = {
      {"own file", File(0x20001, record), false, 0x5A},
      {"older version", File(0x20000, record), true, 0},
      {"short record", File(0x20001, std::vector<unsigned char>(63, 0)), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedDataDir data;
    WriteFileBytes(data.path() / "skyloom_conf.dat", c.bytes);
    ClusterOptions options = LoadClusterOptions();
    EXPECT_EQ(options.ClusterOperationEnabled(), c.enabled);
    EXPECT_EQ(options.bytes[5], c.byte5);
  }
}

}  // namespace
