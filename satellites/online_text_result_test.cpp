#include "satellites/online_text_result.h"

#include <gtest/gtest.h>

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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    varnu::test::WriteFileBytes(path, c.bytes);
    EXPECT_EQ(ReadOnlineTextResult(path.string()), c.blocks);
  }
  EXPECT_TRUE(ReadOnlineTextResult((dir.path() / "missing").string()).empty());
}

}  // namespace
