/*
 * Drives a single-image solve over HTTP, with the work folder as the link between the steps. An
 * upload saves the service's answer there, and each later poll reads the request id back from that
 * file, so a successful upload has to come first. The usual order is submit, queue, solve status,
 * verification, solution download and apply. Requests all pass through Exchange, which handles the
 * account token and reports failures, while Poll supplies the shared waiting, abort and expiry
 * rules. Failures that should explain the end of the run are also stored in the shared state.
 */
#include "astrometry/plate_solve_client.h"

#include <chrono>
#include <thread>

#include "astrometry/apply_solution.h"
#include "astrometry/load_img_at_index.h"
#include "astrometry/plate_solve_state.h"
#include "astrometry/plate_solve_token.h"
#include "astrometry/plate_solve_work_folder.h"
#include "astrometry/solution_targets.h"
#include "astrometry/xy_list.h"
#include "foundation/printf_text.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/frame_geometry.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/run_frames_port.h"
#include "imagemodel/wcs_loader.h"

namespace {

using platform::http::Error;

std::string ResultsPath(const RequestId& id, std::string_view file) {
  return "/plate_solve_results/" + id.Text() + "/" + std::string(file);
}

}  // namespace

// Returns a printf format and not a finished text, so each branch must keep exactly one '%s'.
// Exchange deals with bad status codes and local file errors before it comes here, which leaves
// the default for the remaining transfer errors.
const char* ServiceTransferFailure(Error error) {
  switch (error) {
    case Error::kBadUrl:
    case Error::kUnsupportedScheme:
      return "Invalid connection returned for '%s'";
    case Error::kConnect:
    case Error::kTls:
    case Error::kTimeout:
      return "Unable to establish a connection with '%s'";
    case Error::kBadHeader:
    case Error::kRedirect:
      return "OpenRequest(...) failed for '%s'";
    default:
      return "SendRequest(...) failed for '%s'";
  }
}

// The status and frames are dereferenced here and kept as references, so both must be set in the
// state before the client is made, and they and the state must outlive it.
PlateSolveClient::PlateSolveClient(PlateSolveState& state, PlateSolveService service,
                                   PlateSolvePolling polling)
    : state_(state),
      status_(*state.status),
      frames_(*state.frames),
      service_(std::move(service)),
      polling_(std::move(polling)) {}

void PlateSolveClient::Log(std::string text, bool toProgressLog) const {
  SendPlateSolveClientLog(status_, std::move(text), toProgressLog);
}

// A later reason replaces an earlier one, so the state holds the last failure noted. The method
// can be const because the state is held by reference.
void PlateSolveClient::NoteFailure(std::string reason) const {
  state_.failureReason = std::move(reason);
}

// A caller that supplies its own sleep and clock can run the polls without real waiting; the two
// should then advance together, or the expiry in Poll will not match the sleeps.
void PlateSolveClient::Sleep(int milliseconds) const {
  if (polling_.sleep)
    polling_.sleep(milliseconds);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The steady clock does not jump when the system time is changed. Its value has no meaning as a
// date, so use only differences between two calls.
std::int64_t PlateSolveClient::NowSeconds() const {
  if (polling_.clockSeconds) return polling_.clockSeconds();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int PlateSolveClient::Exchange(const ServiceExchange& exchange) {
  platform::http::Request request;
  request.method = exchange.method;
  request.url = service_.BaseUrl() + exchange.path;
  request.body = exchange.body;
  request.contentType = exchange.contentType;
  request.fileCap = exchange.maxBytes;
  const bool post = exchange.method == platform::http::Method::kPost;
  // Only a POST sends the stored token or takes a new one from the answer; status and file
  // downloads go without it.
  const std::string token = post ? LoadPlateSolveToken() : std::string();
  if (!token.empty()) request.headers.push_back({std::string(kPlateSolveTokenHeader), token});
  const platform::http::Result result = platform::http::FetchToFile(request, exchange.localPath);
  if (result.ok()) {
    const auto given = result.head.Find(kPlateSolveTokenHeader);
    // Writes the token only when the service sent a different one, which saves a file write on
    // each upload.
    if (post && given && *given != token) SavePlateSolveToken(*given);
    return 0;
  }
  const int status = result.head.status;
  // A 403 to an upload is recorded separately from the failure text, so the run can tell a refused
  // account from other errors. The exchange still goes on to fail with -1.
  if (status == 403 && post) state_.accountRefused = true;
  // This comes before the logging below, so a poll that finds nothing yet leaves neither a log
  // line nor a failure reason.
  if (result.error == Error::kStatus && exchange.notYetIsResult && status == 404) return 2;
  // The log names the host as it always did; the reason also gives the port.
  const auto text = [&](const std::string& where) {
    if (result.error == Error::kStatus)
      return PrintfText(
          exchange.notYetIsResult
              ? "HTTP response '%i' returned for '%s' (response should be or 404 or 200)"
              : "HTTP response '%i' returned for '%s' (response should be 200)",
          status, where.c_str());
    if (result.error == Error::kFile) return std::string(exchange.fileFailure);
    return PrintfText(ServiceTransferFailure(result.error), where.c_str());
  };
  Log(text(service_.host), exchange.toProgressLog);
  NoteFailure(text(service_.Endpoint()));
  return -1;
}

// Sets notYetIsResult, so a 404 comes back as 2 without a message. Callers must treat 2 as an
// answer of its own and not test only for -1.
int PlateSolveClient::DownloadFile(std::string_view servicePath, const std::string& localPath,
                                   bool toProgressLog, std::int64_t maxBytes) {
  return Exchange({.path = std::string(servicePath),
                   .localPath = localPath,
                   .notYetIsResult = true,
                   .fileFailure = "DownloadFile: Could not open file for writing",
                   .toProgressLog = toProgressLog,
                   .maxBytes = maxBytes});
}

bool PlateSolveClient::PlateSolve_SubmitImage(const PlateSolveSearch& search,
                                              std::int32_t extractMode, std::int32_t imageIndex,
                                              bool wantBatch, PlateSolveImageInfo& image) {
  // Cleared first so that nothing from a previous image survives an early return.
  image = {};
  Log("Starting plate solve.");
  Log(PrintfText("Use Expected=[%i]", search.useExpected ? 1 : 0));
  if (search.useExpected) {
    Log(PrintfText(" Expected RA=[%9.5f] deg", search.expectedRA));
    Log(PrintfText(" Expected DE=[%9.5f] deg", search.expectedDec));
    Log(PrintfText(" Sch. Radius=[%9.5f] deg", search.searchRadius));
  }
  Log("Loading image for source extraction...");
  int count = 0;
  std::optional<LoadedImage> loaded = LoadImgAtIndex(frames_, status_, imageIndex, count, true);
  // Copied before the check, so the caller learns the size of the set even when this image could
  // not be loaded.
  image.imageCount = count;
  if (!loaded) {
    Log("Could not load image.");
    return false;
  }
  // No observatory list is kept, so no observatory is active.
  const std::string obsCode = "none";
  // This refers into the loaded image, so the values the upload needs are copied out now, before
  // the image is released below.
  const ImgFrame& frame = *loaded->frame;
  image.obsTime = frame.obsTime();
  image.exposure = frame.exposure();
  image.width = frame.width();
  image.height = frame.height();
  Log("Generating XY list...");
  const std::string xyPath = PlateSolveWorkPath(kXYListFile);
  std::uint32_t found = 0;
  bool written = false;
  if (extractMode == 1) {
    Log("Using default star extraction.");
    written = GenerateXYList(status_, *state_.sky, *loaded->frame, xyPath, search.downsample, true,
                             found, kReferenceXYRows);
  } else {
    Log("Using extended star extraction.");
    written = GenerateXYListExtended(status_, *loaded->frame, xyPath, search.downsample, true,
                                     found, kReferenceXYRows);
  }
  // Frees the pixels before the upload, which may take long and needs only the xy file. The frame
  // reference is dangling from here on.
  loaded.reset();
  if (!written) {
    Log("Failed to generate XY list.");
    return false;
  }
  Log("XY list generated OK");
  Log("Uploading XY list...");
  if (!PlateSolve_UploadXYList("/upload.php", xyPath, obsCode, image, search, wantBatch)) {
    Log("Upload failed.");
    return false;
  }
  return true;
}

// The password goes into the form only as its digest. Both the single and the batch upload start
// from these fields and add their own.
UploadFields PlateSolveClient::AccountFields() const {
  UploadFields fields = MachineUploadFields();
  fields.userName = service_.userName;
  fields.passwordDigest = PasswordDigest(service_.password);
  return fields;
}

bool PlateSolveClient::PlateSolve_UploadXYList(std::string_view servicePath,
                                               std::string_view xyFile, std::string_view obsCode,
                                               const PlateSolveImageInfo& image,
                                               const PlateSolveSearch& search, bool wantBatch) {
  UploadFields fields = AccountFields();
  fields.obsCode = std::string(obsCode);
  fields.image = image;
  fields.search = search;
  fields.wantBatch = wantBatch;
  return PostUpload(servicePath,
                    FormatContentFromFile(status_, xyFile, kPlateSolveBoundary, fields));
}

// An empty body means that the form could not be built, for example from an xy file that could not
// be read; nothing is sent then. The boundary in the content type must be the one the body was
// formatted with, so callers pass kPlateSolveBoundary to the formatter. On success the answer is
// in the upload response file, where the polls look for the request id.
bool PlateSolveClient::PostUpload(std::string_view servicePath, std::optional<std::string> body) {
  if (!body) {
    Log("Unable to generate request");
    return false;
  }
  Log("Beginning upload...");
  const int result =
      Exchange({.method = platform::http::Method::kPost,
                .path = std::string(servicePath),
                .body = std::move(*body),
                .contentType = "multipart/form-data; boundary=" + std::string(kPlateSolveBoundary),
                .localPath = PlateSolveWorkPath(kUploadResponseFile),
                .fileFailure = "Could not open response file for writing"});
  if (result != 0) return false;
  Log("Upload complete");
  return true;
}

int PlateSolveClient::PlateSolve_RequestQueueStatus(const RequestId& id, bool batch) {
  const std::string queueFile = PlateSolveWorkPath(kQueueResponseFile);
  const int result =
      Exchange({.path = (batch ? "/plate_solve_queue_batch/" : "/plate_solve_queue/") + id.Text(),
                .localPath = queueFile,
                .notYetIsResult = true,
                .fileFailure = "CheckQueueFile: Could not open file for writing"});
  // The 404 result has to be renumbered, because a positive queue value is a count: a plain 2
  // would read as two requests still waiting.
  if (result == 2) return -2;
  if (result != 0) return -1;
  return CheckQueueFile(status_, queueFile, false);
}

// Repeats sleep and step until the step gives something other than kWait. With the default times
// and instant answers the step runs at 3, 9, 15 and so on up to 117 seconds; the next wake at 123
// is past the 120 second limit. An abort during a sleep is noticed only after the step that
// follows it.
bool PlateSolveClient::Poll(const PollTexts& texts,
                            const std::function<PollStep(const RequestId&)>& step) {
  const PlateSolveState& state = state_;
  const std::optional<RequestId> id =
      LoadResponseFile(status_, PlateSolveWorkPath(kUploadResponseFile), false);
  if (!id) return false;
  const std::int64_t start = NowSeconds();
  for (bool first = true;; first = false) {
    if (state.IsAbortRequested()) {
      Log(std::string(texts.abort));
      return false;
    }
    if (first) Log(std::string(texts.checking));
    Sleep(first ? polling_.firstSleepMs : polling_.laterSleepMs);
    // Checked after the sleep and before the step, so no request goes out once the time is up.
    // Expiry is stored as a failure reason, while an abort is only logged.
    if (NowSeconds() - start > polling_.localWaitSeconds) {
      Log(std::string(texts.expiry));
      NoteFailure(std::string(texts.expiry));
      return false;
    }
    const PollStep result = step(*id);
    if (result != PollStep::kWait) return result == PollStep::kDone;
  }
}

bool PlateSolveClient::PlateSolve_CheckQueueStatus(bool batch) {
  return Poll(
      {"CheckQueueStatus: Checking queue status...", "CheckQueueStatus: Received abort request.",
       "CheckQueueStatus: Local wait time expired; no solution"},
      [&](const RequestId& id) {
        // Zero means that solving has begun, -1 that the request itself failed, and a positive
        // number how many requests are ahead. Whatever has no refusal text keeps the poll waiting,
        // which gives a -2 from a 404 time to turn into a real queue value.
        const int queue = PlateSolve_RequestQueueStatus(id, batch);
        const auto fail = [&](const char* text) {
          Log(std::string("CheckQueueStatus: ").append(text));
          return PollStep::kFailed;
        };
        if (queue == 0) {
          Log("CheckQueueStatus: Solving has now started.");
          return PollStep::kDone;
        }
        if (queue == -1) return fail("Unable to check queue status");
        if (const char* refusal = QueueRefusalText(queue)) return fail(refusal);
        Log(queue > 0 ? PrintfText("Waiting on %i request(s) to complete...", queue)
                      : std::string("CheckQueueStatus: Waiting for queue status..."));
        return PollStep::kWait;
      });
}

bool PlateSolveClient::PlateSolve_CheckSolveStatus() {
  return Poll(
      {"CheckSolveStatus: Checking solve status...", "CheckSolveStatus: Received abort request.",
       "CheckSolveStatus: Local wait time expired; no solution"},
      [&](const RequestId& id) {
        const std::string doneFile = PlateSolveWorkPath(kDoneFile);
        int done = DownloadFile(ResultsPath(id, "done.txt"), doneFile, false);
        // A download result of 0 means only that the file arrived, whereas 0 in the switch below
        // means no solution, so it must be replaced by the verdict in the file. A 404 keeps its 2
        // and shares the "still in progress" case; -1 falls to the default.
        if (done == 0) done = CheckDoneFile(status_, doneFile, false);
        switch (done) {
          case 1:
            Log("CheckSolveStatus: A solution has been found");
            return PollStep::kDone;
          case 0: {
            // The reason comes from the file just downloaded, so a given reason such as "too few
            // stars" ends the text in brackets, and an empty one adds nothing.
            const std::string reason = ReadDoneReason(doneFile);
            const std::string text =
                "CheckSolveStatus: No solution found" + (reason.empty() ? "" : " (" + reason + ")");
            Log(text);
            NoteFailure(text);
            return PollStep::kFailed;
          }
          case 2:
            Log("CheckSolveStatus: Solving still in progress...");
            return PollStep::kWait;
          default:
            Log("CheckSolveStatus: Unable to check solution status");
            return PollStep::kFailed;
        }
      });
}

// The presence of the file is the whole answer; its content is not read. Success is turned from 0
// into 1 to fit the documented values, and 2 and -1 pass through unchanged.
int PlateSolveClient::CheckVerificationFile(const RequestId& id) {
  const int result =
      Exchange({.path = ResultsPath(id, "my3.solved"),
                .localPath = PlateSolveWorkPath(kVerificationFile),
                .notYetIsResult = true,
                .fileFailure = "CheckVerificationFile: Could not open file for writing"});
  return result == 0 ? 1 : result;
}

bool PlateSolveClient::PlateSolve_CheckVerification() {
  return Poll({"Checking verification status...", "Received abort request.",
               "Local wait time expired; no solution"},
              [&](const RequestId& id) {
                switch (CheckVerificationFile(id)) {
                  case 1:
                    Log("Verification OK");
                    return PollStep::kDone;
                  case 2:
                    Log("Verification still in progress...");
                    return PollStep::kWait;
                  default:
                    Log("Unable to check verification status");
                    return PollStep::kFailed;
                }
              });
}

// Here notYetIsResult stays off, so a 404 is logged and counts as a failure. Call this only once
// the solve has been reported as done. The larger size limit allows for a solution header of up to
// 25 MiB.
bool PlateSolveClient::PlateSolve_DownloadSolution(const RequestId& id) {
  return Exchange({.path = ResultsPath(id, "my3.wcs"),
                   .localPath = PlateSolveWorkPath(kSolutionFile),
                   .fileFailure = "RetrieveSolution: Could not open file for writing",
                   .maxBytes = kSolutionHeaderMaxBytes}) == 0;
}

bool PlateSolveClient::DownloadSolvedFilename() {
  const std::optional<RequestId> id =
      LoadResponseFile(status_, PlateSolveWorkPath(kUploadResponseFile), false);
  if (!id) {
    Log("DownloadSolvedFilename: Unable to read response file");
    return false;
  }
  // Testing against 0 makes a 404 a failure too: there is no waiting for this file.
  if (DownloadFile(ResultsPath(*id, "my3.wcs_idx"), PlateSolveWorkPath(kSolvedIndexFile), false) !=
      0) {
    Log("DownloadSolvedFilename: Unable to download solved filename.");
    return false;
  }
  return true;
}

bool PlateSolveClient::PlateSolve_ApplyDownloadedSolution(std::int32_t imageIndex,
                                                          double* plateScale) {
  // Stays empty when there is no image set or the index is outside it, and is passed on in that
  // state. Otherwise SolutionTarget chooses the file from the entry's path and the solution
  // folder.
  std::string path;
  if (frames_.RunImageSet()) {
    const std::vector<RunImageEntry> entries = frames_.RunImageSet()->RunEntries();
    if (imageIndex >= 0 && static_cast<std::size_t>(imageIndex) < entries.size())
      path =
          SolutionTarget(entries[static_cast<std::size_t>(imageIndex)].path, state_.solutionFolder);
  }
  // The returned optional holds the failure text, so a value means that the solution was not
  // applied.
  if (std::optional<std::string> failure =
          TryApplySolution(status_, path, PlateSolveWorkPath(kSolutionFile), true)) {
    NoteFailure(std::move(*failure));
    return false;
  }
  // The scale is read back from the file just written, not from the downloaded header. Any failure
  // in this part leaves it at 0 and still returns true, because the solution itself has been
  // applied.
  if (plateScale) {
    *plateScale = 0.0;
    FitsFile header;
    std::int32_t width = 0, height = 0;
    if (header.Read(path, false) && header.GetInt("NAXIS1", width) &&
        header.GetInt("NAXIS2", height)) {
      // A frame without pixels is enough here: it only needs the size and the plate solution for
      // the scale.
      ImgFrame frame;
      frame.SetSize(width, height);
      if (LoadWCSFromFITS(frame.plateSolution(), path)) {
        frame.SetPlateSolutionValid(true);
        *plateScale = GetPixelScale(frame).value_or(0.0);
      }
    }
  }
  return true;
}
