#include "tracker/numbered_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/test_support.h"

namespace {

using varnu::test::TempDir;

TEST(NumberedFileTest, TakenNumbersArePassedOver) {
  TempDir dir;
  std::vector<int> numbers{7, 7, 8};
  std::size_t next = 0;
  const auto pick = [&] { return numbers[next++ % numbers.size()]; };
  const auto first = CreateNumberedFile(dir.str(), "in-%06i.txt", pick);
  const auto second = CreateNumberedFile(dir.str(), "in-%06i.txt", pick);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->path, dir.str() + "/in-000007.txt");
  EXPECT_EQ(second->path, dir.str() + "/in-000008.txt");
  EXPECT_TRUE(WriteAllText(second->fd.get(), "abc"));
  EXPECT_EQ(std::filesystem::file_size(second->path), 3u);
}

TEST(NumberedFileTest, NothingWhenNoNameCanBeCreated) {
  TempDir dir;
  const auto seven = [] { return 7; };
  ASSERT_TRUE(CreateNumberedFile(dir.str(), "in-%06i.txt", seven));
  EXPECT_FALSE(CreateNumberedFile(dir.str(), "in-%06i.txt", seven));
  EXPECT_FALSE(CreateNumberedFile(dir.str() + "/missing", "in-%06i.txt"));
}

}  // namespace
