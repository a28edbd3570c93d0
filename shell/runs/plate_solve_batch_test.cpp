#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "astrometry/apply_solution.h"
#include "astrometry/batch_xy_files.h"
#include "astrometry/combined_solution.h"
#include "astrometry/plate_solve_pass.h"
#include "astrometry/plate_solve_state.h"
#include "astrometry/plate_solve_test_service.h"
#include "astrometry/plate_solve_work_folder.h"
#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "imagemodel/wcs_loader.h"
#include "shell/runs/solve_input_test_frames.h"
#include "tests/full_disk.h"
#include "tests/python_oracle.h"
#include "tests/test_paths.h"

namespace {

using namespace varnu::test;
namespace fs = std::filesystem;

ZipHelpers TestZipHelpers() {
  return {.folder = varnu::test::BinDir() + "/bin/000_misc"};
}

// A set of images of one star field, listed in the main dialog, with its work folder.
struct BatchSet {
  SolveInputSet t;
  PlateSolveState& state = t.main.EnsurePlateSolveState();
  std::vector<std::string> originals;

  explicit BatchSet(int images) {
    const TestFrame field = StarField(300, 200, StarGrid(4, 3, 40, 60, 4000), 1, 1.5, 1000.0, 0.0);
    t.List(std::vector<TestFrame>(static_cast<std::size_t>(images), field), 300, 200);
    for (const auto& entry : t.set.entries) originals.push_back(ReadBytes(entry.path));
    state.refImageChoice = 1;
    state.downsample = 4;
    state.extractMode = 1;
    EXPECT_TRUE(CreateOpsFolder());
  }
  const std::string& Path(int i) const { return t.set.entries[static_cast<std::size_t>(i)].path; }
  bool Unchanged(int i) const {
    return ReadBytes(Path(i)) == originals[static_cast<std::size_t>(i)];
  }
  std::string TIsRef(int i) const {
    FitsFile header;
    EXPECT_TRUE(header.Read(Path(i), false));
    const auto value = header.Lookup("T_IS_REF");
    return value ? ParseFitsValue(*value) : "";
  }
};

std::string StatusRecord(int total, int processed, int solved, int end = 0x20013,
                         int version = 0x1ffff) {
  ByteWriter w;
  for (const int field : {version, total, processed, solved, end}) w.Int32(field);
  return Text(w.bytes());
}

struct SolutionRecord {
  std::int32_t index;
  std::string data;
};
std::string CombinedSolution(std::int32_t count, std::int32_t maxSize,
                             const std::vector<SolutionRecord>& records) {
  ByteWriter w;
  w.Int32(count);
  w.Int32(maxSize);
  for (const SolutionRecord& r : records) {
    w.Int32(r.index);
    w.Int32(static_cast<std::int32_t>(r.data.size()));
    w.Bytes(Bytes(r.data));
  }
  return Text(w.bytes());
}

// gzip as python writes it.
std::optional<std::string> Gzip(const std::string& path) {
  const auto out = PythonOutput("import gzip, sys",
                                "d = open(sys.argv[1], 'rb').read()\n"
                                "open(sys.argv[1] + '.gz', 'wb').write(gzip.compress(d))\n"
                                "print('ok')",
                                {path});
  if (!out) return std::nullopt;
  return ReadBytes(path + ".gz");
}

TEST(PlateSolveBatch, ThreadCountsLeaveTwoProcessorsFree) {
  const struct {
    unsigned processors;
    int extraction, application;
  } cases[] = {{1, 8, 6}, {2, 1, 1},  {3, 1, 1},  {4, 2, 2}, {8, 6, 6},
               {9, 7, 6}, {10, 8, 6}, {11, 8, 6}, {16, 8, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractionThreadCount(c.processors), c.extraction) << c.processors;
    EXPECT_EQ(ApplicationThreadCount(c.processors), c.application) << c.processors;
  }
}

TEST(PlateSolveBatch, XYFilesOfEveryImage) {
  {
    SCOPED_TRACE("three images on two threads");
    BatchSet set(3);
    std::int32_t made = 0;
    EXPECT_TRUE(CreateRemainingXYFiles(set.t.main.EnsurePlateSolveState(), 1, 1, made, 4));
    EXPECT_EQ(made, 3);
    const auto lines = set.t.TakeLines();
    EXPECT_TRUE(Logged(lines, "Generating XY files for remaining images..."));
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(
          Logged(lines, "Image [  " + std::to_string(i + 1) + "/  3]: 12 sources extracted"));
      EXPECT_TRUE(fs::is_regular_file(BatchXYFilePath(i)));
    }
    EXPECT_EQ(fs::path(BatchXYFilePath(2)).filename(), "xy_list_img0003");
  }
  {
    SCOPED_TRACE("an image that does not load");
    BatchSet set(3);
    fs::remove(set.Path(1));
    std::int32_t made = 0;
    EXPECT_FALSE(CreateRemainingXYFiles(set.t.main.EnsurePlateSolveState(), 4, 2, made, 16));
    const auto lines = set.t.TakeLines();
    EXPECT_TRUE(Logged(lines, "CreateXYFileForImage: Unable to load image data."));
    EXPECT_TRUE(
        Logged(lines, "ProcessMultiExtract: Unable to create XY file for image number [2]"));
    EXPECT_TRUE(Logged(lines, "Failed to extract sources from [1] images"));
    EXPECT_TRUE(fs::is_regular_file(BatchXYFilePath(2)));
  }
  for (const int images : {1001, 1000}) {
    SCOPED_TRACE(images);
    BatchSet set(1);
    set.t.set.entries.resize(static_cast<std::size_t>(images), set.t.set.entries[0]);
    for (std::size_t i = 1; i < set.t.set.entries.size(); ++i)
      set.t.set.entries[i].path = set.t.dir.str() + "/missing.fits";
    set.state.abortRequested = true;  // a set that goes on stops at once
    std::int32_t made = 0;
    EXPECT_FALSE(CreateRemainingXYFiles(set.t.main.EnsurePlateSolveState(), 4, 1, made, 4));
    const auto lines = set.t.TakeLines();
    const bool tooMany =
        Logged(lines, "Error: More than 1000 images in set; please use a smaller set size.");
    EXPECT_EQ(tooMany, images > 1000);
    EXPECT_EQ(Logged(lines, "CreateRemainingXYFiles: Received abort request."), images <= 1000);
  }
}

TEST(PlateSolveBatch, ConcatenatedFileAppendsXYFilesUpToOneMegabyte) {
  for (const std::uint64_t size : {kMaxBatchXYFileBytes, kMaxBatchXYFileBytes + 1}) {
    SCOPED_TRACE(size);
    BatchSet set(2);
    ASSERT_TRUE(ApplySolution(set.t.main, set.Path(0), Bytes(TanHeader()), true));
    WriteBytes(PlateSolveWorkPath(kUploadResponseFile), "OK [1234-abcd]\n");
    WriteBytes(PlateSolveWorkPath(kSolvedIndexFile), "index-4107.fits\n");
    WriteBytes(BatchXYFilePath(0), std::string(100, 'a'));
    WriteBytes(BatchXYFilePath(1), std::string(size, 'b'));
    const bool zipped =
        ZipRemainingXYFiles(set.t.main.EnsurePlateSolveState(), "abcd", 0, TestZipHelpers());
    const auto lines = set.t.TakeLines();
    const bool fits = size <= kMaxBatchXYFileBytes;
    EXPECT_EQ(zipped, fits);
    EXPECT_EQ(Logged(lines, "AddXYFileToConcatFile: XY file exceeds 1MB."), !fits);
    EXPECT_EQ(
        Logged(lines, "ZipRemainingXYFiles: Unable to write XY files to concatentation file."),
        !fits);
    if (fits) {
      const std::string concat = ReadBytes(PlateSolveWorkPath(kConcatFile));
      EXPECT_EQ(concat.substr(concat.size() - size - 100),
                std::string(100, 'a') + std::string(size, 'b'));
      EXPECT_TRUE(fs::is_regular_file(PlateSolveWorkPath(kConcatCompressedFile)));
    }
  }
}

// A disk that fills while the xy lists are joined: the earlier concatenated file stays, and
// the log names it.
TEST(PlateSolveBatch, AConcatenatedFileThatCannotBeWrittenKeepsTheOldOne) {
  BatchSet set(2);
  ASSERT_TRUE(ApplySolution(set.t.main, set.Path(0), Bytes(TanHeader()), true));
  WriteBytes(PlateSolveWorkPath(kUploadResponseFile), "OK [1234-abcd]\n");
  WriteBytes(PlateSolveWorkPath(kSolvedIndexFile), "index-4107.fits\n");
  WriteBytes(BatchXYFilePath(0), std::string(100, 'a'));
  WriteBytes(BatchXYFilePath(1), std::string(100, 'b'));
  const std::string concat = PlateSolveWorkPath(kConcatFile);
  WriteBytes(concat, "old");
  bool zipped = true;
  {
    ScopedFullDisk full(200);  // room for the header, not for the lists
    zipped = ZipRemainingXYFiles(set.t.main.EnsurePlateSolveState(), "abcd", 0, TestZipHelpers());
  }
  EXPECT_FALSE(zipped);
  const auto lines = set.t.TakeLines();
  EXPECT_TRUE(Logged(lines, "Could not write '" + concat + "'"));
  EXPECT_TRUE(
      Logged(lines, "ZipRemainingXYFiles: Unable to write XY files to concatentation file."));
  EXPECT_EQ(ReadBytes(concat), "old");
  EXPECT_EQ(FolderNames(fs::path(concat).parent_path()).count("concat_file"), 1u);
  for (const std::string& name : FolderNames(fs::path(concat).parent_path()))
    EXPECT_FALSE(name.starts_with("concat_file.tmp")) << name;
}

// Without the reference's solution the header would carry no centre and scale.
TEST(PlateSolveBatch, ConcatenatedFileNeedsTheSolvedReference) {
  BatchSet set(2);
  WriteBytes(PlateSolveWorkPath(kUploadResponseFile), "OK [1234-abcd]\n");
  WriteBytes(PlateSolveWorkPath(kSolvedIndexFile), "index-4107.fits\n");
  WriteBytes(BatchXYFilePath(0), "a");
  WriteBytes(BatchXYFilePath(1), "b");
  EXPECT_FALSE(
      ZipRemainingXYFiles(set.t.main.EnsurePlateSolveState(), "abcd", 0, TestZipHelpers()));
  EXPECT_TRUE(Logged(set.t.TakeLines(),
                     "ZipRemainingXYFiles: Unable to write header to concatentation file."));
}

TEST(PlateSolveBatch, CombinedSolutionFileIsChecked) {
  const std::string solution = TanHeader();
  const auto maxSize = static_cast<std::int32_t>(solution.size());
  const struct {
    const char* name;
    std::string file;
    bool applied;
    const char* text;
  } cases[] = {
      {"no solutions", CombinedSolution(0, maxSize, {}), false,
       "ApplyCombinedSolution: No solutions in file."},
      {"too many solutions", CombinedSolution(100000, maxSize, {}), false,
       "ApplyCombinedSolution: Invalid number of solutions."},
      {"max size 0", CombinedSolution(1, 0, {{1, solution}}), false,
       "ApplyCombinedSolution: Invalid max size."},
      {"max size too big", CombinedSolution(1, 26214401, {{1, solution}}), false,
       "ApplyCombinedSolution: Invalid max size."},
      {"index equal to the image count", CombinedSolution(1, maxSize, {{3, solution}}), false,
       "ApplyCombinedSolution: Invalid idx."},
      {"negative index", CombinedSolution(1, maxSize, {{-1, solution}}), false,
       "ApplyCombinedSolution: Invalid idx."},
      {"a record one byte over the max size", CombinedSolution(1, maxSize - 1, {{1, solution}}),
       false, "ApplyCombinedSolution: Invalid num_bytes"},
      {"a record cut short", CombinedSolution(1, maxSize, {{1, solution}}).substr(0, 100), false,
       "ApplyCombinedSolution: Unable to read solution file."},
      {"a record of the max size", CombinedSolution(1, maxSize, {{1, solution}}), true,
       "Image [  2/  3]: Applying solution..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BatchSet set(3);
    WriteBytes(PlateSolveWorkPath(kCombinedSolutionFile), c.file);
    EXPECT_EQ(ApplyCombinedSolution(set.t.main.EnsurePlateSolveState(), 0, 4), c.applied);
    EXPECT_TRUE(Logged(set.t.TakeLines(), c.text));
    EXPECT_EQ(set.Unchanged(1), !c.applied);
    EXPECT_TRUE(set.Unchanged(2));
  }
}

TEST(PlateSolveBatch, CombinedSolutionSkipsTheReferenceAndImagesWithoutOne) {
  BatchSet set(4);
  std::string other = TanHeader();
  other.replace(other.find("187.5"), 5, "188.5");
  // A later record of an image replaces an earlier one.
  WriteBytes(PlateSolveWorkPath(kCombinedSolutionFile),
             CombinedSolution(4, 26214400,
                              {{0, TanHeader()}, {2, TanHeader()}, {3, TanHeader()}, {0, other}}));
  EXPECT_TRUE(ApplyCombinedSolution(set.t.main.EnsurePlateSolveState(), 2, 16));
  const auto lines = set.t.TakeLines();
  EXPECT_TRUE(Logged(lines, "Image [  3/  4]: Applying solution..."));
  EXPECT_TRUE(Logged(lines, "Image [  2/  4]: No solution; skipping..."));
  EXPECT_TRUE(set.Unchanged(2));
  EXPECT_TRUE(set.Unchanged(1));
  EXPECT_EQ(set.TIsRef(0), "F");
  EXPECT_EQ(set.TIsRef(3), "F");
  FitsFile header;
  ASSERT_TRUE(header.Read(set.Path(0), false));
  EXPECT_EQ(ParseFitsValue(*header.Lookup("CRVAL1")), "188.5");
}

TEST(PlateSolveBatch, CombinedSolutionAfterAbortOrAFailedImage) {
  {
    SCOPED_TRACE("abort before the first record: nothing written, yet success");
    BatchSet set(3);
    WriteBytes(PlateSolveWorkPath(kCombinedSolutionFile),
               CombinedSolution(2, 26214400, {{1, TanHeader()}, {2, TanHeader()}}));
    set.state.abortRequested = true;
    EXPECT_TRUE(ApplyCombinedSolution(set.t.main.EnsurePlateSolveState(), 0, 16));
    EXPECT_TRUE(Logged(set.t.TakeLines(), "ApplyCombinedSolution: Received abort signal"));
    EXPECT_TRUE(set.Unchanged(1));
    EXPECT_TRUE(set.Unchanged(2));
  }
  for (const unsigned processors : {2u, 4u}) {
    SCOPED_TRACE("a failed image ends its thread's share only, processors " +
                 std::to_string(processors));
    BatchSet set(3);
    fs::remove(set.Path(1));
    WriteBytes(PlateSolveWorkPath(kCombinedSolutionFile),
               CombinedSolution(2, 26214400, {{1, TanHeader()}, {2, TanHeader()}}));
    EXPECT_TRUE(ApplyCombinedSolution(set.t.main.EnsurePlateSolveState(), 0, processors));
    EXPECT_TRUE(Logged(set.t.TakeLines(), "ApplyCombinedSolution: Unable to apply solution"));
    // One thread: image 3 came after the failure in the same share; two: it had its own.
    EXPECT_EQ(set.TIsRef(2), processors == 2 ? "" : "F");
  }
}

TEST(PlateSolveBatch, StatusRecordsUntilEveryImageWasWorkedOn) {
  const std::string records = "/plate_solve_results_batch/5678-efgh/batch_done_file_";
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::vector<Answer>>> script;
    bool ok;
    int solved, total;
    std::vector<std::string> texts;
    bool abort = false;
  } cases[] = {
      {"three records",
       {{"000",
         {{404},
          {200, "short"},
          {200, StatusRecord(30, 10, 9, 0x20013, 0x1fffe)},
          {200, StatusRecord(30, 10, 9)}}},
        {"001", {{200, StatusRecord(30, 20, 0, 7)}, {200, StatusRecord(30, 20, 19)}}},
        {"002", {{200, StatusRecord(30, 30, 28)}}}},
       true,
       28,
       30,
       {"Status: [  9/ 30] solutions found.", "Status: [ 19/ 30] solutions found.",
        "Status: [ 28/ 30] solutions found.", "Solved 28/30 images", "Solve time: 4 seconds"}},
      {"none solved",
       {{"000", {{200, StatusRecord(3, 3, 0)}}}},
       false,
       0,
       3,
       {"Status: [  0/  3] solutions found.", "Failed to solve remaining images."}},
      {"service gone",
       {{"000", {{500}}}},
       false,
       0,
       0,
       {"CheckSolveStatusBatch: Unable to check solution status"}},
      {"aborted",
       {{"000", {{404}}}},
       false,
       0,
       0,
       {"CheckSolveStatusBatch: Received abort request."},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BatchSet set(1);
    ScriptedService service;
    FakeClock clock;
    for (const auto& [k, answers] : c.script) service.Script(records + k, answers);
    WriteBytes(PlateSolveWorkPath(kUploadResponseFile), "OK [5678-efgh]\n");
    set.state.abortRequested = c.abort;
    PlateSolveClient client(set.t.main.EnsurePlateSolveState(), service.Service(), clock.Polling());
    std::int32_t solved = -1, total = -1;
    EXPECT_EQ(client.CheckSolveStatusBatch(solved, total), c.ok);
    EXPECT_EQ(solved, c.solved);
    EXPECT_EQ(total, c.total);
    const auto lines = set.t.TakeLines();
    for (const std::string& text : c.texts) EXPECT_TRUE(Logged(lines, text)) << text;
    if (!c.ok) continue;
    // The 404, the short record, the wrong version word and the wrong end word.
    EXPECT_EQ(clock.sleeps, (std::vector<int>{1000, 1000, 1000, 1000}));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Status: [ 19/ 30] solutions found."), 1);
  }
}

TEST(PlateSolveBatch, StatusWaitEndsWhenTheServiceForgetsTheBatchOrStalls) {
  const std::string records = "/plate_solve_results_batch/5678-efgh/batch_done_file_";
  const std::string queue = "/plate_solve_queue_batch/5678-efgh";
  const std::string forgotten =
      "CheckSolveStatusBatch: The service no longer knows request 5678-efgh (it was restarted or "
      "removed the request); no solution";
  const std::string expired = "CheckSolveStatusBatch: Local wait time expired; no solution";
  // 250 s without a record, twice: each wait is below the record wait of 300 s
  std::vector<Answer> late(250, Answer{404});
  late.push_back({200, StatusRecord(2, 1, 1)});
  std::vector<Answer> later = late;
  later.back() = {200, StatusRecord(2, 2, 2)};
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::vector<Answer>>> script;
    bool ok;
    std::string text;
    std::int64_t seconds;  // on the poll's clock when it ended
  } cases[] = {
      {"every path answers 404", {}, false, forgotten, 9},
      {"known but no record comes", {{queue, {{200, "1\n"}}}}, false, expired, 301},
      {"known, then forgotten",
       {{queue, {{200, "1\n"}, {200, "1\n"}, {404}}}, {records + "000", late}},
       false,
       forgotten,
       29},
      {"slow records",
       {{queue, {{200, "0\n"}}}, {records + "000", late}, {records + "001", later}},
       true,
       "Solved 2/2 images",
       500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BatchSet set(1);
    ScriptedService service;
    FakeClock clock;
    for (const auto& [path, answers] : c.script) service.Script(path, answers);
    WriteBytes(PlateSolveWorkPath(kUploadResponseFile), "OK [5678-efgh]\n");
    PlateSolvePolling polling = clock.Polling();
    const auto advance = polling.sleep;
    polling.sleep = [&](int ms) {
      advance(ms);
      if (clock.milliseconds > 3600000) set.state.abortRequested = true;  // a wait without end
    };
    PlateSolveClient client(set.t.main.EnsurePlateSolveState(), service.Service(), polling);
    std::int32_t solved = -1, total = -1;
    EXPECT_EQ(client.CheckSolveStatusBatch(solved, total), c.ok);
    EXPECT_TRUE(Logged(set.t.TakeLines(), c.text)) << c.text;
    EXPECT_EQ(clock.milliseconds / 1000, c.seconds);
  }
}

TEST(PlateSolveBatch, CombinedSolutionDownload) {
  const std::string results = "/plate_solve_results_batch/5678-efgh/";
  const struct {
    const char* name;
    std::vector<Answer> done;
    Answer archive;
    bool ok;
    const char* text;
    int doneRequests;
  } cases[] = {
      {"ready after a wait",
       {{404}, {200, "solved\n"}},
       {200, "gz"},
       true,
       "Retrieved combined solution file OK",
       2},
      {"no solution",
       {{200, "NoSolution\n"}},
       {200, "gz"},
       false,
       "RetrieveCombinedSolution: No solution.",
       1},
      {"never ready",
       {{404}},
       {200, "gz"},
       false,
       "RetrieveCombinedSolution: Unable to retrieve combined solution file.",
       5},
      {"service error",
       {{500}},
       {200, "gz"},
       false,
       "RetrieveCombinedSolution: Error connecting to server.",
       1},
      {"archive missing", {{200, "solved\n"}}, {404}, false, "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BatchSet set(1);
    ScriptedService service;
    FakeClock clock;
    service.Script(results + "done_combined_solution.txt", c.done);
    service.Script(results + "combined_solutions.gz", {c.archive});
    WriteBytes(PlateSolveWorkPath(kUploadResponseFile), "OK [5678-efgh]\n");
    PlateSolveClient client(set.t.main.EnsurePlateSolveState(), service.Service(), clock.Polling());
    EXPECT_EQ(client.RetrieveCombinedSolution(), c.ok);
    const auto lines = set.t.TakeLines();
    if (*c.text) {
      EXPECT_TRUE(Logged(lines, c.text));
    }
    EXPECT_EQ(std::count(service.requests.begin(), service.requests.end(),
                         "GET " + results + "done_combined_solution.txt"),
              c.doneRequests);
    EXPECT_EQ(fs::exists(PlateSolveWorkPath(kCombinedSolutionArchive)) &&
                  ReadBytes(PlateSolveWorkPath(kCombinedSolutionArchive)) == "gz",
              c.ok);
  }
}

TEST(PlateSolveBatch, UploadBodyRefusesFilesOutOfBounds) {
  const struct {
    const char* name;
    std::optional<std::uint64_t> size;
    const char* text;
  } cases[] = {
      {"missing", std::nullopt, "FormatContentFromConcatFile: Could not open file for reading"},
      {"empty", 0, "FormatContentFromConcatFile: File is empty"},
      {"over 8 MB", kMaxBatchUploadBytes + 1,
       "FormatContentFromConcatFile: File size exceeds limit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BatchSet set(1);
    const std::string file = PlateSolveWorkPath(kConcatCompressedFile);
    if (c.size) WriteBytes(file, std::string(*c.size, 'z'));
    EXPECT_FALSE(FormatContentFromConcatFile(set.t.main, file, kPlateSolveBoundary, {}));
    EXPECT_TRUE(Logged(set.t.TakeLines(), c.text));
  }
}

// The concatenated file's header as python's struct module reads it.
const char* const kConcatReader = R"(
import gzip, struct, sys
d = gzip.decompress(open(sys.argv[1], 'rb').read())
o = 0
def take(f):
    global o
    v = struct.unpack_from('<' + f, d, o); o += struct.calcsize('<' + f); return v
def text():
    global o
    (n,) = take('i'); s = d[o:o + n]; o += n; return s.decode()
(v,) = take('i'); id1 = text(); id2 = text(); c3, ds = take('ii'); ra, de, sc, one = take('dddd')
w, h = take('ii'); idx = text(); req = text(); (n,) = take('i'); sizes = take('%di' % n)
print('%x %s %s %d %d %.3f %.3f %.2f %.1f %d %d %r %s %d' % (v, id1, id2, c3, ds, ra, de, sc, one, w, h, idx, req, n))
print(o + sum(sizes) == len(d))
)";

struct ScriptedBatch {
  ScriptedService service;
  std::string combined;

  // The reference request 1234-abcd solved, then batch 5678-efgh of which solvedImages (with
  // their solutions) were solved.
  explicit ScriptedBatch(BatchSet& set, int total, const std::vector<SolutionRecord>& solutions,
                         int solvedCount) {
    service.Script("/upload.php", {{200, "OK [1234-abcd]\n"}});
    service.Script("/plate_solve_queue/1234-abcd", {{200, "0\n"}});
    service.Script("/plate_solve_results/1234-abcd/done.txt", {{200, "solved\n"}});
    service.Script("/plate_solve_results/1234-abcd/my3.solved", {{200, ""}});
    service.Script("/plate_solve_results/1234-abcd/my3.wcs", {{200, TanHeader()}});
    service.Script("/plate_solve_results/1234-abcd/my3.wcs_idx", {{200, "index-4107.fits\n"}});
    service.Script("/upload_batch_solve.php", {{200, "OK [5678-efgh]\n"}});
    service.Script("/plate_solve_queue_batch/5678-efgh", {{200, "0\n"}});
    const std::string results = "/plate_solve_results_batch/5678-efgh/";
    service.Script(results + "batch_done_file_000",
                   {{200, StatusRecord(total, total, solvedCount)}});
    service.Script(results + "done_combined_solution.txt", {{200, "solved\n"}});
    const std::string plain = set.t.dir.str() + "/combined";
    WriteBytes(plain,
               CombinedSolution(static_cast<std::int32_t>(solutions.size()), 26214400, solutions));
    const std::optional<std::string> gz = Gzip(plain);
    if (gz) service.Script(results + "combined_solutions.gz", {{200, *gz}});
  }
};

TEST(PlateSolveBatch, PassSolvesTheWholeSetThroughTheScriptedService) {
  BatchSet set(3);
  set.state.solveAll = true;
  ScriptedBatch batch(set, 3, {{0, TanHeader()}, {1, TanHeader()}, {2, TanHeader()}}, 3);
  FakeClock clock;
  set.state.Run(PlateSolvePassAt(batch.service.Service(), clock.Polling(), TestZipHelpers()));
  set.state.OnRunFinished();
  const auto lines = set.t.TakeLines();
  EXPECT_TRUE(set.state.solved);
  for (const char* text : {"Uploading XY lists...", "Status: [  3/  3] solutions found.",
                           "Solved 3/3 images", "Retrieved combined solution file OK",
                           "Image [  1/  3]: Applying solution...", "Plate solving finished OK."})
    EXPECT_TRUE(Logged(lines, text)) << text;
  EXPECT_EQ(set.TIsRef(0), "T");
  EXPECT_EQ(set.TIsRef(1), "F");
  EXPECT_EQ(set.TIsRef(2), "F");
  // The batch upload's parts, in order.
  const auto& parts = batch.service.uploadParts;
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(parts[0].substr(0, 50), "fileToUpload|varnu-file.fits|application/octet-str");
  EXPECT_EQ(parts[1], "username||application/octet-stream|observer");
  EXPECT_EQ(parts[2], "password||application/octet-stream|" + PasswordDigest("secret"));
  EXPECT_EQ(parts[3].substr(0, 35), "img_info||application/octet-stream|");
  EXPECT_TRUE(parts[3].ends_with(".000000x3x300x200")) << parts[3];
  EXPECT_EQ(parts[4], "submit|||Upload Image");
  const std::string archive = set.t.dir.str() + "/uploaded.gz";
  WriteBytes(archive, parts[0].substr(parts[0].find("octet-stream|") + 13));
  const auto header = PythonOutput("import gzip, struct", kConcatReader, {archive});
  if (!header) GTEST_SKIP() << "python3 is missing";
  EXPECT_EQ(*header,
            "1ffff 1234 abcd 3 4 187.500 -0.500 1.08 1.0 300 200 'index-4107.fits\\n' abcd 3\n"
            "True\n");
}

TEST(PlateSolveBatch, ASolutionFolderTakesTheSolutionsAndLeavesTheImagesAsTheyWere) {
  struct Case {
    const char* what;
    bool toFolder;
  };
  for (const Case c :
       {Case{"into the images (the window)", false}, Case{"into the run's own folder", true}}) {
    SCOPED_TRACE(c.what);
    BatchSet set(0);
    const std::string night = set.t.dir.str() + "/night";
    fs::create_directories(night);
    const TestFrame field = StarField(300, 200, StarGrid(4, 3, 40, 60, 4000), 1, 1.5, 1000.0, 0.0);
    const PixelFrame view = field.view();
    std::vector<std::uint16_t> planes(std::size_t(3) * 300 * 300, 1000);
    for (std::size_t k = 0; k < 3; ++k)
      std::copy(view.pixels.begin(), view.pixels.end(), planes.begin() + k * 300 * 300);
    set.t.set.SetFiles(WriteFitsFrames(night, planes, {3, 300, 120.0, 300, 200}, false), 300, 200);
    const auto before = FolderHashes(night);
    set.state.solveAll = true;
    const std::string folder = night + "_p";
    if (c.toFolder) set.state.solutionFolder = folder;
    ScriptedBatch batch(set, 3, {{0, TanHeader()}, {1, TanHeader()}, {2, TanHeader()}}, 3);
    FakeClock clock;
    set.state.Run(PlateSolvePassAt(batch.service.Service(), clock.Polling(), TestZipHelpers()));
    EXPECT_TRUE(set.state.solved) << ::testing::PrintToString(set.t.TakeLines());
    EXPECT_EQ(FolderHashes(night) == before, c.toFolder);
    // Where the solutions went, the next step finds them.
    for (const RunImageEntry& e : set.t.set.entries) {
      const std::string solved = c.toFolder ? folder + "/" + GetFileNamePart(e.path) : e.path;
      WCSSolution solution;
      EXPECT_TRUE(LoadWCSFromFITS(solution, solved)) << solved;
    }
    EXPECT_EQ(fs::exists(folder), c.toFolder);
  }
}

TEST(PlateSolveBatch, FewerThanHalfSolvedRepeatsThePass) {
  const struct {
    int images, solved;
    bool abort;  // set while the batch is worked on
    bool retry;
  } cases[] = {
      {6, 2, false, true}, {5, 1, false, false}, {7, 3, false, false}, {7, 2, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.solved) + " of " + std::to_string(c.images));
    BatchSet set(c.images);
    set.state.solveAll = true;
    ScriptedBatch batch(set, c.images, {{0, TanHeader()}, {1, TanHeader()}, {2, TanHeader()}},
                        c.solved);
    if (c.abort)
      batch.service.OnRequest("/plate_solve_results_batch/5678-efgh/batch_done_file_000",
                              [&set] { set.state.abortRequested = true; });
    FakeClock clock;
    set.state.Run(PlateSolvePassAt(batch.service.Service(), clock.Polling(), TestZipHelpers()));
    const auto lines = set.t.TakeLines();
    EXPECT_EQ(Logged(lines, "Note: Fewer than half of the images could be solved."),
              c.retry || c.abort);
    EXPECT_EQ(Logged(lines, "Retrying with mode=[2] downsample=[2]"), c.retry);
    EXPECT_EQ(std::count(batch.service.requests.begin(), batch.service.requests.end(),
                         "POST /upload_batch_solve.php"),
              c.retry ? 2 : 1);
    EXPECT_EQ(set.state.solved, !c.abort);
    EXPECT_EQ(set.TIsRef(2), c.abort ? "" : "F");
    EXPECT_TRUE(set.Unchanged(3));
  }
}

// Our own service program with the stand-in solver solves every image of the batch.
TEST(PlateSolveBatch, RunSolvesTheSetWithTheRealService) {
  if (!RealSolveService::Built())
    GTEST_SKIP() << "the service program and its stand-in solver are not built";
  BatchSet set(3);
  set.state.solveAll = true;
  RealSolveService real(set.t.dir.path() / "service");
  ASSERT_GT(real.port(), 0) << real.Log();
  set.state.Run(
      PlateSolvePassAt(real.Service(), RealSolveService::QuickPolling(), TestZipHelpers()));
  set.state.OnRunFinished();
  const auto lines = set.t.TakeLines();
  EXPECT_TRUE(set.state.solved) << real.Log();
  EXPECT_TRUE(Logged(lines, "Solved 3/3 images"));
  for (int i = 0; i < 3; ++i) {
    FitsFile header;
    ASSERT_TRUE(header.Read(set.Path(i), false));
    EXPECT_EQ(ParseFitsValue(*header.Lookup("CTYPE1")), "RA---TAN");
  }
  EXPECT_EQ(set.TIsRef(0), "T");
  EXPECT_EQ(set.TIsRef(2), "F");
  EXPECT_FALSE(fs::exists(PlateSolveWorkFolder()));
  EXPECT_TRUE(real.Stop());
}

}  // namespace
