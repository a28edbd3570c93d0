#pragma once
// The query of the observations the Minor Planet Center holds for one object: a recipe lists
// the requests; the last response is left in response_mpc_existing_obs.txt of the data folder.
// The recipes ship with the program in 000_misc; one fetched from the program's own server
// replaces the shipped one only when it is not older.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "orbits/find_orb_handoffs.h"
#include "platform/messages.h"

// To the notify window: wParam 1 when the response file was written, else 0; lParam the tag;
// the text says why a download failed, when that is known.
inline constexpr unsigned kMsgExistingObservations = 32794;
// The box for a failed answer: "Download failed", with the reason the answer carries.
std::string DownloadFailedText(const platform::Message& answer);
inline constexpr const char* kExistingObsResponseFile = "response_mpc_existing_obs.txt";

// Where the query goes: the recipe's server and the host every step is fetched from (scheme
// and host, from service_hosts.txt), and the folder of the shipped recipes.
struct ExistingObsHosts {
  std::string recipeServer;
  std::string observationServer;
  std::string recipeFolder{};  // empty: 000_misc beside the program
};
ExistingObsHosts ProgramExistingObsHosts();

// Writes response_mpc_existing_obs.txt on the calling thread; true when it was written. name
// receives the permanent identifier when the recipe switched to one. log: the progress log.
// failure, when given, receives why a false return failed (the host and its answer), if known.
bool DownloadObs(std::string& name, bool neocp, const ExistingObsHosts& hosts,
                 platform::WindowHandle log, std::string* failure = nullptr);

// For an NEOCP query whose response holds no observation: the designation now in use for
// name, from the page of previous NEOCP designations.
std::optional<std::string> FindNewDesignation(std::string_view name, const ExistingObsHosts& hosts,
                                              platform::WindowHandle owner);

class CExistingObservations {
 public:
  // mainWindow: owner of its boxes and receiver of its progress-log lines; status: the status
  // window's text (any thread).
  explicit CExistingObservations(platform::WindowHandle mainWindow,
                                 std::function<void(std::string_view)> status = {});
  ~CExistingObservations();
  CExistingObservations(const CExistingObservations&) = delete;
  CExistingObservations& operator=(const CExistingObservations&) = delete;

  // Refuses with a box while a query runs; the answer comes as kMsgExistingObservations.
  bool StartQuery(std::string_view name, platform::WindowHandle notify, platform::LPARAM tag,
                  bool neocp, bool checkDesignation);
  bool IsBusy() const { return busy_; }
  void Wait();
  void SetHosts(ExistingObsHosts hosts) { hosts_ = std::move(hosts); }

  // The quality analysis's residual run: the job it fills, run by QualityAnalysisThreadBody on
  // its own thread after an earlier run has ended.
  QualityAnalysisJob& QualityJob() { return qualityJob_; }
  void StartQualityRun();
  void WaitQualityRun();

 private:
  void RunQuery(std::string name, platform::WindowHandle notify, platform::LPARAM tag, bool neocp,
                bool checkDesignation);
  bool Download(std::string name, bool neocp, bool checkDesignation, const ExistingObsHosts& hosts,
                std::string& failure);

  void Status(std::string_view text) const {
    if (status_) status_(text);
  }

  platform::WindowHandle mainWindow_;
  std::function<void(std::string_view)> status_;
  std::optional<ExistingObsHosts> hosts_;  // none: read when a query starts
  std::atomic<bool> busy_{false};
  std::thread thread_;
  QualityAnalysisJob qualityJob_;
  std::thread qualityThread_;
};
