#include "reports/existing_observations.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "astrometry/plate_solve_service.h"
#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "foundation/service_hosts.h"
#include "platform/http.h"
#include "platform/message_box.h"
#include "reports/mpc_http.h"
#include "reports/mpc_pages.h"
#include "reports/obs_line_readers.h"
#include "reports/obs_recipe.h"

namespace http = platform::http;

namespace {

constexpr unsigned kMsgProgressLogLine = 32793;
constexpr platform::LPARAM kLogFlags = 0x20;
constexpr std::int64_t kMostResponseBytes = std::int64_t{64} << 20;

void LogLine(platform::WindowHandle log, std::string_view text) {
  if (log)
    platform::PostMessage(
        log, platform::MakeTextMessage(kMsgProgressLogLine, std::string(text), 0, kLogFlags));
}

// What a person can act on: the host and what became of the request.
std::string FetchFailureText(const std::string& host, const http::Result& result) {
  switch (result.error) {
    case http::Error::kStatus:
      return host + " answered with status " + std::to_string(result.head.status);
    case http::Error::kConnect:
      return host + " could not be reached";
    case http::Error::kTimeout:
      return host + " did not answer in time";
    default:
      return "the transfer from " + host + " failed" +
             (result.detail.empty() ? "" : ": " + result.detail);
  }
}

// https anywhere, plain http only to this machine. Empty when the page was fetched, else why not.
std::string FetchPage(const std::string& url, const std::string& file) {
  const std::optional<http::UrlParts> parts = http::ParseUrl(url);
  if (!parts) return "[" + url + "] is no address";
  if (parts->scheme != "https" && !(parts->scheme == "http" && IsLoopbackHost(parts->host)))
    return parts->host + " is refused without https";
  http::Request request{.url = url, .fileCap = kMostResponseBytes};
  const http::Result result = http::FetchToFile(request, file);
  return result.ok() ? std::string() : FetchFailureText(parts->host, result);
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A recipe comes from outside: its steps may only name the configured observation server.
bool StepHostAllowed(std::string_view stepHost, const std::string& server) {
  const std::optional<http::UrlParts> parts = http::ParseUrl(server);
  if (!parts) return false;
  const std::string host = LowerCase(stepHost.substr(0, stepHost.find(':')));
  return !host.empty() && host == LowerCase(parts->host);
}

std::string DataFile(std::string_view name) {
  return DataFolderFile("/" + std::string(name));
}

std::string ReadWhole(const std::string& path) {
  std::string text;
  if (!ReadUtf8TextFile(path, text)) return {};
  return text;
}

std::string StepFile(bool neocp, int number) {
  char name[64];
  std::snprintf(name, sizeof name,
                neocp ? "response_mpc_neocp_step%03i.txt" : "response_mpc_regular_step%03i.txt",
                number);
  return DataFile(name);
}

bool EmptyResponseFile(platform::WindowHandle owner) {
  const auto problem =
      WriteWholeFile(DataFile(kExistingObsResponseFile), std::string_view(),
                     "CExistingObservations::ClearObservationsResponseFile: Could not open file "
                     "'response_mpc_existing_obs.txt' for writing");
  if (!problem) return true;
  platform::MessageBox(owner, *problem, "Error");
  return false;
}

bool ResponseHoldsObservations() {
  const std::string file = DataFile(kExistingObsResponseFile);
  ObsLineList list;
  if (IsMpc1992ObsFile(file))
    ReadMpc1992ObsFile(file, list);
  else if (IsAdesPsvObsFile(file))
    ReadAdesPsvObsFile(file, list);
  return !list.empty();
}

// The fetched copy in the data folder unless the shipped one is newer. Only a fetched recipe
// has its step hosts checked: the shipped one is the program's own.
struct ChosenRecipe {
  std::string text{};
  bool shipped = false;
};

std::optional<ChosenRecipe> ChooseRecipe(const std::string& fetched, const std::string& shipped,
                                         platform::WindowHandle log) {
  ChosenRecipe ours{.shipped = true};
  std::string theirs;
  const bool haveOurs = ReadUtf8TextFile(shipped, ours.text);
  const bool haveTheirs = ReadUtf8TextFile(fetched, theirs);
  if (haveTheirs && (!haveOurs || ObsRecipeVersion(theirs) >= ObsRecipeVersion(ours.text)))
    return ChosenRecipe{std::move(theirs)};
  if (!haveOurs) return std::nullopt;
  LogLine(log, "DownloadObs: Using the recipe shipped with the program (version " +
                   std::to_string(ObsRecipeVersion(ours.text)) + ").");
  return ours;
}

}  // namespace

std::optional<std::string> FindNewDesignation(std::string_view name, const ExistingObsHosts& hosts,
                                              platform::WindowHandle owner) {
  if (ResponseHoldsObservations()) return std::nullopt;
  const std::string page = DataFile("response_mpc_page_elsewhere.txt");
  if (!HttpPostForm(owner, hosts.observationServer, "iau/NEO/ToConfirm_PrevDes.html", page))
    return std::nullopt;
  std::vector<DesignationPair> pairs;
  const int year = CurrentUtcYear();
  std::istringstream lines(ReadWhole(page));
  for (std::string line; std::getline(lines, line);)
    ParsePrevDesignationItem(line, pairs, 1000, year);
  for (const DesignationPair& pair : pairs)
    if (pair.former == name) return pair.designation;
  return std::nullopt;
}

std::string DownloadFailedText(const platform::Message& answer) {
  if (!answer.text || answer.text->empty()) return "Download failed";
  return "Download failed: " + *answer.text;
}

ExistingObsHosts ProgramExistingObsHosts() {
  const ServiceHosts hosts = LoadServiceHosts();
  return {hosts.updateService, hosts.minorPlanetCenter};
}

bool DownloadObs(std::string& name, bool neocp, const ExistingObsHosts& hosts,
                 platform::WindowHandle log, std::string* failure) {
  std::string why;
  LogLine(log, "DownloadObs: Generating request...");
  const char* recipeName =
      neocp ? "recipe_download_obs_neocp.txt" : "recipe_download_obs_regular2.txt";
  const std::string recipeFile = DataFile(recipeName);
  if (!FetchPage(hosts.recipeServer + "/mpc/" + recipeName, recipeFile).empty())
    LogLine(log, "DownloadObs: Failed to retrieve recipe.");
  const std::string folder =
      hosts.recipeFolder.empty() ? GetExeFolder() + "/000_misc" : hosts.recipeFolder;
  const std::optional<ChosenRecipe> recipe =
      ChooseRecipe(recipeFile, folder + "/" + recipeName, log);
  if (!recipe) return false;
  const std::string& recipeText = recipe->text;
  // The recipe names the requests; they go to the observation server of the settings.
  const ObsRecipeRun run{
      .fetch =
          [&](const ObsRecipeStep& step, int number) {
            if (!recipe->shipped && !StepHostAllowed(step.host, hosts.observationServer)) {
              why = "the recipe named another host, " + step.host;
              LogLine(log, "DownloadObs: Refused step host [" + step.host + "]");
              return false;
            }
            why = FetchPage(hosts.observationServer + step.path, StepFile(neocp, number));
            return why.empty();
          },
      .response = [&](int number) { return ReadWhole(StepFile(neocp, number)); },
      .log = [&](std::string_view text) { LogLine(log, text); },
  };
  int last = 0;
  RecipeOutcome outcome = ExecuteObsRecipe(ParseObsRecipe(recipeText, name), name, run, last);
  if (outcome == RecipeOutcome::kSwitched)
    outcome = ExecuteObsRecipe(ParseObsRecipe(recipeText, name), name, run, last);
  if (outcome == RecipeOutcome::kDone) {
    const std::string response = DataFile(kExistingObsResponseFile);
    if (CopyFileNarrow(StepFile(neocp, last), response, false)) return true;
    why = CouldNotWriteText(response);
    LogLine(log, why);
  }
  if (failure) *failure = why;
  return false;
}

CExistingObservations::CExistingObservations(platform::WindowHandle mainWindow,
                                             std::function<void(std::string_view)> status)
    : mainWindow_(mainWindow), status_(std::move(status)) {}

CExistingObservations::~CExistingObservations() {
  Wait();
  WaitQualityRun();
}

void CExistingObservations::StartQualityRun() {
  WaitQualityRun();
  qualityThread_ = std::thread([this] { QualityAnalysisThreadBody(qualityJob_); });
}

void CExistingObservations::WaitQualityRun() {
  if (qualityThread_.joinable()) qualityThread_.join();
}

void CExistingObservations::Wait() {
  if (thread_.joinable()) thread_.join();
}

bool CExistingObservations::StartQuery(std::string_view name, platform::WindowHandle notify,
                                       platform::LPARAM tag, bool neocp, bool checkDesignation) {
  if (busy_) {
    platform::MessageBox(mainWindow_, "Download in progress -- please wait", "Error");
    return false;
  }
  Wait();
  busy_ = true;
  Status("Downloading observations...");
  thread_ = std::thread(&CExistingObservations::RunQuery, this, std::string(name), notify, tag,
                        neocp, checkDesignation);
  return true;
}

bool CExistingObservations::Download(std::string name, bool neocp, bool checkDesignation,
                                     const ExistingObsHosts& hosts, std::string& failure) {
  const std::string queried = name;
  const bool ok = DownloadObs(name, neocp, hosts, mainWindow_, &failure);
  if (!neocp || !checkDesignation) return ok;
  std::optional<std::string> found = FindNewDesignation(queried, hosts, {});
  if (!found) return ok;
  platform::MessageBox({}, "[" + queried + "] is now known as [" + *found + "]", "Designation");
  return DownloadObs(*found, false, hosts, mainWindow_, &failure);
}

void CExistingObservations::RunQuery(std::string name, platform::WindowHandle notify,
                                     platform::LPARAM tag, bool neocp, bool checkDesignation) {
  const ExistingObsHosts hosts = hosts_ ? *hosts_ : ProgramExistingObsHosts();
  std::string failure;
  const bool ok = name.empty() ? EmptyResponseFile(mainWindow_)
                               : Download(std::move(name), neocp, checkDesignation, hosts, failure);
  busy_ = false;
  platform::PostMessage(notify, platform::MakeTextMessage(kMsgExistingObservations,
                                                          std::move(failure), ok ? 1 : 0, tag));
  Status("Ready.");
  LogLine(mainWindow_, "Ready.");
}
