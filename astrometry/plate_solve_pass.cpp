#include "astrometry/plate_solve_pass.h"

#include <optional>
#include <string>

#include "astrometry/batch_xy_files.h"
#include "astrometry/combined_solution.h"
#include "astrometry/plate_solve_client.h"
#include "astrometry/plate_solve_state.h"
#include "astrometry/plate_solve_work_folder.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/run_frames_port.h"
#include "improc/progress_log.h"

namespace {

std::size_t ImageCount(const RunFramesPort& frames) {
  return frames.RunImageSet() ? frames.RunImageSet()->RunEntries().size() : 0;
}

PlateSolveSearch SearchOf(const PlateSolveState& state) {
  PlateSolveSearch search;
  search.downsample = state.downsample;
  search.useExpected = state.hasExpected && state.useExpected;
  search.expectedRA = state.expectedRA;
  search.expectedDec = state.expectedDec;
  search.searchRadius = state.searchRadius;
  search.scaleLower = state.scaleLower;
  search.scaleUpper = state.scaleUpper;
  return search;
}

// The single request for the reference image, from the upload to its solution in the file.
bool SolveReferenceImage(PlateSolveClient& client, PlateSolveState& state,
                         std::int32_t referenceIndex, bool& retry, double& plateScale,
                         PlateSolveImageInfo& image) {
  const RunStatusPort& status = *state.status;
  if (!client.PlateSolve_SubmitImage(SearchOf(state), state.extractMode, referenceIndex,
                                     state.solveAll, image) ||
      !client.PlateSolve_CheckQueueStatus(false))
    return false;
  if (!client.PlateSolve_CheckSolveStatus() || !client.PlateSolve_CheckVerification()) {
    retry = !state.IsAbortRequested();
    return false;
  }
  const std::optional<RequestId> id =
      LoadResponseFile(status, PlateSolveWorkPath(kUploadResponseFile), false);
  if (!id) {
    SendPlateSolveLog(status, "RetrieveSolution: Unable to read response file");
    return false;
  }
  SendPlateSolveLog(status, "Downloading solution file...");
  if (!client.PlateSolve_DownloadSolution(*id)) {
    SendPlateSolveLog(status, "RetrieveSolution: Unable to download solution file");
    return false;
  }
  SendPlateSolveLog(status, "Solution file downloaded OK");
  SendPlateSolveLog(status, "Applying solution...");
  return client.PlateSolve_ApplyDownloadedSolution(referenceIndex, &plateScale);
}

// The pass through a client of service; none when the settings give no usable address.
bool PassThrough(PlateSolveState& state, const std::optional<PlateSolveService>& service,
                 const PlateSolvePolling& polling, const ZipHelpers& zipHelpers,
                 std::int32_t referenceIndex, bool& retry, double& plateScale) {
  retry = false;
  state.solved = false;
  if (!state.status || !state.frames || !service) return false;
  PlateSolveClient client(state, *service, polling);
  client.SetZipHelpers(zipHelpers);
  return RetrieveSolutionThrough(client, state, referenceIndex, retry, plateScale);
}

}  // namespace

bool PlateSolve_RetrieveSolution(PlateSolveState& state, std::int32_t referenceIndex, bool& retry,
                                 double& plateScale) {
  const std::optional<PlateSolveService> service = LoadPlateSolveService(state.servicePassword);
  if (!service && state.status)
    SendPlateSolveLog(*state.status, "RetrieveSolution: No usable plate-solve service address");
  return PassThrough(state, service, {}, {}, referenceIndex, retry, plateScale);
}

bool RetrieveSolutionThrough(PlateSolveClient& client, PlateSolveState& state,
                             std::int32_t referenceIndex, bool& retry, double& plateScale) {
  retry = false;
  state.solved = false;
  if (!state.status || !state.frames) return false;
  const std::size_t count = ImageCount(*state.frames);
  if (!CreateOpsFolder()) return false;
  PlateSolveImageInfo image;
  if (!SolveReferenceImage(client, state, referenceIndex, retry, plateScale, image)) return false;
  state.solved = true;
  if (state.solveAll && count > 1)
    state.solved = SolveRemainingImages(client, state, referenceIndex, image, retry);
  return state.solved;
}

PlateSolvePass PlateSolvePassAt(const PlateSolveService& service, const PlateSolvePolling& polling,
                                const ZipHelpers& zipHelpers) {
  return [service, polling, zipHelpers](PlateSolveState& state, std::int32_t referenceIndex,
                                        bool& retry, double& plateScale) {
    return PassThrough(state, service, polling, zipHelpers, referenceIndex, retry, plateScale);
  };
}

bool SolveRemainingImages(PlateSolveClient& client, PlateSolveState& state,
                          std::int32_t referenceIndex, const PlateSolveImageInfo& image,
                          bool& retry) {
  const RunStatusPort& status = *state.status;
  const std::optional<RequestId> reference =
      LoadResponseFile(status, PlateSolveWorkPath(kUploadResponseFile), false);
  if (!reference || !client.DownloadSolvedFilename()) return false;
  std::int32_t made = 0;
  if (!CreateRemainingXYFiles(state, state.downsample, state.extractMode, made)) return false;
  if (made < 1) return true;
  if (!ZipRemainingXYFiles(state, reference->id2, referenceIndex, client.zipHelpers()))
    return false;
  SendPlateSolveLog(status, "Uploading XY lists...");
  if (!client.PlateSolve_UploadBatch("/upload_batch_solve.php",
                                     PlateSolveWorkPath(kConcatCompressedFile), image)) {
    SendPlateSolveLog(status, "Upload failed.");
    return false;
  }
  std::int32_t solved = 0, total = 0;
  if (!client.PlateSolve_CheckQueueStatus(true) || !client.CheckSolveStatusBatch(solved, total))
    return false;
  if (total > 5 && solved < total / 2) {
    SendPlateSolveLog(status, "Note: Fewer than half of the images could be solved.");
    retry = !state.IsAbortRequested();
  }
  return client.RetrieveCombinedSolution() &&
         PlateSolve_UnzipCombinedSolution(status, client.zipHelpers()) &&
         ApplyCombinedSolution(state, referenceIndex);
}
