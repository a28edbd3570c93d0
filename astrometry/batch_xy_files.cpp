/*
 * Prepares the upload of a batch request in two steps that meet through files in the work folder.
 * CreateRemainingXYFiles spreads the images over worker threads, which write one xy list each per
 * image. ZipRemainingXYFiles then joins those lists behind a header and compresses the result. It
 * finds the lists by the names from BatchXYFilePath, so the first step must have succeeded on the
 * same image set; it also needs the upload response, the solved index file and the solution of the
 * reference image.
 */
#include "astrometry/batch_xy_files.h"

#include <atomic>
#include <optional>
#include <vector>

#include "astrometry/load_img_at_index.h"
#include "astrometry/plate_solve_response.h"
#include "astrometry/plate_solve_state.h"
#include "astrometry/plate_solve_work_folder.h"
#include "astrometry/solution_targets.h"
#include "astrometry/xy_list.h"
#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/printf_text.h"
#include "foundation/regular_file.h"
#include "imagemodel/frame_geometry.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/run_frames_port.h"
#include "imagemodel/wcs_loader.h"
#include "improc/progress_log.h"
#include "platform/atomic_file_writer.h"
#include "platform/cpu_count.h"
#include "platform/worker_shares.h"

namespace {

constexpr std::size_t kIndexNameChars = 1022;

// A missing set counts as an empty one. The count is taken afresh by each step, so the set must
// stay the same from extraction to the joined file, or the header's table and the lists would
// disagree.
std::int32_t ImageCount(const PlateSolveState& state) {
  const ImageSetPort* set = state.frames->RunImageSet();
  return set ? static_cast<std::int32_t>(set->RunEntries().size()) : 0;
}

// Thread t's share of the images: each loaded on its own device and written as an xy list.
void ExtractShare(const PlateSolveState& state, std::int32_t n, std::int32_t extractMode,
                  std::int32_t downsample, int threads, int t, std::atomic<int>& failures) {
  const RunStatusPort& status = *state.status;
  for (std::int32_t i = 0; i < n; ++i) {
    // Leaves the remaining images without a list and without counting a failure;
    // CreateRemainingXYFiles checks for the abort itself once the workers are done.
    if (state.IsAbortRequested()) return;
    // Deals the images out in turn: with 3 threads, thread 1 takes indices 1, 4, 7 and so on. An
    // index belongs to exactly one thread, so no two threads write the same list.
    if (i % threads != t) continue;
    int count = 0;
    std::optional<LoadedImage> image = LoadImgAtIndex(*state.frames, status, i, count, false);
    std::uint32_t found = 0;
    bool written = false;
    if (!image) {
      SendPlateSolveLog(status, "CreateXYFileForImage: Unable to load image data.");
    } else {
      const std::string path = BatchXYFilePath(i);
      // Mode 1 is the variant that also takes the sky data of the state; any other value selects
      // the extended one.
      written = extractMode == 1 ? GenerateXYList(status, *state.sky, *image->frame, path,
                                                  downsample, false, found, kBatchXYRows)
                                 : GenerateXYListExtended(status, *image->frame, path, downsample,
                                                          false, found, kBatchXYRows);
    }
    // Gives up the loaded image before logging, so a thread holds at most one at a time.
    image.reset();
    if (written) {
      SendPlateSolveLog(status, PrintfText("Image [%3i/%3i]: %i sources extracted", i + 1, n,
                                           static_cast<int>(found)));
    } else {
      // One bad image does not stop the share: the others are still tried and logged, and the
      // total fails the run afterwards.
      ++failures;
      SendPlateSolveLog(
          status,
          PrintfText("ProcessMultiExtract: Unable to create XY file for image number [%i]", i + 1));
    }
  }
}

// Writes the length and then the bytes without a terminator, so a reader must take the length
// first; an empty text is just a length of 0.
void AppendText(ByteWriter& w, std::string_view text) {
  w.Int32(static_cast<std::int32_t>(text.size()));
  w.Bytes({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
  const std::optional<RegularFile> file = OpenRegularFile(path);
  if (!file) return std::nullopt;
  return file->size;
}

// The header part of the concatenated file, up to and with the xy sizes.
std::optional<std::vector<unsigned char>> ConcatHeader(const PlateSolveState& state,
                                                       std::string_view requestText,
                                                       std::int32_t referenceIndex) {
  const RunStatusPort& status = *state.status;
  const std::int32_t n = ImageCount(state);
  const std::optional<RequestId> id =
      LoadResponseFile(status, PlateSolveWorkPath(kUploadResponseFile), false);
  if (!id) return std::nullopt;
  const std::optional<std::string> indexName =
      ReadFirstLine(PlateSolveWorkPath(kSolvedIndexFile), kIndexNameChars);
  if (!indexName) {
    SendPlateSolveLog(status, "WriteConcatHeader: Unable to load solved index filename.");
    return std::nullopt;
  }
  int count = 0;
  const std::optional<LoadedImage> reference =
      LoadImgAtIndex(*state.frames, status, referenceIndex, count, false);
  if (!reference) return std::nullopt;
  ImgFrame& frame = *reference->frame;
  // With a solution folder set, the solution comes from the target file in that folder, and the
  // frame's validity flag follows the outcome of that load. This has to precede the centre and
  // scale queries below.
  if (!state.solutionFolder.empty())
    frame.SetPlateSolutionValid(
        LoadWCSFromFITS(frame.plateSolution(), SolutionTarget(frame.path(), state.solutionFolder)));
  // The reference was solved just before: without its solution the header would carry no hints.
  const std::optional<SkyPosition> centre = GetImageCenterRADec(frame);
  const std::optional<double> scale = GetPixelScale(frame);
  if (!centre || !scale) return std::nullopt;
  ByteWriter w;
  // The fields carry no tags, so their order is the format: moving, adding or dropping one shifts
  // everything a reader finds after it.
  w.Int32(kConcatVersion);
  AppendText(w, id->id1);
  AppendText(w, id->id2);
  w.Int32(3);
  w.Int32(state.downsample);
  w.Double(centre->ra);
  w.Double(centre->dec);
  w.Double(*scale);
  w.Double(1.0);
  w.Int32(frame.width());
  w.Int32(frame.height());
  AppendText(w, *indexName);
  AppendText(w, requestText);
  w.Int32(n);
  for (std::int32_t i = 0; i < n; ++i) {
    // The sizes let a reader split the joined lists, which follow without separators: with sizes
    // 400 and 250, the second list starts 400 bytes after the header and the third 650. A list
    // that cannot be opened fails the whole header.
    const std::optional<std::uint64_t> size = FileSize(BatchXYFilePath(i));
    if (!size) return std::nullopt;
    // The limit on a list's size is not applied here but in AppendXYFiles, which refuses a larger
    // list before anything is committed.
    w.Int32(static_cast<std::int32_t>(*size));
  }
  return w.Take();
}

// Appends every image's xy list whole; false after its text (a failed write also names the
// concatenated file).
bool AppendXYFiles(const RunStatusPort& status, AtomicFileWriter& out, const std::string& outPath,
                   std::int32_t n) {
  // Must run in the same index order as the size table of ConcatHeader.
  for (std::int32_t i = 0; i < n; ++i) {
    const std::string path = BatchXYFilePath(i);
    const std::optional<std::uint64_t> size = FileSize(path);
    // A list of exactly 1048576 bytes still passes. A missing or unreadable list gets no line of
    // its own here; the caller's message covers it.
    if (size && *size > kMaxBatchXYFileBytes)
      SendPlateSolveLog(status, "AddXYFileToConcatFile: XY file exceeds 1MB.");
    const auto bytes = size && *size <= kMaxBatchXYFileBytes
                           ? ReadWholeFile(path, kMaxBatchXYFileBytes)
                           : std::nullopt;
    if (!bytes) return false;
    if (!out.Write(*bytes)) {
      SendPlateSolveLog(status, CouldNotWriteText(outPath));
      return false;
    }
  }
  // Reached only when every list has been written; the early returns above leave the output
  // uncommitted.
  if (out.Commit()) return true;
  SendPlateSolveLog(status, CouldNotWriteText(outPath));
  return false;
}

}  // namespace

std::string BatchXYFilePath(std::int32_t imageIndex) {
  // Names count from 1: index 0 gives xy_list_img0001 and index 999, the last one allowed,
  // xy_list_img1000.
  return PlateSolveWorkPath(PrintfText("xy_list_img%04i", imageIndex + 1));
}

// From 3 processors on, two are left over until the ceiling of 8 threads is reached: 4 processors
// give 2 threads, 10 give 8, and 16 still give 8.
int ExtractionThreadCount(unsigned processors) {
  if (processors == 2) return 1;
  if (processors >= 3 && processors <= 10) return static_cast<int>(processors) - 2;
  return 8;
}

// The same scheme with a ceiling of 6, reached at 8 processors.
int ApplicationThreadCount(unsigned processors) {
  if (processors == 2) return 1;
  if (processors >= 3 && processors <= 8) return static_cast<int>(processors) - 2;
  return 6;
}

unsigned LogicalProcessorCount() {
  return static_cast<unsigned>(platform::UsableCpuCount());
}

bool CreateRemainingXYFiles(const PlateSolveState& state, std::int32_t downsample,
                            std::int32_t extractMode, std::int32_t& imageCount,
                            unsigned processors) {
  const RunStatusPort& status = *state.status;
  const std::int32_t n = ImageCount(state);
  // Tested before imageCount is assigned, so a refused set leaves the caller's value as it was.
  if (n > kMaxBatchImages) {
    SendPlateSolveLog(status,
                      "Error: More than 1000 images in set; please use a smaller set size.");
    return false;
  }
  imageCount = n;
  // An empty set is a success; the caller can tell it only by an imageCount of 0.
  if (n < 1) {
    SendPlateSolveLog(status, "No remaining images in set.");
    return true;
  }
  SendPlateSolveLog(status, "Generating XY files for remaining images...");
  const int threads = ExtractionThreadCount(processors);
  std::atomic<int> failures{0};
  // The lambda refers to locals, and the failure count is read right after, so this relies on the
  // call returning only when every share has ended.
  platform::RunWorkerShares(threads, [&](int t) {
    ExtractShare(state, n, extractMode, downsample, threads, t, failures);
  });
  // Comes before the failure test because skipped images are not counted: after an abort, zero
  // failures would not mean that all lists exist.
  if (state.IsAbortRequested()) {
    SendPlateSolveLog(status, "CreateRemainingXYFiles: Received abort request.");
    return false;
  }
  if (failures > 0) {
    SendPlateSolveLog(status,
                      PrintfText("Failed to extract sources from [%i] images", failures.load()));
    return false;
  }
  return true;
}

bool ZipRemainingXYFiles(const PlateSolveState& state, std::string_view requestText,
                         std::int32_t referenceIndex, const ZipHelpers& helpers) {
  const RunStatusPort& status = *state.status;
  const std::string concatPath = PlateSolveWorkPath(kConcatFile);
  AtomicFileWriter out;
  if (!out.Open(concatPath)) {
    SendPlateSolveLog(status, "ZipRemainingXYFiles: Unable to create concatenation file.");
    return false;
  }
  const std::optional<std::vector<unsigned char>> header =
      ConcatHeader(state, requestText, referenceIndex);
  const bool headerWritten = header && out.Write(*header);
  if (!headerWritten) {
    // A header that could not be built has no write error to report, so the file is named only
    // when the write itself failed.
    if (header) SendPlateSolveLog(status, CouldNotWriteText(concatPath));
    SendPlateSolveLog(status,
                      "ZipRemainingXYFiles: Unable to write header to concatentation file.");
    return false;
  }
  // Also commits the file, which must be complete under concatPath before the compression below
  // reads it.
  if (!AppendXYFiles(status, out, concatPath, ImageCount(state))) {
    SendPlateSolveLog(status,
                      "ZipRemainingXYFiles: Unable to write XY files to concatentation file.");
    return false;
  }
  if (!PlateSolve_ZipConcatFile(status, concatPath, helpers)) {
    SendPlateSolveLog(status, "ZipRemainingXYFiles: Unable to zip concatentation file.");
    return false;
  }
  return true;
}

bool PlateSolve_ZipConcatFile(const RunStatusPort& status, const std::string& concatPath,
                              const ZipHelpers& helpers) {
  return ZipFile(
      concatPath, PlateSolveWorkPath(kConcatCompressedFile), true,
      [&status](std::string text) { SendPlateSolveLog(status, std::move(text)); }, helpers);
}
