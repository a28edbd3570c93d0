#include "foundation/binary_io.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/scoped_fifo.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;
using varnu::test::ReadFileBytes;
using varnu::test::ScopedFifo;
using varnu::test::TempDir;
using varnu::test::WriteFileBytes;

namespace {

TEST(ByteWriterReader, FieldsAreLittleEndianAndRoundTrip) {
  ByteWriter w;
  w.Int32(-2);
  w.Int64(0x0102030405060708LL);
  w.Double(0.4);
  w.Byte(0xAB);
  w.Zeros(2);
  const std::vector<unsigned char> expectedStart = {0xFE, 0xFF, 0xFF, 0xFF, 0x08, 0x07,
                                                    0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
  ASSERT_EQ(w.bytes().size(), 4u + 8 + 8 + 1 + 2);
  EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), w.bytes().begin()));

  ByteReader r(w.bytes());
  EXPECT_EQ(r.Int32(), -2);
  EXPECT_EQ(r.Int64(), 0x0102030405060708LL);
  EXPECT_EQ(r.Double(), 0.4);
  EXPECT_EQ(r.Byte(), 0xAB);
  EXPECT_TRUE(r.Skip(2));
  EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteWriterReader, ShortDataReadsAsNothingAndKeepsPosition) {
  const std::vector<unsigned char> three = {1, 2, 3};
  ByteReader r(three);
  EXPECT_FALSE(r.Int32());
  EXPECT_FALSE(r.Double());
  unsigned char out[4] = {};
  EXPECT_FALSE(r.Bytes(out));
  EXPECT_FALSE(r.Skip(4));
  EXPECT_EQ(r.position(), 0u);
  EXPECT_EQ(r.Byte(), 1);
  EXPECT_TRUE(r.Bytes(std::span(out, 2)));
  EXPECT_EQ(out[1], 3);
}

TEST(FileBytes, ReadWholeFileIsBounded) {
  TempDir dir;
  WriteFileBytes(dir.path() / "f", {1, 2, 3, 4});
  EXPECT_EQ(ReadWholeFile(dir.str() + "/f", 4), (std::vector<unsigned char>{1, 2, 3, 4}));
  EXPECT_FALSE(ReadWholeFile(dir.str() + "/f", 3));
  EXPECT_FALSE(ReadWholeFile(dir.str() + "/missing", 100));
  EXPECT_FALSE(ReadWholeFile(dir.str(), 100));  // a folder
  EXPECT_EQ(ReadFileHead(dir.str() + "/f", 2), (std::vector<unsigned char>{1, 2}));
  EXPECT_EQ(ReadFileHead(dir.str() + "/f", 10), (std::vector<unsigned char>{1, 2, 3, 4}));
}

TEST(FileBytes, FifoIsRefusedWithoutBlocking) {
  TempDir dir;
  const ScopedFifo fifo(dir.path() / "settings.dat");
  ASSERT_TRUE(fifo.made());
  EXPECT_EQ(fifo.ReadWithin([&] { return ReadWholeFile(fifo.str(), 100).has_value(); }), false);
  EXPECT_EQ(fifo.ReadWithin([&] { return ReadFileHead(fifo.str(), 100).has_value(); }), false);
}

TEST(FileBytes, AtomicWriteReplacesAndLeavesNoTemporary) {
  TempDir dir;
  const std::string path = dir.str() + "/f.dat";
  WriteFileBytes(path, {9, 9, 9, 9, 9});
  const std::vector<unsigned char> bytes = {1, 2};
  EXPECT_TRUE(WriteFileAtomic(path, bytes));
  EXPECT_EQ(ReadFileBytes(path), bytes);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(FileBytes, FailedAtomicWriteKeepsOldFile) {
  TempDir dir;
  const std::vector<unsigned char> bytes = {1};
  EXPECT_FALSE(WriteFileAtomic(dir.str() + "/missing_folder/f.dat", bytes));
  EXPECT_FALSE(WriteFileAtomic("", bytes));
  // A folder in the way: the rename fails and the temporary goes.
  fs::create_directory(dir.path() / "taken");
  WriteFileBytes(dir.path() / "taken/inside", {7});
  EXPECT_FALSE(WriteFileAtomic(dir.str() + "/taken", bytes));
  EXPECT_EQ(ReadFileBytes(dir.path() / "taken/inside"), std::vector<unsigned char>{7});
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

}  // namespace
