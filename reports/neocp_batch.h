#pragma once
// The two batch jobs of the object repositories "mpc_neocp_pccp" and "mpc_recently_confirmed":
// the observation batch (the NEOCP table page and the page of previous designations, then the
// observations of every object listed) and the element refresh (Find_Orb on every file of the
// two repositories into MPCORB.NEOCP, COMET.NEOCP, MPCORB.RECENT and COMET.RECENT).

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/messages.h"
#include "reports/existing_observations.h"

inline constexpr unsigned kMsgMpcPageDownloaded = 32819;  // to the text form
inline constexpr unsigned kMsgDownloadStatus = 32820;     // main dialog and progress window
inline constexpr const char* kNeocpRepository = "mpc_neocp_pccp";
inline constexpr const char* kRecentRepository = "mpc_recently_confirmed";
inline constexpr const char* kNeocpTablePath = "iau/NEO/toconfirm_tabular.html";
inline constexpr const char* kPrevDesignationsPath = "iau/NEO/ToConfirm_PrevDes.html";

// Find_Orb on one observation file: the elements line and whether they are a comet's.
using ElementsRunner =
    std::function<bool(platform::WindowHandle window, std::optional<std::string_view> file,
                       std::string& elements, bool quiet, bool& comet)>;

struct NeocpBatchLinks {
  platform::WindowHandle mainWindow;  // 32820 and the progress log
  platform::WindowHandle textForm;    // owner of the boxes, receiver of 32819
  // Asked on the main thread: the open progress window (none: empty), its cancel flag, the
  // open repositories window (none: empty).
  std::function<platform::WindowHandle()> progressWindow;
  std::function<bool()> cancelRequested;
  std::function<platform::WindowHandle()> repositoriesWindow;
  ElementsRunner runFindOrb;
};

// The data-folder file of an object in a repository folder: "/" and "\" become "_"; nothing
// for a name that would not stay one plain name inside the folder.
std::optional<std::string> NeocpObjectFile(std::string_view folder, std::string_view object);

// Copies response_mpc_existing_obs.txt over the object's file of the repository "repo_" +
// repository in the data folder (made when missing); false when it was not written.
bool CopyResponseToRepository(std::string_view object, std::string_view repository);

class NeocpBatch {
 public:
  NeocpBatch() = default;
  ~NeocpBatch();
  NeocpBatch(const NeocpBatch&) = delete;
  NeocpBatch& operator=(const NeocpBatch&) = delete;

  // Before any job starts (main thread).
  void SetLinks(NeocpBatchLinks links) { links_ = std::move(links); }
  void SetWindows(platform::WindowHandle mainWindow, platform::WindowHandle textForm) {
    links_.mainWindow = mainWindow;
    links_.textForm = textForm;
  }
  // Tests: hosts other than those of service_hosts.txt.
  void SetHosts(ExistingObsHosts hosts) { hosts_ = std::move(hosts); }

  // Main thread. Refuses with "Download in progress... Please wait." while a page download runs.
  bool StartMpcPageDownload(std::string_view path, int pageIndex);
  // Main thread: 32819 arrived.
  void OnPageDownloaded();
  // Main thread: refuses while either job runs, else starts the element refresh.
  bool StartElementRefresh();
  // A line of the main window's progress log (flags 0).
  void LogLine(std::string_view text) const;

  bool PageDownloadRunning() const { return pageRunning_; }
  bool ObservationsRunning() const { return batchRunning_; }
  bool ElementsRunning() const { return refreshRunning_; }
  // Returns once every job thread has ended (the main thread keeps working meanwhile).
  void Wait();

 private:
  bool RefuseWhileBusy() const;
  void PageThread(std::string path, int pageIndex);
  void BatchThread();
  void RefreshThread();
  // True when cancelled.
  bool DownloadObsFromNeocp();
  bool DownloadObsFromElsewhere();
  bool UpdateElementsFromRepo(const std::string& repository, const std::string& label,
                              const std::string& asteroidFile, const std::string& cometFile);
  platform::WindowHandle OpenProgress(const char* missingText) const;
  bool Cancelled() const;
  void Progress(platform::WindowHandle window, platform::WPARAM what, platform::LPARAM value,
                std::optional<std::string> text = std::nullopt) const;
  void NotifyRepositories() const;
  ExistingObsHosts Hosts() const;
  static void Join(std::thread& thread, const std::atomic<bool>& live);

  NeocpBatchLinks links_;
  std::optional<ExistingObsHosts> hosts_;
  int pageIndex_ = 0;
  std::atomic<bool> pageRunning_{false};
  std::atomic<bool> batchRunning_{false};
  std::atomic<bool> refreshRunning_{false};
  std::atomic<bool> stopping_{false};
  // Cleared as the last step of each thread: joining then never waits on a thread that waits
  // for the main thread.
  std::atomic<bool> pageLive_{false};
  std::atomic<bool> batchLive_{false};
  std::atomic<bool> refreshLive_{false};
  std::thread pageThread_;
  std::thread batchThread_;
  std::thread refreshThread_;
};
