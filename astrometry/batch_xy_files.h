#pragma once
// The xy lists of a batch request: one per image of the set in the work folder, joined behind
// a header that carries the reference request and its solution into one concatenated file,
// which is then compressed for the upload.

#include <cstdint>
#include <string>
#include <string_view>

#include "astrometry/zip_file.h"

class RunStatusPort;
struct PlateSolveState;

inline constexpr std::string_view kConcatFile = "concat_file";
inline constexpr std::string_view kConcatCompressedFile = "concat_file_compressed";
inline constexpr std::int32_t kMaxBatchImages = 1000;
inline constexpr std::uint64_t kMaxBatchXYFileBytes = 1048576;
inline constexpr std::int32_t kConcatVersion = 0x1ffff;

// The xy list of image index (0-based) in the work folder.
std::string BatchXYFilePath(std::int32_t imageIndex);

// Threads of the extraction and of the application of the solutions on a machine with the
// given number of logical processors.
int ExtractionThreadCount(unsigned processors);
int ApplicationThreadCount(unsigned processors);
unsigned LogicalProcessorCount();

// Writes the xy list of every image of the set; imageCount receives the number of images.
bool CreateRemainingXYFiles(const PlateSolveState& state, std::int32_t downsample,
                            std::int32_t extractMode, std::int32_t& imageCount,
                            unsigned processors = LogicalProcessorCount());

// The concatenated file of the header and every image's xy list, then its compressed form.
bool ZipRemainingXYFiles(const PlateSolveState& state, std::string_view requestText,
                         std::int32_t referenceIndex, const ZipHelpers& helpers = {});
bool PlateSolve_ZipConcatFile(const RunStatusPort& status, const std::string& concatPath,
                              const ZipHelpers& helpers = {});
