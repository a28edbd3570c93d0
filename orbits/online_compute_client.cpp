#include "orbits/online_compute_client.h"

#include <chrono>
#include <thread>

#include "astrometry/plate_solve_response.h"
#include "astrometry/plate_solve_upload.h"
#include "foundation/ops_path.h"
#include "foundation/printf_text.h"
#include "platform/http.h"
#include "platform/message_box.h"

namespace {

using platform::http::Error;

constexpr std::string_view kRequestFile = "online_findorb_request.dat.gz";
constexpr std::string_view kResponseFile = "online_findorb_response.dat";
constexpr std::string_view kQueueFile = "online_findorb_queue.dat";
constexpr std::string_view kDoneFile = "online_findorb_done_file.txt";
constexpr std::string_view kResultArchive = "online_findorb_result.dat.gz";
constexpr std::string_view kResultFile = "online_findorb_result.dat";
constexpr std::int64_t kAnswerMaxBytes = 1 << 20;
constexpr std::int64_t kResultMaxBytes = std::int64_t{256} << 20;

std::string HostOf(const std::string& url) {
  const auto parts = platform::http::ParseUrl(url);
  return parts ? parts->host : url;
}

}  // namespace

PlateSolvePolling ComputePolling() {
  PlateSolvePolling polling;
  polling.firstSleepMs = 500;
  polling.laterSleepMs = 2000;
  polling.localWaitSeconds = 30;
  return polling;
}

OnlineComputeClient::OnlineComputeClient(std::string serviceUrl, ComputeLog log,
                                         PlateSolvePolling polling, ZipHelpers zip)
    : serviceUrl_(std::move(serviceUrl)),
      host_(HostOf(serviceUrl_)),
      log_(std::move(log)),
      polling_(std::move(polling)),
      zip_(std::move(zip)) {}

void OnlineComputeClient::Log(std::string text, int level) const {
  if (log_) log_(std::move(text), level);
}

bool OnlineComputeClient::UploadRequestFile(std::string_view requestPath,
                                            std::string_view uploadFile,
                                            std::string_view responseFile,
                                            const RequestFields& fields, std::string& error) {
  RequestBody body = FormatContentFromFile(uploadFile, fields, kPlateSolveBoundary);
  if (!body.body) {
    error = std::move(body.error);
    return false;
  }
  platform::http::Request request;
  request.method = platform::http::Method::kPost;
  request.url = serviceUrl_ + std::string(requestPath);
  request.body = std::move(*body.body);
  request.contentType = "multipart/form-data; boundary=" + std::string(kPlateSolveBoundary);
  request.fileCap = kAnswerMaxBytes;
  const auto result = platform::http::FetchToFile(request, std::string(responseFile));
  if (result.ok()) return true;
  if (result.error == Error::kStatus)
    error = PrintfText("HTTP response '%i' returned for '%s' (response should be 200)",
                       result.head.status, host_.c_str());
  else if (result.error == Error::kFile)
    error = "Could not open response file for writing";
  else
    error = PrintfText(ServiceTransferFailure(result.error), host_.c_str());
  return false;
}

bool OnlineComputeClient::UploadComputeRequest(const ComputeRequestHeader& header,
                                               const Observatory* observatory) {
  RequestFields fields;
  AddRequestHeaderFields(fields, header, observatory);
  std::string error;
  if (UploadRequestFile("/upload_request_findorb.php", GetOpsPath(kRequestFile),
                        GetOpsPath(kResponseFile), fields, error))
    return true;
  platform::MessageBox({}, error, "Error");
  return false;
}

std::optional<std::string> OnlineComputeClient::RequestName() const {
  const auto line = ReadFirstLine(GetOpsPath(kResponseFile), 4094);
  if (!line || line->empty()) {
    Log(line ? "LoadResponseFile: Unable to read response file"
             : "LoadResponseFile: Unable to open response file");
    return std::nullopt;
  }
  ParsedRequestId parsed = ParseRequestIdLine(*line);
  if (!parsed.id) Log(std::move(parsed.error));
  if (!parsed.id) return std::nullopt;
  return parsed.id->Text();
}

OnlineComputeClient::Download OnlineComputeClient::DownloadFile(const std::string& servicePath,
                                                                const std::string& localPath) {
  platform::http::Request request;
  request.url = serviceUrl_ + servicePath;
  request.fileCap = kAnswerMaxBytes;
  const auto result = platform::http::FetchToFile(request, localPath);
  if (result.ok()) return Download::kSaved;
  if (result.error == Error::kStatus && result.head.status == 404) return Download::kNotFound;
  return Download::kFailed;
}

bool OnlineComputeClient::PollLoop(std::string_view checking, std::string_view expiry,
                                   const std::function<Poll(const std::string& request)>& step) {
  const std::optional<std::string> name = RequestName();
  if (!name) return false;
  const auto now = [this] {
    if (polling_.clockSeconds) return polling_.clockSeconds();
    return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
  };
  const std::int64_t start = now();
  for (bool first = true;; first = false) {
    if (first) Log(std::string(checking));
    const int wait = first ? polling_.firstSleepMs : polling_.laterSleepMs;
    if (polling_.sleep)
      polling_.sleep(wait);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    if (now() - start > polling_.localWaitSeconds) {
      Log(std::string(expiry));
      return false;
    }
    const Poll result = step(*name);
    if (result != Poll::kWait) return result == Poll::kDone;
  }
}

bool OnlineComputeClient::CheckQueueStatus() {
  return PollLoop(
      "CheckQueueStatus: Checking queue status...",
      "CheckQueueStatus: Local wait time expired; no solution", [this](const std::string& id) {
        const std::string queueFile = GetOpsPath(kQueueFile);
        const Download got = DownloadFile("/solve_findorb_queue/" + id, queueFile);
        if (got == Download::kFailed) {
          Log("CheckQueueStatus: Unable to check queue status");
          return Poll::kFailed;
        }
        if (got == Download::kNotFound) {
          Log("CheckQueueStatus: Waiting for queue status...");
          return Poll::kWait;
        }
        const QueueFileCode read = ReadQueueFile(queueFile);
        if (read.failure) Log(read.failure);
        const auto fail = [this](const char* text) {
          Log(std::string("CheckQueueStatus: ") + text);
          return Poll::kFailed;
        };
        if (read.code == 0) {
          Log("CheckQueueStatus: Solving has now started.");
          return Poll::kDone;
        }
        if (const char* refusal = QueueRefusalText(read.code)) return fail(refusal);
        if (read.code < 0)
          return fail(PrintfText("Received unrecognized queue code: [%i]", read.code).c_str());
        Log(PrintfText("Waiting on %i request(s) to complete...", read.code));
        return Poll::kWait;
      });
}

bool OnlineComputeClient::CheckSolveStatus() {
  return PollLoop(
      "CheckSolveStatus: Checking solve status...",
      "CheckSolveStatus: Local wait time expired; no solution", [this](const std::string& id) {
        const std::string doneFile = GetOpsPath(kDoneFile);
        const Download got =
            DownloadFile("/solve_findorb_results/" + id + "/done_combined_solution.txt", doneFile);
        if (got == Download::kFailed) {
          Log("CheckSolveStatus: Unable to check solution status");
          return Poll::kFailed;
        }
        if (got == Download::kNotFound) {
          Log("CheckSolveStatus: Solving still in progress...");
          return Poll::kWait;
        }
        const auto line = ReadFirstLine(doneFile, 1022);
        if (!line) {
          Log("CheckDoneFile: Could not open received response file.");
          Log("CheckSolveStatus: Unrecognized result code.");
          return Poll::kFailed;
        }
        if (line->find("NoSolution") != std::string::npos) {
          Log("CheckSolveStatus: No solution found");
          return Poll::kFailed;
        }
        Log("CheckSolveStatus: A solution has been found");
        return Poll::kDone;
      });
}

bool OnlineComputeClient::RetrieveSolution() {
  const std::optional<std::string> name = RequestName();
  if (!name) return false;
  Log("Downloading solution file...");
  platform::http::Request request;
  request.url = serviceUrl_ + "/solve_findorb_results/" + *name + "/combined_output.dat.gz";
  request.fileCap = kResultMaxBytes;
  if (!platform::http::FetchToFile(request, GetOpsPath(kResultArchive)).ok()) {
    Log("RetrieveSolution: Unable to download solution file");
    return false;
  }
  Log("Solution file downloaded OK");
  return true;
}

bool OnlineComputeClient::ExtractSolutionFile() {
  return ZipFile(
      GetOpsPath(kResultArchive), GetOpsPath(kResultFile), false,
      [this](std::string text) { Log(std::move(text)); }, zip_);
}

bool OnlineComputeClient::Run(const ComputeRequestHeader& header, const Observatory* observatory,
                              int uploadLevel) {
  Log("Uploading request...", uploadLevel);
  if (!UploadComputeRequest(header, observatory)) {
    Log("Failed to upload request file");
    return false;
  }
  Log("Upload OK.");
  Log("Checking for response...");
  const struct {
    bool (OnlineComputeClient::*step)();
    const char* failure;
  } steps[] = {
      {&OnlineComputeClient::CheckQueueStatus, "CheckQueueStatus failed."},
      {&OnlineComputeClient::CheckSolveStatus, "CheckSolveStatus failed."},
      {&OnlineComputeClient::RetrieveSolution, "RetrieveSolution failed."},
      {&OnlineComputeClient::ExtractSolutionFile, "Failed to extract solution file."},
  };
  for (const auto& s : steps) {
    if (!(this->*s.step)()) {
      Log(s.failure);
      return false;
    }
  }
  return true;
}
