// varnu_mpi as a real Open MPI job over the sample night, beside the program's own automatic
// run of the same night and data folder.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cluster/node_process_fixture.h"
#include "platform/process.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tools/sample_night/sample_night.h"
#include "tracker/auto_run_settings.h"
#include "tracker/track_file.h"

namespace fs = std::filesystem;

namespace {

using Track = std::tuple<int, int, std::string>;  // x, y, quality as the CSV writes it

// MPI is an optional part of the build, so the presence of the binary decides whether the fixture
// runs or skips.
bool HasMpi() {
  return fs::exists(varnu::test::BinDir() + "/bin/varnu_mpi");
}

std::vector<std::string> MpiEnvironment(const fs::path& data) {
  // Open MPI refuses root without these; the ranks stay on this machine.
  return {"OMPI_ALLOW_RUN_AS_ROOT=1",       "OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1",
          "OMPI_MCA_btl=self,vader,tcp",    "OMPI_MCA_btl_tcp_if_include=lo",
          "OMPI_MCA_oob_tcp_if_include=lo", "VARNU_DATA_DIR=" + data.string()};
}

platform::ProcessOptions Captured(const fs::path& data) {
  platform::ProcessOptions o;
  o.stdoutTarget.kind = platform::OutputKind::kCapture;
  o.stderrTarget.kind = platform::OutputKind::kCapture;
  o.extraEnvironment = MpiEnvironment(data);
  return o;
}

// The first four entries are for mpirun: more ranks than cores are allowed, then the rank count
// and the program. The last two are passed on to varnu_mpi as image folder and output folder.
std::vector<std::string> MpiArguments(int ranks, const fs::path& folder, const fs::path& out) {
  return {"--oversubscribe",     "-np",
          std::to_string(ranks), varnu::test::BinDir() + "/bin/varnu_mpi",
          folder.string(),       out.string()};
}

// The x, y and quality of each row of a track CSV.
std::multiset<Track> CsvTracks(const fs::path& path) {
  std::istringstream in(cluster_test::ReadText(path));
  // A multiset makes comparisons independent of row order while still counting duplicate rows.
  std::multiset<Track> tracks;
  std::string line;
  std::getline(in, line);
  // rfind with position 0 is a prefix test, so columns after conf are accepted. The check guards
  // the fixed column numbers used below.
  EXPECT_EQ(line.rfind("track_no,calcSpeed,calcPA,obj_num,obj_name,obj_dist,X,Y,qual,conf", 0), 0u)
      << path;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) f.push_back(field);
    // Fields 6, 7 and 8 are X, Y and qual. A blank or cut-off row has fewer than ten fields and is
    // skipped instead of reaching stoi.
    if (f.size() >= 10) tracks.insert({std::stoi(f[6]), std::stoi(f[7]), f[8]});
  }
  return tracks;
}

// The same of a track list, read as the review windows read it.
std::multiset<std::tuple<int, int, double>> ListTracks(const fs::path& path) {
  TrackFile file;
  std::string error;
  EXPECT_TRUE(file.Load(path.string(), error, -1)) << error;
  std::multiset<std::tuple<int, int, double>> tracks;
  // Quality is compared as an exact double, so a difference too small for the CSV's text still
  // shows.
  for (const TrackRecord& t : file.tracks) tracks.insert({t.X, t.Y, t.Quality});
  return tracks;
}

// The sample night with its data folder, whose search box leaves the unknown mover (x 700)
// outside: the data folder's search finds the known asteroid only.
class VarnuMpiNight : public ::testing::Test {
 protected:
  // A skip or a fatal assertion in here keeps the test body from running, so the tests can
  // dereference night_ without a check.
  void SetUp() override {
    if (!HasMpi()) GTEST_SKIP() << "built without MPI";
    SampleNightOptions options;
    options.withSolution = true;
    options.express = false;
    options.speedStart = 1.5;
    options.speedStop = 8.0;
    options.cpuThreads = 2;
    fs::create_directories(data_);
    // Covers the calls made in this process, such as the settings load and save below. The
    // programs started later receive the folder through their own environment.
    varnu::test::ScopedEnv env("VARNU_DATA_DIR", data_.c_str());
    std::string error;
    night_ = WriteSampleNight(dir_.path() / "night", options, error);
    ASSERT_TRUE(night_) << error;
    ASSERT_TRUE(WriteSampleDataFolder(*night_, options, error)) << error;
    AutoRunSettings s;
    // Loaded, changed and saved after the data folder is written, so that just the two crop fields
    // differ from what the sample put there.
    ASSERT_TRUE(LoadAutoRunSettings(s));
    s.cropSearch = true;
    s.cropAmount = 340;
    ASSERT_TRUE(SaveAutoRunSettings(s));
  }

  // `varnu 1` over the night; its output folder.
  fs::path RunProgram() {
    platform::ProcessOptions o;
    o.stdoutTarget = {platform::OutputKind::kFile, dir_.path() / "stdout.txt"};
    o.stderrTarget = {platform::OutputKind::kFile, dir_.path() / "stderr.txt"};
    // The offscreen platform lets the Qt program run on a machine without a display.
    o.extraEnvironment = {"VARNU_DATA_DIR=" + data_.string(), "QT_QPA_PLATFORM=offscreen"};
    const std::string args[] = {"1", night_->obsFolder.string()};
    platform::Process varnu =
        platform::Process::Start(varnu::test::BinDir() + "/bin/varnu", args, o);
    // EXPECT, as gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(varnu.started()) << varnu.error();
    // 15 * 60 * 1000 is 900000 ms, a limit of fifteen minutes.
    EXPECT_TRUE(varnu.Wait(15 * 60 * 1000));
    EXPECT_EQ(varnu.exitCode(), 0) << cluster_test::ReadText(dir_.path() / "stderr.txt");
    // "_o" is appended to the path text, so the output lies beside the image folder, not inside
    // it.
    return night_->obsFolder.string() + "_o";
  }

  platform::ProcessResult RunRanks(int ranks, const fs::path& out) const {
    return platform::RunProcess("/usr/bin/mpirun", MpiArguments(ranks, night_->obsFolder, out),
                                Captured(data_), 15 * 60 * 1000);
  }

  // Creates the folder as well, since varnu_mpi refuses an output folder that does not exist.
  fs::path Folder(const std::string& name) const {
    fs::create_directories(dir_.path() / name);
    return dir_.path() / name;
  }

  // Declared before data_, whose initializer uses it; members are initialized in declaration
  // order.
  varnu::test::TempDir dir_;
  fs::path data_ = dir_.path() / "data";
  std::optional<SampleNight> night_;
};

TEST_F(VarnuMpiNight, OneAndThreeRanksListTheTracksOfTheProgramsOwnRun) {
  const fs::path local = RunProgram();
  const auto expected = CsvTracks(local / "tracks_ascii_all.csv");
  // Without this, two runs that both found nothing would compare equal and pass.
  ASSERT_EQ(expected.size(), 1u) << "the search box keeps the known asteroid only";
  for (const int ranks : {1, 3}) {
    SCOPED_TRACE(ranks);
    const fs::path out = Folder("ranks" + std::to_string(ranks));
    const platform::ProcessResult r = RunRanks(ranks, out);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.errorOutput;
    // The reported count shows one job of that size; three processes that failed to join would
    // each count a single rank.
    EXPECT_NE(r.output.find(std::to_string(ranks) + " ranks"), std::string::npos) << r.output;
    EXPECT_EQ(CsvTracks(out / "tracks_ascii_all.csv"), expected);
    // The CSV and the binary list are separate outputs, so each is compared with its local
    // counterpart.
    EXPECT_EQ(ListTracks(out / "track_list_all.trk"), ListTracks(local / "track_list_all.trk"));
  }
}

TEST_F(VarnuMpiNight, FailuresEndTheJobWithTheirReasonAndWriteNothing) {
  // An output folder that is not there.
  const platform::ProcessResult lost = RunRanks(2, dir_.path() / "none");
  EXPECT_EQ(lost.exitCode, 1) << lost.output;
  EXPECT_NE(lost.errorOutput.find("The output folder does not exist"), std::string::npos)
      << lost.errorOutput;
  // The refused path must not be created on the way to the error.
  EXPECT_FALSE(fs::exists(dir_.path() / "none"));

  // A folder without images.
  const fs::path empty = Folder("empty"), out = Folder("out");
  // Called directly because RunRanks passes the sample night's folder as input.
  const platform::ProcessResult none = platform::RunProcess(
      "/usr/bin/mpirun", MpiArguments(2, empty, out), Captured(data_), 15 * 60 * 1000);
  EXPECT_NE(none.exitCode, 0);
  EXPECT_NE(none.errorOutput.find("At least 3 images are needed"), std::string::npos)
      << none.errorOutput;
  EXPECT_TRUE(fs::is_empty(out));
}

// Bash runs the batch script directly, with the scheduler's variables set by hand, so no Slurm is
// needed. The output folder is deliberately not created: varnu_mpi would refuse it, so success
// also shows that the script makes it.
TEST_F(VarnuMpiNight, TheExampleBatchScriptRunsTheSearch) {
  const fs::path out = dir_.path() / "batch_o";
  platform::ProcessOptions o = Captured(data_);
  // Oversubscription is set through the environment here, because the mpirun command belongs to
  // the script and does not come from MpiArguments.
  o.extraEnvironment.insert(
      o.extraEnvironment.end(),
      {"SLURM_NTASKS=2", "SLURM_CPUS_PER_TASK=2", "OMPI_MCA_rmaps_base_oversubscribe=1",
       "VARNU_MPI=" + varnu::test::BinDir() + "/bin/varnu_mpi"});
  const std::vector<std::string> args{varnu::test::SourceDir() + "/cluster/mpi/varnu_mpi.sbatch",
                                      night_->obsFolder.string(), out.string()};
  const platform::ProcessResult r = platform::RunProcess("/bin/bash", args, o, 15 * 60 * 1000);
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errorOutput;
  EXPECT_NE(r.output.find("2 ranks"), std::string::npos) << r.output;
  const auto tracks = CsvTracks(out / "tracks_ascii_all.csv");
  // The reference is the known object's first position in the sample, which spares a second run of
  // the main program. Each axis may be off by 4: a start at x 300 accepts 296 to 304.
  const FieldPixel start = night_->known.pixels.front();
  EXPECT_TRUE(std::any_of(tracks.begin(), tracks.end(), [&](const Track& t) {
    return std::abs(std::get<0>(t) - start.x) <= 4 && std::abs(std::get<1>(t) - start.y) <= 4;
  })) << cluster_test::ReadText(out / "tracks_ascii_all.csv");
}

// The rank processes below mpirun's own.
std::vector<pid_t> Ranks(pid_t parent) {
  std::vector<pid_t> ranks;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    // Numeric names under /proc are processes; the other entries are system files.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // The line reads like "412 (varnu_mpi) S 400 ...". A process name may itself contain spaces or
    // parentheses, so the last one marks its end, and two characters further the state and the
    // parent's id follow. A process that ended since the folder was listed gives an empty line and
    // is passed over.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || line.find("(varnu_mpi)") == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    // Direct children only, which also keeps out ranks of other jobs on the same machine.
    if (ppid == parent) ranks.push_back(static_cast<pid_t>(std::stoi(name)));
  }
  return ranks;
}

TEST_F(VarnuMpiNight, ARankKilledMidRunEndsTheJobWithoutTracks) {
  const fs::path out = Folder("killed");
  platform::ProcessOptions o = Captured(data_);
  const std::vector<std::string> args = MpiArguments(3, night_->obsFolder, out);
  // Started without waiting, as the test needs mpirun's process id while the job runs.
  platform::Process job = platform::Process::Start("/usr/bin/mpirun", args, o);
  ASSERT_TRUE(job.started()) << job.error();
  // Every rank is past its start once rank 0 says that they search.
  while (job.capturedStdout().find("3 ranks search") == std::string::npos && !job.Wait(20)) {
  }
  // The loop above also stops when the job ends early. No ranks are found then, and the next
  // assertion prints the output of both streams.
  const std::vector<pid_t> ranks = Ranks(job.pid());
  ASSERT_EQ(ranks.size(), 3u) << job.capturedStdout() << job.capturedStderr();
  // SIGKILL cannot be caught, so the rank gets no chance to tell the others. The list is in
  // directory order, so index 1 is simply one of the three and need not be MPI rank 1.
  ASSERT_EQ(::kill(ranks[1], SIGKILL), 0);
  // Running into the limit would mean that the surviving ranks hang, waiting for the lost one.
  ASSERT_TRUE(job.Wait(15 * 60 * 1000));
  EXPECT_NE(job.exitCode(), 0);
  EXPECT_FALSE(job.capturedStderr().empty());
  EXPECT_TRUE(fs::is_empty(out));
}

}  // namespace
