#include "foundation/crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Crc32Test, StandardCheckValues) {
  const struct {
    std::string bytes;
    std::uint32_t crc;
  } cases[] = {{"", 0u},
               {"123456789", 0xCBF43926u},
               {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
               {std::string("\0\xff", 2), 0x6CDBFD72u}};
  for (const auto& c : cases) EXPECT_EQ(Crc32(c.bytes), c.crc) << c.bytes;
}

}  // namespace
