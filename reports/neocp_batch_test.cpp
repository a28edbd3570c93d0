#include "reports/neocp_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "orbits/find_orb_config.h"
#include "orbits/find_orb_elements_run.h"
#include "reports/mpc_pages.h"
#include "tests/find_orb_standin.h"
#include "tests/mpc_neocp_standin.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

using varnu::test::FakeMpc;
using varnu::test::MessageBoxRecorder;
using varnu::test::NeocpRow;
using varnu::test::PrevDesItem;
using varnu::test::ScopedDataDir;

std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One progress window as the jobs see it: what it was told.
struct ProgressRecord {
  std::string caption;
  // The -1 means "never told", which keeps a job that reported a total of 0 apart from one that
  // reported nothing.
  long total = -1, current = 0, percent = -1;
  bool cancel = false;
  std::vector<long> totals;  // every total it was given
};

class ProgressTarget : public platform::MessageTarget {
 public:
  // A cancelAt of -1 matches no count from 0 up, so such a window never cancels by itself.
  explicit ProgressTarget(long cancelAt) : cancelAt_(cancelAt) {}
  // The wParam selects what lParam or the text carries: 0 the percentage, 1 the caption, 2 the
  // number of the current object, 3 the total.
  platform::LRESULT HandleMessage(platform::Message& m) override {
    if (m.id != kMsgDownloadStatus) return 0;
    switch (m.wParam) {
      case 0:
        record.percent = static_cast<long>(m.lParam);
        break;
      case 1:
        record.caption = m.text.value_or("");
        break;
      case 2:
        record.current = static_cast<long>(m.lParam);
        // Plays a user who presses cancel just as this object is reported; the job sees it the
        // next time it asks for the flag.
        if (record.current == cancelAt_) record.cancel = true;
        break;
      case 3:
        record.total = static_cast<long>(m.lParam);
        record.totals.push_back(record.total);
        break;
    }
    return 0;
  }
  ProgressRecord record;

 private:
  long cancelAt_;
};

// The main dialog, the text form and the repositories window of the jobs, all on this thread.
class Windows : public platform::MessageTarget {
 public:
  // SetLinks replaces the whole link structure, window handles included, so SetWindows has to come
  // after it. The callbacks capture this object, which ties their use to its lifetime.
  explicit Windows(NeocpBatch& batch) : batch_(batch), form_(*this) {
    main_ = platform::RegisterTarget(this);
    formHandle_ = platform::RegisterTarget(&form_);
    repos_ = platform::RegisterTarget(&repos);
    NeocpBatchLinks links;
    // Looked up at each call, because the progress window changes during a run; the stale handle
    // of a closed window is never given out.
    links.progressWindow = [this] {
      return progress_ ? progressHandle_ : platform::WindowHandle{};
    };
    links.cancelRequested = [this] { return progress_ && progress_->record.cancel; };
    links.repositoriesWindow = [this] { return repos_; };
    batch.SetLinks(std::move(links));
    batch.SetWindows(main_, formHandle_);
  }
  // The jobs must end first: until then they can still call the callbacks above and send to these
  // handles.
  ~Windows() override {
    batch_.Wait();
    CloseProgress();
    for (auto h : {main_, formHandle_, repos_}) platform::UnregisterTarget(h);
  }

  // Each 32820 closes the open progress window, whatever its wParam, and 0 then opens a fresh one.
  // Two halves in a row thus give the calls 0, 0, 1 and two closed records.
  platform::LRESULT HandleMessage(platform::Message& m) override {
    if (m.id == 32793) log.push_back(m.text.value_or(""));
    if (m.id != kMsgDownloadStatus) return 0;
    statusCalls.push_back(static_cast<int>(m.wParam));
    CloseProgress();
    if (m.wParam == 0) {
      progress_ = std::make_unique<ProgressTarget>(cancelAt);
      progressHandle_ = platform::RegisterTarget(progress_.get());
    }
    return 0;
  }

  // Stands for the repositories window and counts the 32794 messages it gets.
  struct Counter : platform::MessageTarget {
    platform::LRESULT HandleMessage(platform::Message& m) override {
      if (m.id == 32794) ++refills;
      return 0;
    }
    int refills = 0;
  } repos;

  // Read when a progress window opens, so a test sets it before the run; it applies to every
  // window opened afterwards.
  long cancelAt = -1;
  std::vector<std::string> log;
  std::vector<int> statusCalls;
  std::vector<ProgressRecord> closed;  // every progress window, in order

 private:
  // The record is copied before the target goes, and the handle is unregistered before the target
  // is destroyed, so no message can reach a dead object. Without an open window nothing happens.
  void CloseProgress() {
    if (!progress_) return;
    closed.push_back(progress_->record);
    platform::UnregisterTarget(progressHandle_);
    progress_.reset();
  }

  // Passes 32819 on to the batch. Without this the chain would stop after the first page, as
  // nothing else here calls OnPageDownloaded.
  struct Form : platform::MessageTarget {
    explicit Form(Windows& w) : windows(w) {}
    platform::LRESULT HandleMessage(platform::Message& m) override {
      if (m.id == kMsgMpcPageDownloaded) windows.batch_.OnPageDownloaded();
      return 0;
    }
    Windows& windows;
  };

  NeocpBatch& batch_;
  Form form_;
  platform::WindowHandle main_, formHandle_, repos_, progressHandle_;
  std::unique_ptr<ProgressTarget> progress_;
};

// Joins caption and text, so one comparison checks the wording, the number and the order of the
// boxes.
std::vector<std::string> BoxTexts(const MessageBoxRecorder& boxes) {
  std::vector<std::string> texts;
  for (const auto& box : boxes.boxes()) texts.push_back(box.caption + ": " + box.text);
  return texts;
}

// With the error code a folder that does not exist reads as an empty set instead of throwing.
std::set<std::string> FolderFiles(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    names.insert(entry.path().filename().string());
  return names;
}

struct BatchStand {
  BatchStand() { batch.SetHosts(mpc.Hosts()); }
  // The work passes from page to page and then to the batch through messages to this thread, so
  // the end is recognised by the closing status 1. The test for an empty list protects back()
  // before the first status has come; Wait then lets the thread finish.
  void RunBatch() {
    ASSERT_TRUE(batch.StartMpcPageDownload(kNeocpTablePath, 0));
    // The batch ends by closing its progress window.
    platform::WaitUntil(
        [this] { return !windows.statusCalls.empty() && windows.statusCalls.back() == 1; });
    batch.Wait();
  }
  ScopedDataDir data;
  MessageBoxRecorder boxes;
  FakeMpc mpc;
  NeocpBatch batch;
  Windows windows{batch};
};

TEST(NeocpObjectFileTest, NamesStayInsideTheRepositoryFolder) {
  const struct {
    const char* object;
    const char* file;  // empty: skipped
  } cases[] = {
      {"C/2024 X1", "/r/C_2024 X1.txt"},
      {"P\\10", "/r/P_10.txt"},
      {"A11bcDE", "/r/A11bcDE.txt"},
      {"../evil", ""},
      {"..\\evil", ""},
      {"a..b", ""},
      {"", ""},
      {"/", "/r/_.txt"},
  };
  // A refused name gives no value and is compared as empty text. Two dots are refused anywhere in
  // the name, even in "a..b", while a lone "/" turns into "_" and is accepted.
  for (const auto& c : cases)
    EXPECT_EQ(NeocpObjectFile("/r", c.object).value_or(""), c.file) << c.object;
}

// Both pages chain into one batch; each repository gets one file per object.
TEST(NeocpBatchTest, ThePagesFillBothRepositories) {
  BatchStand s;
  // The page is filtered by age against the current year, so the items are built from the clock
  // and not from a fixed year.
  const int year = CurrentUtcYear();
  // Of the four rows "ab" is not taken as an object, and "../x" is fetched but gets no file.
  s.mpc.neocpPage = "<table>\n" + NeocpRow("C/2024 X1") + NeocpRow("A11bcDE") + NeocpRow("../x") +
                    NeocpRow("ab") + "</table>\n";
  // 150 items of this year and one three years old, which is left out.
  s.mpc.prevDesPage = "<ul>\n" + PrevDesItem(std::to_string(year - 3) + " ZZ1", "OLD0001");
  for (int i = 1; i <= 150; ++i) {
    char designation[32];
    std::snprintf(designation, sizeof designation, "%d A%03d", year, i);
    s.mpc.prevDesPage += PrevDesItem(designation, "C" + std::to_string(i));
  }
  s.mpc.prevDesPage += "</ul>\n";
  s.RunBatch();

  EXPECT_EQ(BoxTexts(s.boxes), (std::vector<std::string>{"Varnu: Download complete."}));
  const fs::path neocp = s.data.path() / "repo_mpc_neocp_pccp";
  EXPECT_EQ(FolderFiles(neocp), (std::set<std::string>{"C_2024 X1.txt", "A11bcDE.txt"}));
  EXPECT_EQ(Text(neocp / "C_2024 X1.txt"), "observations of C/2024 X1");
  // "../x" taken literally from the repository folder would have landed here.
  EXPECT_FALSE(fs::exists(s.data.path() / "x.txt"));

  const fs::path recent = s.data.path() / "repo_mpc_recently_confirmed";
  const std::set<std::string> files = FolderFiles(recent);
  // Of the 150 items the first 100 in page order are kept, so A100 is in and A101 is out.
  EXPECT_EQ(files.size(), 100u);
  EXPECT_TRUE(files.count(std::to_string(year) + " A100.txt"));
  EXPECT_FALSE(files.count(std::to_string(year) + " A101.txt"));
  // 100 recent objects plus "C/2024 X1", "A11bcDE" and "../x" make 103.
  EXPECT_EQ(s.mpc.Asked().size(), 103u);  // the ".." name is fetched, never stored

  // Must hold before the two records are indexed below.
  ASSERT_EQ(s.windows.closed.size(), 2u);
  EXPECT_EQ(s.windows.closed[0].caption, "Downloading from NEOCP...");
  EXPECT_EQ(s.windows.closed[0].total, 3);
  EXPECT_EQ(s.windows.closed[1].caption, "Downloading from 'Recently Confirmed'...");
  EXPECT_EQ(s.windows.closed[1].total, 100);
  EXPECT_EQ(s.windows.closed[1].current, 100);
  EXPECT_EQ(s.windows.closed[1].percent, 100);
  // The second half opens its window without a closing status for the first; one status 1 ends the
  // whole batch.
  EXPECT_EQ(s.windows.statusCalls, (std::vector<int>{0, 0, 1}));
  // 102 files were stored but only two notices sent, so the repositories window is not refilled
  // for each file.
  EXPECT_EQ(s.windows.repos.refills, 2);
  EXPECT_TRUE(fs::exists(s.data.path() / "response_page_download_NEOCP.txt"));
  EXPECT_TRUE(fs::exists(s.data.path() / "response_page_download_Elsewhere.txt"));
  for (const char* line : {"Downloading 'Recently Confirmed' page...",
                           "Download of 'NEOCP' and 'Recently Confirmed' pages completed OK"})
    EXPECT_NE(std::find(s.windows.log.begin(), s.windows.log.end(), line), s.windows.log.end())
        << line;
}

// A cancel in the NEOCP half stops before the next object and skips the other half.
TEST(NeocpBatchTest, CancelInTheNeocpHalfSkipsTheRest) {
  BatchStand s;
  // The flag goes up when object 2 is reported. That object is still fetched, the third is not.
  s.windows.cancelAt = 2;
  s.mpc.neocpPage = NeocpRow("N000001") + NeocpRow("N000002") + NeocpRow("N000003");
  s.mpc.prevDesPage = PrevDesItem(std::to_string(CurrentUtcYear()) + " B1", "N000009");
  s.RunBatch();
  EXPECT_EQ(s.mpc.Asked(), (std::vector<std::string>{"N000001", "N000002"}));
  EXPECT_EQ(BoxTexts(s.boxes),
            (std::vector<std::string>{"Info: Download of observations canceled"}));
  EXPECT_FALSE(fs::exists(s.data.path() / "repo_mpc_recently_confirmed"));
  EXPECT_EQ(s.windows.statusCalls, (std::vector<int>{0, 1}));
}

TEST(NeocpBatchTest, EmptyPagesSayNoObjectsWereReturned) {
  BatchStand s;
  s.mpc.neocpPage = "<table></table>\n";
  s.mpc.prevDesPage = "<ul></ul>\n";
  s.RunBatch();
  // An empty half has its own box but is no failure: the other half still runs and the batch still
  // ends as complete.
  EXPECT_EQ(BoxTexts(s.boxes),
            (std::vector<std::string>{"Info: Zero objects returned from NEOCP page",
                                      "Info: Zero objects returned from 'Recently Confirmed' page",
                                      "Varnu: Download complete."}));
  EXPECT_TRUE(s.mpc.Asked().empty());
}

// A start while a page is being fetched is refused; one while the batch runs gets through the
// pages and is refused at the batch.
TEST(NeocpBatchTest, SecondStartsAreRefused) {
  BatchStand s;
  s.mpc.neocpPage = NeocpRow("N000001");
  s.mpc.prevDesPage = "<ul></ul>\n";
  // Closed before the start, so the page request is sure to be held and the second start meets a
  // running download.
  s.mpc.pageGate.closed = true;
  ASSERT_TRUE(s.batch.StartMpcPageDownload(kNeocpTablePath, 0));
  platform::WaitUntil([&] { return s.mpc.pageGate.Waiting(); });
  EXPECT_FALSE(s.batch.StartMpcPageDownload(kNeocpTablePath, 0));
  EXPECT_EQ(BoxTexts(s.boxes),
            (std::vector<std::string>{"Error: Download in progress... Please wait."}));
  s.boxes.clear();
  // Has to be closed before the page gate opens; otherwise the batch could be over before the
  // checks below.
  s.mpc.obsGate.closed = true;
  s.mpc.pageGate.Open();
  platform::WaitUntil([&] { return s.mpc.obsGate.Waiting(); });
  ASSERT_TRUE(s.batch.ObservationsRunning());
  EXPECT_FALSE(s.batch.StartElementRefresh());
  // Accepted, because no page download is running any more. It fetches both pages again and is
  // turned away only when it tries to start the batch.
  ASSERT_TRUE(s.batch.StartMpcPageDownload(kNeocpTablePath, 0));
  // The first box comes from the refused element refresh, the second from the refused batch.
  platform::WaitUntil([&] { return s.boxes.boxes().size() >= 2; });
  EXPECT_EQ(BoxTexts(s.boxes),
            (std::vector<std::string>{
                "Error: Observations are currently being downloaded.  Please wait.",
                "Error: Observations are currently being downloaded.  Please wait."}));
  s.mpc.obsGate.Open();
  s.batch.Wait();
  std::lock_guard lock(s.mpc.mutex);
  // Two accepted starts give two posts for each page; the start refused at the beginning posted
  // nothing.
  EXPECT_EQ(s.mpc.pagePosts["/iau/NEO/toconfirm_tabular.html"], 2);
  EXPECT_EQ(s.mpc.pagePosts["/iau/NEO/ToConfirm_PrevDes.html"], 2);
}

// Element refresh with the orbit program stand-in: its answer is steered per file.
struct RefreshStand {
  RefreshStand() {
    const fs::path exe = varnu::test::InstallFindOrbStandin(program.path(), "find_o64", 131075);
    FindOrbConfig config;
    config.mode = kFindOrbLocal;
    config.localPath = exe.string();
    EXPECT_TRUE(SaveFindOrbConfig(config));
    // Both answers are written once and stay; Steer only chooses which of them the program gives.
    // Each temporary stream closes at the end of its statement, so the text is on disk before a
    // run.
    std::ofstream(program.path() / "answer_mpc_fmt.txt", std::ios::binary)
        << kAsteroidLine << "\r\n";
    std::ofstream(program.path() / "answer_elements.txt", std::ios::binary)
        << "Orbital elements: C/2024 X1\nq 0.5 e 1.001 Incl. 45.5 Node 10.25 Peri. 200.0\n";
    NeocpBatchLinks links;
    links.progressWindow = [this] { return progressHandle; };
    links.cancelRequested = [this] { return progress.record.cancel; };
    // Only the program is replaced: after the table is set for this file, the real
    // RunFindOrbForElements does the work.
    links.runFindOrb = [this](platform::WindowHandle w, std::optional<std::string_view> file,
                              std::string& elements, bool quiet, bool& comet) {
      Steer(fs::path(std::string(file.value_or(""))).filename().string());
      return RunFindOrbForElements(w, file, elements, quiet, comet);
    };
    batch.SetLinks(std::move(links));
    batch.SetWindows({}, {});
  }
  // The job may still use the progress handle, so it has to end before the handle is unregistered.
  ~RefreshStand() {
    batch.Wait();
    platform::UnregisterTarget(progressHandle);
  }
  // Comet files ("C_...") answer elements.txt, "notes" files nothing, the others mpc_fmt.txt.
  void Steer(const std::string& name) {
    // Opening the stream empties the table, so no choice is left over from the file before. For a
    // "notes" file it stays empty.
    std::ofstream table(program.path() / "standin_compute.txt");
    if (name.starts_with("notes")) return;
    table << (name.starts_with("C_") ? "elements answer_elements.txt\n"
                                     : "mpc_fmt answer_mpc_fmt.txt\n");
  }
  void Run() {
    ASSERT_TRUE(batch.StartElementRefresh());
    batch.Wait();
  }
  static constexpr const char* kAsteroidLine =
      "K24X01A 17.5  0.15 K24AH 112.21934   73.29187   80.25482   10.58680  0.0785733";
  ScopedDataDir data;
  varnu::test::TempDir program;
  MessageBoxRecorder boxes;
  NeocpBatch batch;
  // One target serves the whole run, so its totals collect over both repositories while caption
  // and counts keep the last value.
  ProgressTarget progress{-1};
  platform::WindowHandle progressHandle = platform::RegisterTarget(&progress);
};

// Makes the folders on the way; binary mode keeps "\r\n" exactly as given.
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(NeocpElementRefreshTest, ElementsGoToTheFilesOfTheirKind) {
  RefreshStand s;
  const std::string obs =
      "     K24X01A  C2024 03 05.50000 12 34 56.78 +12 34 56.7          18.5 V      G96\r\n";
  Write(s.data.path() / "repo_mpc_neocp_pccp" / "A11bcDE.txt", obs);
  Write(s.data.path() / "repo_mpc_neocp_pccp" / "C_2024 X1.txt", obs);
  Write(s.data.path() / "repo_mpc_neocp_pccp" / "notes.txt", "not observations\r\n");
  Write(s.data.path() / "repo_mpc_neocp_pccp" / "other.doc", obs);
  fs::create_directories(s.data.path() / "repo_mpc_recently_confirmed");
  // The upper-case extension must count too: both files of this folder give a line in
  // MPCORB.RECENT.
  Write(s.data.path() / "repo_mpc_recently_confirmed" / "2024 A001.TXT", obs);
  Write(s.data.path() / "repo_mpc_recently_confirmed" / "2024 A002.txt", obs);
  // No comet is in this repository, so the old file has to be gone after the run, not merely left
  // alone.
  Write(s.data.path() / "COMET.RECENT", "stale\r\n");
  s.Run();

  // The streamed text is evaluated only on failure, when there is at least one box for front().
  EXPECT_TRUE(s.boxes.boxes().empty()) << BoxTexts(s.boxes).front();
  const std::string asteroid = std::string(RefreshStand::kAsteroidLine) + "\r\n";
  EXPECT_EQ(Text(s.data.path() / "MPCORB.NEOCP"), asteroid);
  const std::string comet = Text(s.data.path() / "COMET.NEOCP");
  EXPECT_TRUE(comet.starts_with("cmt: ") && comet.ends_with("\r\n")) << comet;
  EXPECT_NE(comet.find("name=[C/2024 X1]"), std::string::npos) << comet;
  EXPECT_EQ(Text(s.data.path() / "MPCORB.RECENT"), asteroid + asteroid);
  EXPECT_FALSE(fs::exists(s.data.path() / "COMET.RECENT"));
  // The notes file is counted, the .doc file is not.
  EXPECT_EQ(s.progress.record.caption, "Updating orbital elements for [MPCORB.RECENT]...");
  EXPECT_EQ(s.progress.record.totals, (std::vector<long>{3, 2}));
  EXPECT_EQ(s.progress.record.current, 2);
}

// An existing but empty folder raises no box, yet the element files of earlier runs are removed
// and a total of 0 is reported.
TEST(NeocpElementRefreshTest, EmptyRepositoriesLeaveNoElementFiles) {
  RefreshStand s;
  fs::create_directories(s.data.path() / "repo_mpc_neocp_pccp");
  fs::create_directories(s.data.path() / "repo_mpc_recently_confirmed");
  for (const char* name : {"MPCORB.NEOCP", "COMET.NEOCP", "MPCORB.RECENT", "COMET.RECENT"})
    Write(s.data.path() / name, "old\r\n");
  s.Run();
  EXPECT_TRUE(s.boxes.boxes().empty());
  for (const char* name : {"MPCORB.NEOCP", "COMET.NEOCP", "MPCORB.RECENT", "COMET.RECENT"})
    EXPECT_FALSE(fs::exists(s.data.path() / name)) << name;
  EXPECT_EQ(s.progress.record.total, 0);
}

TEST(NeocpElementRefreshTest, AMissingRepositoryFolderIsNamedAndCancelStops) {
  RefreshStand s;
  s.Run();
  const std::string folder = (s.data.path() / "repo_mpc_neocp_pccp").string();
  const std::string recent = (s.data.path() / "repo_mpc_recently_confirmed").string();
  // The first missing folder does not end the job; the second is still tried and named.
  EXPECT_EQ(BoxTexts(s.boxes),
            (std::vector<std::string>{"Error: Invalid search path, [" + folder + "/*.txt]",
                                      "Error: Invalid search path, [" + recent + "/*.txt]"}));
  s.boxes.clear();
  Write(fs::path(folder) / "A.txt", "x\r\n");
  Write(fs::path(recent) / "B.txt", "x\r\n");
  // Set before the start. The target is not recreated between runs, so the flag is already up when
  // the job first asks.
  s.progress.record.cancel = true;
  s.Run();
  EXPECT_EQ(BoxTexts(s.boxes),
            (std::vector<std::string>{
                "Info: Update of 'NEOCP/PCCP/Recently Confirmed' elements canceled"}));
  EXPECT_FALSE(fs::exists(s.data.path() / "MPCORB.NEOCP"));
  // The first caption was sent before the cancel took effect, and the second repository was never
  // begun.
  EXPECT_EQ(s.progress.record.caption, "Updating orbital elements for [MPCORB.NEOCP]...");
}

}  // namespace
