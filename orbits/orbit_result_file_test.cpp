/*
 * Builds result files byte by byte with the shared fixture helpers, reads them back and checks the
 * decoded orbit, the logged lines and the text files left on disk. Most tests go through the
 * fixture class, which writes its input into one temporary folder and lets the reader write into
 * another. The last test takes the route through ProcessOrbitFile, where input and output paths
 * come from the program's own folders.
 */
#include "orbits/orbit_result_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ops_path.h"
#include "orbits/result_file_fixture.h"
#include "orbits/result_file_reader.h"
#include "tests/test_support.h"

namespace {

using varnu::test::AppendTaggedFile;
using varnu::test::OrbitBlock;
using varnu::test::Put;
using varnu::test::PutText;
using varnu::test::ResultFileBytes;
using varnu::test::ResultFileParts;
using varnu::test::ScopedDataDir;

// An empty text gets tag 0 in place of its real tag. ExtractTaggedFile sees that as a different
// tag and writes no file, so Tail("", "x") stands for a result with elements only.
std::vector<unsigned char> Tail(const std::string& mpcFormat, const std::string& elements) {
  std::vector<unsigned char> tail;
  AppendTaggedFile(tail, mpcFormat.empty() ? 0 : kMpcFormatTag, mpcFormat);
  AppendTaggedFile(tail, elements.empty() ? 0 : kElementsTag, elements);
  return tail;
}

std::string TextOf(const std::filesystem::path& path) {
  const auto bytes = varnu::test::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Input and output folders are separate so that OutputNames lists what the reader wrote and not
// the result file itself.
class OrbitResultFileTest : public ::testing::Test {
 protected:
  bool Read(const ResultFileParts& parts) {
    varnu::test::WriteFileBytes(path, ResultFileBytes(parts));
    return ReadRaw();
  }
  bool ReadRaw() {
    // Only the log is emptied here. result keeps its content between reads, so a repeated read
    // shows whether the reader clears the residuals itself.
    logged.clear();
    return ReadOrbitResultFile(path.string(), out.str(), result,
                               [this](std::string_view t) { logged.emplace_back(t); });
  }
  std::vector<std::string> OutputNames() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(out.path()))
      names.push_back(e.path().filename().string());
    // directory_iterator gives no particular order, so the names are sorted before they are
    // compared with a literal list.
    std::sort(names.begin(), names.end());
    return names;
  }

  varnu::test::TempDir folder, out;
  // Initialised from folder, so it has to stay declared after it: members are initialised in
  // declaration order.
  std::filesystem::path path = folder.path() / "online_findorb_result.dat";
  OrbitResult result;
  std::vector<std::string> logged;
};

TEST_F(OrbitResultFileTest, LastBlockGivesTheOrbitAndEveryBlockItsResiduals) {
  // The start dates lie 100 days apart, which lets a residual's date tell which block it came
  // from.
  ASSERT_TRUE(Read(
      {.blocks = {OrbitBlock(400, "first", 5, 2460001.0), OrbitBlock(400, "K24A01B", 7, 2460101.0)},
       .tail = Tail("K24A01B  17.5  0.15 K245Q\r\n", "Orbital elements: K24A01B\n")}));
  EXPECT_TRUE(logged.empty());
  const OrbitSolution& s = result.solution;
  EXPECT_EQ(s.name, "K24A01B");
  EXPECT_EQ(s.stateEpochJd, 2460000.5);
  EXPECT_EQ(s.state[0], 1.25);
  EXPECT_EQ(s.state[5], -0.0125);
  EXPECT_EQ(s.perihelionJd, 2459990.25);
  EXPECT_EQ(s.sigmas[kElementP], 0.01);
  EXPECT_EQ(s.sigmas[kElementNode], 0.09);
  EXPECT_EQ(s.values[kElementP], 3.5);
  EXPECT_EQ(s.values[kElementA], 2.3);
  EXPECT_EQ(s.values[kElementNode], 80.25);
  EXPECT_EQ(s.h, 17.5);
  EXPECT_EQ(s.g, 0.15);
  EXPECT_EQ(result.summary.rms, 0.42);
  EXPECT_EQ(result.summary.pNeo, 0.001);
  EXPECT_EQ(result.summary.moids[2], 0.05);
  EXPECT_EQ(result.summary.lastJd, 2460107.0);
  // The counts are copied from the block's summary and not recomputed from the records: 7 used
  // here, although the last record is marked unused.
  EXPECT_EQ(result.summary.usedCount, 7);
  EXPECT_EQ(result.summary.residualCount, 7);

  ASSERT_EQ(result.residuals.size(), 12u);
  EXPECT_EQ(result.residuals[0].jd, 2460001.0);
  // Index 4 is the last record of the first block and index 5 the first of the second, so the join
  // keeps the file's order.
  EXPECT_EQ(result.residuals[4].jd, 2460005.0);
  EXPECT_EQ(result.residuals[5].jd, 2460101.0);
  const ResidualObs& last = result.residuals[11];
  EXPECT_EQ(last.jd, 2460107.0);
  EXPECT_EQ(last.station, "Z6");
  EXPECT_EQ(last.ra, 16.5);
  EXPECT_EQ(last.raResidual, -1.5);
  EXPECT_EQ(last.decResidual, 0.5);
  EXPECT_EQ(last.magnitude, 99.0);
  EXPECT_EQ(last.elongation, -1.0);
  EXPECT_FALSE(last.used);
  EXPECT_TRUE(result.residuals[10].used);
  EXPECT_EQ(last.r, 2.75);

  EXPECT_EQ(TextOf(out.path() / "received_mpc_fmt.txt"), "K24A01B  17.5  0.15 K245Q\r\n");
  EXPECT_EQ(TextOf(out.path() / "received_elements.txt"), "Orbital elements: K24A01B\n");

  // A second read starts from an empty residual list.
  ASSERT_TRUE(ReadRaw());
  EXPECT_EQ(result.residuals.size(), 12u);
}

// 996 is read like 400 but adds a note. 997 to 999 and the unlisted 401 end the read at the block,
// so the valid texts behind it are not extracted.
TEST_F(OrbitResultFileTest, BlockKindsAndTheirTexts) {
  const struct {
    std::int32_t kind;
    bool ok;
    std::vector<std::string> logged;
  } cases[] = {
      {996,
       true,
       {"Note: More than one object found.  Selecting object having the most observations."}},
      {997, false, {"At least two observations are required."}},
      {998, false, {"No objects found; check the astrometry file and try again."}},
      {999, false, {"An error occurred; check the astrometry file and try again."}},
      {401, false, {"ProcessOrbitFile: Invalid ReqType returned."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // A refused block returns before any target is deleted, so the files written by the accepted
    // 996 case would still be there and fail the empty-folder check for 997.
    std::filesystem::remove_all(out.path());
    std::filesystem::create_directories(out.path());
    EXPECT_EQ(Read({.blocks = {OrbitBlock(c.kind, "chosen", 3, 2460001.0)},
                    .tail = Tail("mpc line\r\n", "elements\n")}),
              c.ok);
    EXPECT_EQ(logged, c.logged);
    // result outlives the loop's passes, so after a refused block it still holds the earlier
    // case's orbit and is not compared.
    if (c.ok) {
      EXPECT_EQ(result.solution.name, "chosen");
      EXPECT_EQ(result.residuals.size(), 3u);
      EXPECT_EQ(OutputNames(),
                (std::vector<std::string>{"received_elements.txt", "received_mpc_fmt.txt"}));
    } else {
      EXPECT_TRUE(OutputNames().empty());
    }
  }
}

TEST_F(OrbitResultFileTest, MissingTaggedFileLeavesNoTextBehind) {
  // Stands for the text of an earlier read. It has to disappear although the new result brings no
  // replacement.
  varnu::test::WriteFileBytes(out.path() / "received_mpc_fmt.txt", {'o', 'l', 'd'});
  ASSERT_TRUE(Read({.blocks = {OrbitBlock(400, "comet", 2, 2460001.0)},
                    .tail = Tail("", "Orbital elements: C/2024 A1\n")}));
  EXPECT_FALSE(std::filesystem::exists(out.path() / "received_mpc_fmt.txt"));
  EXPECT_EQ(TextOf(out.path() / "received_elements.txt"), "Orbital elements: C/2024 A1\n");

  // Another tag gives no file; a size beyond the end of the file gives an empty one.
  std::vector<unsigned char> tail;
  AppendTaggedFile(tail, 555, "");
  AppendTaggedFile(tail, kElementsTag, "");
  // With an empty text the size is the last four bytes of the tail. It now promises 1000 bytes
  // where none follow, so the read fails and an empty file is written.
  varnu::test::Put<std::int32_t>(tail, tail.size() - 4, 1000);
  ASSERT_TRUE(Read({.blocks = {OrbitBlock(400, "comet", 2, 2460001.0)}, .tail = tail}));
  EXPECT_FALSE(std::filesystem::exists(out.path() / "received_mpc_fmt.txt"));
  ASSERT_TRUE(std::filesystem::exists(out.path() / "received_elements.txt"));
  EXPECT_EQ(std::filesystem::file_size(out.path() / "received_elements.txt"), 0u);
}

TEST_F(OrbitResultFileTest, BadFilesAreRefusedWithoutText) {
  const auto good = OrbitBlock(400, "x", 2, 2460001.0);
  auto badMagic = good;
  // The magic 0x1ffff is stored low byte first as ff ff 01 00, so clearing byte 0 turns it into
  // 0x1ff00.
  badMagic[0] = 0;
  // Gives a braced byte list its vector type inside the table. The eight bytes passed to it below
  // are the magic and kind 0x190, which is 400, with no solution after them.
  const auto bad = [&](std::vector<unsigned char> bytes) { return bytes; };
  // The two residual-count cases hold 2 records but claim 3 and -5. The case with badMagic places
  // it behind a good block, so the refusal comes after one block has been accepted.
  const struct {
    const char* name;
    ResultFileParts parts;
  } cases[] = {
      {"ephemeris kind", {.kind = 100, .blocks = {good}}},
      {"no blocks", {.blocks = {good}, .blockCount = 0}},
      {"10000 blocks", {.blocks = {good}, .blockCount = 10000}},
      {"more blocks than the file holds", {.blocks = {good}, .blockCount = 2}},
      {"largest block 0", {.blocks = {good}, .largest = 0}},
      {"largest block above 100 MiB", {.blocks = {good}, .largest = 104'857'601}},
      {"largest block beyond the file", {.blocks = {good}, .largest = 1'000'000}},
      {"block smaller than its size", {.blocks = {good}, .largest = 100}},
      {"block without 0x1ffff", {.blocks = {good, badMagic}}},
      {"more residuals than the block holds", {.blocks = {OrbitBlock(400, "x", 2, 1.0, 3)}}},
      {"negative residual count", {.blocks = {OrbitBlock(400, "x", 2, 1.0, -5)}}},
      {"block shorter than an orbit", {.blocks = {bad({0xff, 0xff, 1, 0, 0x90, 1, 0, 0})}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Read(c.parts));
    // Unlike an error block, a malformed file is refused without a log line.
    EXPECT_TRUE(logged.empty());
    EXPECT_TRUE(OutputNames().empty());
  }
  // From here the path itself is at fault: nothing there, then a directory, then a file that ends
  // after four bytes. The directory has to go before a file can take its name.
  std::filesystem::remove(path);
  EXPECT_FALSE(ReadRaw());
  std::filesystem::create_directory(path);
  EXPECT_FALSE(ReadRaw());
  std::filesystem::remove(path);
  varnu::test::WriteFileBytes(path, {0xff, 0xff, 1, 0});
  EXPECT_FALSE(ReadRaw());
}

TEST(ProcessOrbitFileTest, ReadsTheWorkFolderAndAnEarlierResultIsNotReadAgain) {
  ScopedDataDir data;
  const std::string result = GetOpsPath(kResultFileName);
  std::filesystem::create_directories(OpsFolder());
  std::vector<unsigned char> tail;
  // Fills the place of the first text with tag 0, so only the elements text is expected in the
  // data folder.
  AppendTaggedFile(tail, 0, "");
  AppendTaggedFile(tail, kElementsTag, "e\n");
  varnu::test::WriteFileBytes(
      result, ResultFileBytes({.blocks = {OrbitBlock(400, "ops", 4, 2460001.0)}, .tail = tail}));
  OrbitResult orbit;
  // Passes an empty log function, which the reader has to accept without calling it.
  ASSERT_TRUE(ProcessOrbitFile(orbit, {}));
  EXPECT_EQ(orbit.residuals.size(), 4u);
  EXPECT_EQ(TextOf(data.path() / "received_elements.txt"), "e\n");

  EXPECT_TRUE(DiscardResultFile(result));
  EXPECT_FALSE(std::filesystem::exists(result));
  // orbit still holds the 4 residuals of the first read. They must be gone afterwards although
  // there is no file left to open.
  EXPECT_FALSE(ProcessOrbitFile(orbit, {}));
  EXPECT_TRUE(orbit.residuals.empty());
  EXPECT_TRUE(DiscardResultFile(result));  // nothing left to delete
}

}  // namespace
