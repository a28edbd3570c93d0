#pragma once
// The online compute service's side of a request: the upload of the packed request, the queue
// and solve polls and the download and extraction of the combined result, all on the fixed
// file names of the work folder. Runs on the requester's worker thread; every text goes to the
// log it is given.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "astrometry/plate_solve_client.h"
#include "astrometry/zip_file.h"
#include "orbits/compute_request_upload.h"

// Receives a progress-log line and its level (32, or 48 to bring the log to the front).
using ComputeLog = std::function<void(std::string text, int level)>;

inline constexpr int kComputeLogLevel = 32;
inline constexpr int kComputeLogFrontLevel = 48;

// The polls: 500 ms first, then every 2000 ms, for at most 30 seconds each.
PlateSolvePolling ComputePolling();

class OnlineComputeClient {
 public:
  // serviceUrl: scheme, host and port of the service (the orbit_service setting).
  OnlineComputeClient(std::string serviceUrl, ComputeLog log,
                      PlateSolvePolling polling = ComputePolling(), ZipHelpers zip = {});

  // The service's own upload; false with the text in error.
  bool UploadRequestFile(std::string_view requestPath, std::string_view uploadFile,
                         std::string_view responseFile, const RequestFields& fields,
                         std::string& error);
  // The work folder's packed request with the header's fields; a failure also shows its text
  // in a box captioned "Error".
  bool UploadComputeRequest(const ComputeRequestHeader& header, const Observatory* observatory);
  bool CheckQueueStatus();
  bool CheckSolveStatus();
  bool RetrieveSolution();
  bool ExtractSolutionFile();

  // Upload, polls and extraction with their texts; level is that of "Uploading request...".
  bool Run(const ComputeRequestHeader& header, const Observatory* observatory,
           int uploadLevel = kComputeLogLevel);

 private:
  enum class Poll { kDone, kFailed, kWait };
  enum class Download { kSaved, kNotFound, kFailed };
  bool PollLoop(std::string_view checking, std::string_view expiry,
                const std::function<Poll(const std::string& request)>& step);
  // The "id-key" the upload's response names; none after a text.
  std::optional<std::string> RequestName() const;
  Download DownloadFile(const std::string& servicePath, const std::string& localPath);
  void Log(std::string text, int level = kComputeLogLevel) const;

  std::string serviceUrl_;
  std::string host_;
  ComputeLog log_;
  PlateSolvePolling polling_;
  ZipHelpers zip_;
};
