/*
 * Handles the images that are solved together as one batch. One upload is followed by a series of
 * numbered status records, read in order until one says that every image has been processed, and
 * then by a single archive with all solutions. The request id again comes from the upload response
 * file, so the upload must succeed before either of the other steps. These loops keep their own
 * timing and do not use Poll, because each new record restarts the wait.
 */
#include <array>

#include "astrometry/plate_solve_client.h"
#include "astrometry/plate_solve_state.h"
#include "astrometry/plate_solve_work_folder.h"
#include "foundation/binary_io.h"
#include "foundation/printf_text.h"

namespace {

constexpr std::int32_t kStatusRecordVersion = 0x1ffff;
constexpr std::int32_t kStatusRecordEnd = 0x20013;
constexpr int kRecordWaitMs = 1000;
constexpr int kCombinedSolutionCycles = 5;
// Missing records between two asks whether the service still knows the batch.
constexpr int kQueueCheckCycles = 10;
constexpr const char* kBatchForgotten =
    "CheckSolveStatusBatch: The service no longer knows request %s (it was restarted or removed "
    "the request); no solution";

// Processed decides when the batch is finished; solved is counted apart, so a finished batch may
// have fewer solutions than images.
struct BatchStatus {
  std::int32_t total = 0;
  std::int32_t processed = 0;
  std::int32_t solved = 0;
};

// The 20-byte status record; none while it is not readable.
std::optional<BatchStatus> ReadStatusRecord(const std::string& path) {
  const auto bytes = ReadFileHead(path, 20);
  // The record is five 32-bit integers, 5 x 4 = 20 bytes: version, total, processed, solved and
  // end mark. A shorter file gives no record, and the caller simply asks again.
  if (!bytes || bytes->size() < 20) return std::nullopt;
  ByteReader r(*bytes);
  const std::int32_t version = r.Int32().value_or(0);
  BatchStatus status;
  status.total = r.Int32().value_or(0);
  status.processed = r.Int32().value_or(0);
  status.solved = r.Int32().value_or(0);
  // A mismatch in either the first or the last field rejects the whole record, so its counts are
  // never used.
  if (version != kStatusRecordVersion || r.Int32().value_or(0) != kStatusRecordEnd)
    return std::nullopt;
  return status;
}

std::string BatchResultsPath(const RequestId& id, std::string_view file) {
  return "/plate_solve_results_batch/" + id.Text() + "/" + std::string(file);
}

}  // namespace

bool PlateSolveClient::PlateSolve_UploadBatch(std::string_view servicePath, std::string_view file,
                                              const PlateSolveImageInfo& image) {
  UploadFields fields = AccountFields();
  fields.image = image;
  return PostUpload(servicePath,
                    FormatContentFromConcatFile(status_, file, kPlateSolveBoundary, fields));
}

// Only the -2 of a 404 counts as forgotten. Other failures give -1, so a passing connection error
// in this check does not end the batch.
bool PlateSolveClient::BatchForgotten(const RequestId& id) {
  return PlateSolve_RequestQueueStatus(id, true) == -2;
}

// Each record is awaited up to the record wait, counted from the last record read; while one
// is missing the service is asked now and then whether it still knows the batch.
bool PlateSolveClient::CheckSolveStatusBatch(std::int32_t& solved, std::int32_t& total) {
  solved = 0;
  total = 0;
  const PlateSolveState& state = state_;
  const std::optional<RequestId> id =
      LoadResponseFile(status_, PlateSolveWorkPath(kUploadResponseFile), false);
  if (!id) return false;
  const std::int64_t start = NowSeconds();
  // Moves forward with each record, while start stays fixed for the total solve time logged at the
  // end.
  std::int64_t lastRecord = start;
  const std::string doneFile = PlateSolveWorkPath(kDoneFile);
  const auto forgotten = [&] {
    Log(PrintfText(kBatchForgotten, id->Text().c_str()));
    return false;
  };
  // k is the number of the record wanted next and moves on only after a readable one:
  // batch_done_file_000, then 001. missing counts the 404 answers since the last record.
  for (int k = 0, missing = 0;;) {
    if (state.IsAbortRequested()) {
      Log("CheckSolveStatusBatch: Received abort request.");
      return false;
    }
    if (NowSeconds() - lastRecord > polling_.recordWaitSeconds) {
      // Asks once more at expiry, so that the log can tell a lost request from a slow one.
      if (BatchForgotten(*id)) return forgotten();
      Log("CheckSolveStatusBatch: Local wait time expired; no solution");
      return false;
    }
    const int result =
        DownloadFile(BatchResultsPath(*id, PrintfText("batch_done_file_%03i", k)), doneFile, false);
    if (result == -1) {
      Log("CheckSolveStatusBatch: Unable to check solution status");
      return false;
    }
    const std::optional<BatchStatus> status =
        result == 0 ? ReadStatusRecord(doneFile) : std::nullopt;
    if (!status) {
      // The order of the tests matters: only a 404 raises the count, and the extra request goes
      // out only at 10, 20, 30 and so on. A file that arrived but is not readable is retried
      // without being counted.
      if (result == 2 && ++missing % kQueueCheckCycles == 0 && BatchForgotten(*id))
        return forgotten();
      Sleep(kRecordWaitMs);
      continue;
    }
    missing = 0;
    lastRecord = NowSeconds();
    total = status->total;
    solved = status->solved;
    Log(PrintfText("Status: [%3i/%3i] solutions found.", solved, total));
    ++k;
    // Goes on without a sleep, so records that are already waiting are read one after another.
    if (status->processed < status->total) continue;
    // The output counts keep the values of the last record here too, so a caller sees the total
    // even when nothing was solved.
    if (solved < 1) {
      Log("Failed to solve remaining images.");
      return false;
    }
    Log(PrintfText("Solved %i/%i images", solved, total));
    Log(PrintfText("Solve time: %i seconds", static_cast<int>(NowSeconds() - start)));
    return true;
  }
}

bool PlateSolveClient::RetrieveCombinedSolution() {
  const PlateSolveState& state = state_;
  const std::optional<RequestId> id =
      LoadResponseFile(status_, PlateSolveWorkPath(kUploadResponseFile), false);
  if (!id) return false;
  const std::string doneFile = PlateSolveWorkPath(kDoneFile);
  // Only a "not yet" uses up a cycle, each with a one second sleep; every other outcome returns at
  // once.
  for (int cycle = 0; cycle < kCombinedSolutionCycles; ++cycle) {
    if (state.IsAbortRequested()) {
      Log("RetrieveCombinedSolution: Received abort request.");
      return false;
    }
    int done = DownloadFile(BatchResultsPath(*id, "done_combined_solution.txt"), doneFile, false);
    // As in the single solve, 0 from the download means only that the file arrived and must be
    // replaced by its verdict.
    if (done == 0) done = CheckDoneFile(status_, doneFile, false);
    if (done == -1) {
      Log("RetrieveCombinedSolution: Error connecting to server.");
      return false;
    }
    if (done == 2) {
      Sleep(kRecordWaitMs);
      continue;
    }
    if (done == 0) {
      Log("RetrieveCombinedSolution: No solution.");
      return false;
    }
    // A 404 for the archive is a failure here, since the done file has already announced it.
    if (DownloadFile(BatchResultsPath(*id, "combined_solutions.gz"),
                     PlateSolveWorkPath(kCombinedSolutionArchive), false,
                     kCombinedArchiveMaxBytes) != 0)
      return false;
    Log("Retrieved combined solution file OK");
    return true;
  }
  // Reached only when all five cycles ended in "not yet", after about five seconds of sleep.
  Log("RetrieveCombinedSolution: Unable to retrieve combined solution file.");
  return false;
}
