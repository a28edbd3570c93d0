#pragma once
// The online plate-solve client: hands the xy list of one image to the plate-solve service,
// follows the request through the queue, the solving and the verification, downloads the
// solution header and writes it into the image file. Runs on the plate-solve run's thread;
// every text goes to the plate-solve log (or the progress log where toProgressLog is set).
// Between calls it keeps nothing but what the work folder holds.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "astrometry/plate_solve_response.h"
#include "astrometry/plate_solve_service.h"
#include "astrometry/plate_solve_upload.h"
#include "astrometry/zip_file.h"
#include "platform/http.h"

class RunFramesPort;
class RunStatusPort;
struct PlateSolveState;

// The text of a transfer to an online service that did not end with an answer; its '%s' takes
// the service's host.
const char* ServiceTransferFailure(platform::http::Error error);

// The cycle of the status polls: a first sleep, later sleeps and the local wait of each poll.
// A batch waits for each next status record up to recordWaitSeconds, since one image may take
// the service's whole time limit after a turn in its queue.
struct PlateSolvePolling {
  int firstSleepMs = 3000;
  int laterSleepMs = 6000;
  std::int64_t localWaitSeconds = 120;
  std::function<void(int milliseconds)> sleep;  // a real sleep when empty
  std::function<std::int64_t()> clockSeconds;   // a steady clock when empty
  std::int64_t recordWaitSeconds = 300;
};

// The longest answers the client keeps: a status file, a solution header, a combined archive.
inline constexpr std::int64_t kServiceAnswerMaxBytes = 1 << 20;
inline constexpr std::int64_t kSolutionHeaderMaxBytes = 26214400;
inline constexpr std::int64_t kCombinedArchiveMaxBytes = std::int64_t{256} << 20;

// One request to the service whose answer goes to a local file.
struct ServiceExchange {
  platform::http::Method method = platform::http::Method::kGet;
  std::string path{};
  std::string body{};
  std::string contentType{};
  std::string localPath{};
  bool notYetIsResult = false;  // 404 is an answer ("not yet"), not a failure
  std::string_view fileFailure{};
  bool toProgressLog = false;
  std::int64_t maxBytes = kServiceAnswerMaxBytes;  // a longer answer is a failure
};

class PlateSolveClient {
 public:
  // The state names the run: its status, frames and sky background.
  PlateSolveClient(PlateSolveState& state, PlateSolveService service,
                   PlateSolvePolling polling = {});

  // 0 the answer was saved (200), 2 not there yet (404; the local file as it was), -1 failure
  // after a message.
  int Exchange(const ServiceExchange& exchange);
  int DownloadFile(std::string_view servicePath, const std::string& localPath, bool toProgressLog,
                   std::int64_t maxBytes = kServiceAnswerMaxBytes);

  // Loads image imageIndex of the set, writes its xy list (extractMode 1 Standard, else
  // Extended) and uploads it; image receives what the upload said of it.
  bool PlateSolve_SubmitImage(const PlateSolveSearch& search, std::int32_t extractMode,
                              std::int32_t imageIndex, bool wantBatch, PlateSolveImageInfo& image);
  bool PlateSolve_UploadXYList(std::string_view servicePath, std::string_view xyFile,
                               std::string_view obsCode, const PlateSolveImageInfo& image,
                               const PlateSolveSearch& search, bool wantBatch);
  // The queue value; -2 for 404, -1 on any other failure.
  int PlateSolve_RequestQueueStatus(const RequestId& id, bool batch);
  bool PlateSolve_CheckQueueStatus(bool batch);
  bool PlateSolve_CheckSolveStatus();
  // 1 verified, 2 not yet, -1 failure.
  int CheckVerificationFile(const RequestId& id);
  bool PlateSolve_CheckVerification();
  bool PlateSolve_DownloadSolution(const RequestId& id);
  bool DownloadSolvedFilename();
  // plateScale (arcseconds per pixel, 0 when the written solution cannot be read) when given.
  bool PlateSolve_ApplyDownloadedSolution(std::int32_t imageIndex, double* plateScale);

  // The batch of the rest of the set: the upload of the compressed concatenated file, its
  // numbered status records (solved and total from the last one) and the combined solution.
  bool PlateSolve_UploadBatch(std::string_view servicePath, std::string_view file,
                              const PlateSolveImageInfo& image);
  bool CheckSolveStatusBatch(std::int32_t& solved, std::int32_t& total);
  bool RetrieveCombinedSolution();

  const PlateSolveService& service() const { return service_; }
  const ZipHelpers& zipHelpers() const { return zipHelpers_; }
  void SetZipHelpers(ZipHelpers helpers) { zipHelpers_ = std::move(helpers); }

 private:
  enum class PollStep { kDone, kFailed, kWait };
  struct PollTexts {
    std::string_view checking, abort, expiry;
  };
  bool Poll(const PollTexts& texts, const std::function<PollStep(const RequestId&)>& step);
  // True when the service answers the batch's queue path with 404: it no longer knows it.
  bool BatchForgotten(const RequestId& id);
  // The upload's transport and texts; the answer goes to the upload response file.
  bool PostUpload(std::string_view servicePath, std::optional<std::string> body);
  UploadFields AccountFields() const;
  void Log(std::string text, bool toProgressLog = false) const;
  // Why the run's pass fails, for the run's end to say.
  void NoteFailure(std::string reason) const;
  void Sleep(int milliseconds) const;
  std::int64_t NowSeconds() const;

  PlateSolveState& state_;
  const RunStatusPort& status_;
  const RunFramesPort& frames_;
  PlateSolveService service_;
  PlateSolvePolling polling_;
  ZipHelpers zipHelpers_;
};
