#include "foundation/regular_file.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/scoped_fifo.h"
#include "tests/test_support.h"

using varnu::test::ScopedFifo;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

namespace {

TEST(RegularFile, OpensARegularFileAndReadsAtAnOffset) {
  TempDir dir;
  WriteFileBytes(dir.path() / "f", {1, 2, 3, 4, 5});
  const std::optional<RegularFile> file = OpenRegularFile(dir.str() + "/f");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size, 5u);
  std::array<unsigned char, 3> out{};
  ASSERT_TRUE(ReadFullyAt(file->fd.get(), 2, out));
  EXPECT_EQ(out, (std::array<unsigned char, 3>{3, 4, 5}));
  EXPECT_FALSE(ReadFullyAt(file->fd.get(), 3, out));  // past the end
}

TEST(RegularFile, OtherKindsAreRefusedWithoutBlocking) {
  TempDir dir;
  const ScopedFifo fifo(dir.path() / "fifo");
  ASSERT_TRUE(fifo.made());
  for (const std::string& path :
       {fifo.str(), dir.str(), std::string("/dev/null"), dir.str() + "/missing"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(fifo.ReadWithin([&] { return OpenRegularFile(path).has_value(); }), false);
  }
}

}  // namespace
