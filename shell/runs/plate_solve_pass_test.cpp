/*
 * Runs whole plate solves on generated star-field images and judges them by what is left behind:
 * log lines, the requests a service saw, and the bytes of the image files. PassRun builds the
 * image set, keeps copies of the file contents, then runs a pass to its end and hands back the
 * log. Two table-driven tests feed that pass scripted answers and a fake clock, one checking
 * success and failure paths, the other the reason passed on to the express log. The last test
 * repeats a successful run against a real service program. Within a test the snapshots come first,
 * then the service setup, then the run, then the comparisons.
 */
#include "astrometry/plate_solve_pass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "astrometry/plate_solve_state.h"
#include "astrometry/plate_solve_test_service.h"
#include "astrometry/plate_solve_work_folder.h"
#include "improc/express_mode_port.h"
#include "shell/runs/solve_input_test_frames.h"
#include "tests/full_disk.h"

namespace {

using namespace varnu::test;
namespace fs = std::filesystem;

// Method, space and path, the form in which the service records a request, so it can be counted
// and compared whole.
const std::string kUpload = "POST /upload.php";

// One image set with its solve settings and a snapshot of the files taken before anything runs.
// Member order matters: state is bound to an object owned by t.main, so t has to be initialised
// first.
struct PassRun {
  SolveInputSet t;
  PlateSolveState& state = t.main.EnsurePlateSolveState();
  std::string image;
  std::string original;
  std::string lastOriginal;
  // Parsed header from before the run. Its card count and size later separate old cards from added
  // ones, and header from pixel data.
  FitsFile before;

  explicit PassRun(int images, bool solveAll) {
    // The same field is used for each image of the set, so a two-image set differs in its files
    // but not in what there is to solve.
    const TestFrame field = StarField(300, 200, StarGrid(4, 3, 40, 60, 4000), 1, 1.5, 1000.0, 0.0);
    t.List(std::vector<TestFrame>(static_cast<std::size_t>(images), field), 300, 200);
    image = t.set.entries[0].path;
    original = ReadBytes(image);
    lastOriginal = ReadBytes(t.set.entries.back().path);
    // EXPECT rather than ASSERT, because ASSERT returns from the enclosing function in a way a
    // constructor does not allow.
    EXPECT_TRUE(before.Read(image, false));
    state.refImageChoice = 1;
    // Both values differ from the mode 2 and downsample 2 of a retry, so the retry's log line
    // shows that the settings really changed.
    state.downsample = 4;
    state.extractMode = 1;
    state.solveAll = solveAll;
  }
  // The run to its end on the main dialog; every plate-solve log line.
  std::vector<std::string> Run(const PlateSolvePass& pass) {
    // The lines are taken after OnRunFinished, so whatever it logs is part of the result as well.
    state.Run(pass);
    state.OnRunFinished();
    return t.TakeLines();
  }
  // Reads the file from disk again and compares header and data byte for byte, so even a rewrite
  // with equal pixels but a changed card counts as a change.
  bool ImageUnchanged() const { return ReadBytes(image) == original; }
};

TEST(PlateSolvePass, ReferenceImageThroughTheScriptedService) {
  const std::string queue = "/plate_solve_queue/1234-abcd";
  const std::string done = "/plate_solve_results/1234-abcd/done.txt";
  const std::string wcs = "/plate_solve_results/1234-abcd/my3.wcs";
  // What happens at the service meanwhile.
  enum Meanwhile { kNothing, kResponseFileSpoilt, kAbortWhileSolving };
  // Each row gives the service's answers for the three stages and what must follow. The absent
  // texts matter as much as the present ones: they prove at which stage the run stopped. Two
  // uploads are expected just for a plain "NoSolution", where the retry submits again; a
  // blacklisted job, a missing solution and an abort stay at one.
  const struct {
    const char* name;
    Meanwhile meanwhile;
    int images;
    bool solveAll;
    Answer queue, done, wcs;
    bool solved;
    int uploads;
    std::vector<std::string> present, absent;
  } cases[] = {
      {"solved",
       kNothing,
       1,
       false,
       {200, "0\n"},
       {200, "solved\n"},
       {200, TanHeader()},
       true,
       1,
       {"Downloading solution file...", "Solution file downloaded OK", "Applying solution...",
        "Found plate scale=[1.08]", "Plate solving finished OK."},
       {"Plate solving failed."}},
      {"without solve-all the set stops after its reference image",
       kNothing,
       2,
       false,
       {200, "0\n"},
       {200, "solved\n"},
       {200, TanHeader()},
       true,
       1,
       {"Solution file downloaded OK", "Plate solving finished OK."},
       {"Uploading XY lists..."}},
      {"no solution",
       kNothing,
       1,
       false,
       {200, "0\n"},
       {200, "NoSolution\n"},
       {200, TanHeader()},
       false,
       2,
       {"CheckSolveStatus: No solution found", "Retrying with mode=[2] downsample=[2]",
        "Plate solving failed."},
       {"Downloading solution file...", "Plate solving finished OK."}},
      {"blacklisted",
       kNothing,
       1,
       false,
       {200, "-3\n"},
       {200, "solved\n"},
       {200, TanHeader()},
       false,
       1,
       {"CheckQueueStatus: Blacklisted.", "Plate solving failed."},
       {"Retrying with mode=[2] downsample=[2]", "CheckSolveStatus: Checking solve status..."}},
      {"solution missing",
       kNothing,
       1,
       false,
       {200, "0\n"},
       {200, "solved\n"},
       {404},
       false,
       1,
       {"Downloading solution file...", "RetrieveSolution: Unable to download solution file",
        "Plate solving failed."},
       {"Solution file downloaded OK", "Retrying with mode=[2] downsample=[2]"}},
      {"response file spoilt",
       kResponseFileSpoilt,
       1,
       false,
       {200, "0\n"},
       {200, "solved\n"},
       {200, TanHeader()},
       false,
       1,
       {"Verification OK", "RetrieveSolution: Unable to read response file",
        "Plate solving failed."},
       {"Downloading solution file...", "Retrying with mode=[2] downsample=[2]"}},
      {"aborted while solving",
       kAbortWhileSolving,
       1,
       false,
       {200, "0\n"},
       {200, "NoSolution\n"},
       {200, TanHeader()},
       false,
       1,
       {"CheckSolveStatus: No solution found", "Plate solving failed."},
       {"Retrying with mode=[2] downsample=[2]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PassRun run(c.images, c.solveAll);
    ScriptedService service;
    FakeClock clock;
    // The bracketed id in this answer is what the later request paths are built from, hence
    // 1234-abcd in the scripted addresses.
    service.Script("/upload.php", {{200, "OK [1234-abcd]\n"}});
    service.Script(queue, {c.queue});
    service.Script(done, {c.done});
    service.Script("/plate_solve_results/1234-abcd/my3.solved", {{200, ""}});
    service.Script(wcs, {c.wcs});
    if (c.meanwhile == kResponseFileSpoilt)
      service.OnRequest("/plate_solve_results/1234-abcd/my3.solved", [] {
        // Overwritten at the moment my3.solved is requested, after the upload and the status
        // checks have already used the id. The row therefore logs "Verification OK" but never
        // reaches the download, which needs the response file again.
        WriteBytes(PlateSolveWorkPath(kUploadResponseFile), "no request\n");
      });
    // The abort arrives together with a "NoSolution" answer that would otherwise cause a second
    // upload; the expected count of one shows that the flag prevents the retry.
    if (c.meanwhile == kAbortWhileSolving)
      service.OnRequest(done, [&run] { run.state.abortRequested = true; });

    const std::vector<std::string> lines =
        run.Run(PlateSolvePassAt(service.Service(), clock.Polling()));
    EXPECT_EQ(run.state.solved, c.solved);
    EXPECT_EQ(std::count(service.requests.begin(), service.requests.end(), kUpload), c.uploads);
    for (const std::string& text : c.present) EXPECT_TRUE(Logged(lines, text)) << text;
    for (const std::string& text : c.absent) EXPECT_FALSE(Logged(lines, text)) << text;
    // The work folder must be gone after failures too, including the row that rewrote a file
    // inside it.
    EXPECT_FALSE(fs::exists(PlateSolveWorkFolder()));
    // ASSERT, since back() on an empty vector is undefined.
    ASSERT_FALSE(service.uploadParts.empty());
    EXPECT_EQ(service.uploadParts.back().substr(0, 12), "submit|||Upl");
    const std::string wantBatch = c.solveAll ? "1x0x0x0x0" : "0x0x0x0x0";
    EXPECT_TRUE(Logged(service.uploadParts, "want_batch||application/octet-stream|" + wantBatch));
    // A failed solve must leave the image untouched; the remaining checks apply to a rewritten
    // file.
    if (!c.solved) {
      EXPECT_TRUE(run.ImageUnchanged());
      continue;
    }
    // Comparing the whole list also catches repeated, extra or reordered requests. Each stage
    // appears once because the first answer already settles it.
    EXPECT_EQ(
        service.requests,
        (std::vector<std::string>{kUpload, "GET " + queue, "GET " + done,
                                  "GET /plate_solve_results/1234-abcd/my3.solved", "GET " + wcs}));
    // Cutting the list to the earlier card count and appending twelve names pins down the tail of
    // the header: these new cards, in this order, and nothing after them.
    std::vector<std::string> expected = HeaderKeywords(run.image);
    expected.resize(run.before.cards().size());
    for (const char* name : {"CTYPE1", "CTYPE2", "EQUINOX", "CRPIX1", "CRPIX2", "CRVAL1", "CRVAL2",
                             "CD1_1", "CD1_2", "CD2_1", "CD2_2", "T_IS_REF"})
      expected.push_back(name);
    EXPECT_EQ(HeaderKeywords(run.image), expected);
    FitsFile after;
    ASSERT_TRUE(after.Read(run.image, false));
    EXPECT_EQ(ParseFitsValue(*after.Lookup("T_IS_REF")), "T");
    // Added cards can make the header longer, so each file is cut at its own header size before
    // the pixel data is compared.
    EXPECT_EQ(ReadBytes(run.image).substr(static_cast<std::size_t>(after.headerSize())),
              run.original.substr(static_cast<std::size_t>(run.before.headerSize())));
    // With solve-all off, the second image must not be written to, although the reference image
    // was solved.
    if (c.images > 1) {
      EXPECT_EQ(ReadBytes(run.t.set.entries.back().path), run.lastOriginal);
    }
  }
}

// Express mode's window at one of its steps, as the end of a run sees it.
class ExpressAtStep : public ExpressModePort, public platform::MessageTarget {
 public:
  // The handle is valid exactly as long as the object lives; unregistering in the destructor keeps
  // messages from reaching a destroyed target.
  ExpressAtStep() : handle_(platform::RegisterTarget(this)) {}
  ~ExpressAtStep() override { platform::UnregisterTarget(handle_); }
  platform::WindowHandle Handle() const override { return handle_; }
  bool ChainInStep() const override { return true; }
  // Stays false so that a failure in these runs comes from the trouble set up by the row, not from
  // an abort.
  bool AbortRequested() const override { return false; }
  platform::LRESULT HandleMessage(platform::Message&) override { return 0; }

 private:
  platform::WindowHandle handle_;
};

// A free loopback port: a server listened there and is gone.
int ClosedPort() {
  Loopback<> gone;
  gone.Start();
  // The port number is copied out before the local server is destroyed on return.
  return gone.port();
}

// Makes a run fail in different ways while express mode is in a step, and checks that its log ends
// with the error followed by one line naming the cause. The image and its folder must come through
// unchanged.
TEST(PlateSolvePass, AFailedRunTellsTheExpressLogWhy) {
  enum Trouble {
    kNoService,
    kFullDisk,
    kFullDiskForCopies,
    kNoSolution,
    kServiceTimeLimit,
    kPastTimeLimit
  };
  const struct {
    const char* name;
    Trouble trouble;
    // <image>: the image's path, <copy>: its copy's, <port>: the port
    std::vector<std::string> plateSolveLines;
    // The single line expected after the error. It can say more than the plate-solve log: for the
    // closed port it includes the port number.
    std::string reason;
  } cases[] = {
      {"nothing listens on the port",
       kNoService,
       {"Unable to establish a connection with '127.0.0.1'", "Upload failed."},
       "Reason: Unable to establish a connection with '127.0.0.1:<port>'"},
      {"the disk fills under the rewrite",
       kFullDisk,
       {"ApplySolution: Unable to open file for writing", "Could not write '<image>'"},
       "Reason: Could not write '<image>'"},
      {"the disk fills under the chain's copies of the images",
       kFullDiskForCopies,
       {"Unable to write '<copy>'"},
       "Reason: Unable to write '<copy>'"},
      {"the service found no solution",
       kNoSolution,
       {"CheckSolveStatus: No solution found"},
       "Reason: CheckSolveStatus: No solution found"},
      {"the service's solver ran out of time",
       kServiceTimeLimit,
       {"CheckSolveStatus: No solution found (time limit of 120 s reached)",
        "Plate solving failed.",
        "Reason: CheckSolveStatus: No solution found (time limit of 120 s reached)"},
       "Reason: CheckSolveStatus: No solution found (time limit of 120 s reached)"},
      {"the service is still solving at the local wait's end",
       kPastTimeLimit,
       {"CheckSolveStatus: Local wait time expired; no solution"},
       "Reason: CheckSolveStatus: Local wait time expired; no solution"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PassRun run(1, false);
    ExpressAtStep express;
    // Has to be attached before the run, whose end reports to it.
    run.t.main.expressMode = &express;
    ScriptedService service;
    FakeClock clock;
    service.Script("/upload.php", {{200, "OK [1234-abcd]\n"}});
    service.Script("/plate_solve_queue/1234-abcd", {{200, "0\n"}});
    // Unscripted, done.txt is not found: the solve is still in progress.
    if (c.trouble != kPastTimeLimit)
      service.Script(
          "/plate_solve_results/1234-abcd/done.txt",
          {{200, c.trouble == kNoSolution         ? "NoSolution\n"
                 : c.trouble == kServiceTimeLimit ? "NoSolution\ntime limit of 120 s reached\n"
                                                  : "solved\n"}});
    service.Script("/plate_solve_results/1234-abcd/my3.solved", {{200, ""}});
    service.Script("/plate_solve_results/1234-abcd/my3.wcs", {{200, TanHeader()}});
    PlateSolveService target = service.Service();
    // Just the port is swapped, so the scripted service stays up but is not the one contacted.
    if (c.trouble == kNoService) target.port = ClosedPort();
    const fs::path copies = run.t.dir.path() / "night_p";
    if (c.trouble == kFullDiskForCopies) run.state.solutionFolder = copies.string();
    const std::string copy = (copies / fs::path(run.image).filename()).string();
    const auto fill = [&](std::string text) {
      for (const auto& [key, value] : {std::pair<std::string, std::string>{"<image>", run.image},
                                       {"<copy>", copy},
                                       {"<port>", std::to_string(target.port)}})
        if (const std::size_t at = text.find(key); at != std::string::npos)
          text.replace(at, key.size(), value);
      return text;
    };
    std::vector<std::string> lines;
    {
      // Room for the work files, not for the image.
      std::optional<ScopedFullDisk> full;
      // The image has 300 x 200 = 60000 pixels, so even at one byte each it does not fit into
      // 32768. The upload and download still work, and the failure falls on the rewrite.
      if (c.trouble == kFullDisk) full.emplace(32768);
      // Much tighter, so that writing the copy already fails.
      if (c.trouble == kFullDiskForCopies) full.emplace(16);
      lines = run.Run(PlateSolvePassAt(target, clock.Polling()));
    }
    EXPECT_FALSE(run.state.solved);
    for (const std::string& text : c.plateSolveLines)
      EXPECT_TRUE(Logged(lines, fill(text))) << text;
    const std::vector<std::string>& log = run.t.window.logLines;
    const auto failed = std::find(log.begin(), log.end(), "Error: Plate solving failed");
    // Must stop here if the line is missing, because failed + 1 would then step past the end.
    ASSERT_NE(failed, log.end());
    // Compares everything after the error line, so a second reason or a trailing message fails the
    // test as well.
    EXPECT_EQ(std::vector<std::string>(failed + 1, log.end()), std::vector{fill(c.reason)});
    EXPECT_TRUE(run.ImageUnchanged());
    // The image must be alone in its folder, which shows that an interrupted rewrite leaves no
    // partial file beside it.
    EXPECT_EQ(FolderNames(fs::path(run.image).parent_path()),
              std::set<std::string>{fs::path(run.image).filename().string()});
  }
}

// Our own service program with the stand-in solver, through the whole run.
TEST(PlateSolvePass, RunSolvesTheReferenceImageWithTheRealService) {
  if (!RealSolveService::Built())
    GTEST_SKIP() << "the service program and its stand-in solver are not built";
  PassRun run(1, false);
  // Works in a folder inside the run's temporary directory. Being declared after run, it is
  // destroyed first, while that directory still exists.
  RealSolveService real(run.t.dir.path() / "service");
  // A port above zero is the sign that the program started; otherwise its own log is printed with
  // the failure.
  ASSERT_GT(real.port(), 0) << real.Log();
  const std::vector<std::string> lines =
      run.Run(PlateSolvePassAt(real.Service(), RealSolveService::QuickPolling()));
  EXPECT_TRUE(run.state.solved);
  EXPECT_TRUE(Logged(lines, "Solution file downloaded OK"));
  EXPECT_TRUE(Logged(lines, "Plate solving finished OK."));
  FitsFile header;
  ASSERT_TRUE(header.Read(run.image, false));
  // The FITS name for right ascension in a tangent-plane projection, showing that a real solution
  // reached the header.
  EXPECT_EQ(ParseFitsValue(*header.Lookup("CTYPE1")), "RA---TAN");
  EXPECT_EQ(ParseFitsValue(*header.Lookup("T_IS_REF")), "T");
  EXPECT_FALSE(fs::exists(PlateSolveWorkFolder()));
  EXPECT_TRUE(real.Stop());
}

}  // namespace
