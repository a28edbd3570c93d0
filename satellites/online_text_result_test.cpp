#include "satellites/online_text_result.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "foundation/binary_io.h"
#include "tests/test_support.h"

namespace {

std::vector<unsigned char> File(std::int32_t type, std::int32_t count, std::int32_t total,
                                const std::vector<std::string>& blocks) {
  ByteWriter w;
  for (std::int32_t v : {0x1ffff, type, count, total}) w.Int32(v);
  for (const std::string& b : blocks) {
    w.Int32(static_cast<std::int32_t>(b.size()));
    w.Bytes({reinterpret_cast<const unsigned char*>(b.data()), b.size()});
  }
  return w.Take();
}

std::vector<unsigned char> Cut(std::vector<unsigned char> bytes, std::size_t count) {
  bytes.resize(bytes.size() - count);
  return bytes;
}

TEST(OnlineTextResultTest, BlocksOfATextAnswer) {
  varnu::test::TempDir dir;
  const auto path = dir.path() / "online_findorb_result.dat";
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
    std::vector<std::string> blocks;
  } cases[] = {
      {"two blocks", File(103, 2, 9, {"first\n", "2nd"}), {"first\n", "2nd"}},
      {"another type", File(101, 1, 9, {"x"}), {}},
      {"no blocks", File(103, 0, 9, {}), {}},
      {"no total", File(103, 1, 0, {"x"}), {}},
      {"block past the total", File(103, 2, 4, {"abc", "toolong"}), {"abc"}},
      {"file cut short", File(103, 2, 9, {"abc"}), {"abc"}},
      {"block longer than the file", Cut(File(103, 2, 104'857'600, {"abc", "defgh"}), 3), {"abc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    varnu::test::WriteFileBytes(path, c.bytes);
    EXPECT_EQ(ReadOnlineTextResult(path.string()), c.blocks);
  }
  EXPECT_TRUE(ReadOnlineTextResult((dir.path() / "missing").string()).empty());

  // What is not a regular file is refused at once instead of being waited on.
  const auto fifo = dir.path() / "fifo.dat";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(ReadOnlineTextResult(fifo.string()).empty());
}

}  // namespace
