/*
 * Replaces the plate-solution cards in an image file's header with those of a source header. The
 * public functions differ in where that header comes from, a file or a block of bytes, and in how
 * they report a failure. They meet in Apply, which checks the source before it opens the image,
 * edits the header in memory and then writes the whole file back.
 */
#include "astrometry/apply_solution.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "imagemodel/fits_file.h"
#include "imagemodel/wcs_keywords.h"
#include "imagemodel/wcs_loader.h"
#include "improc/progress_log.h"

namespace {

FitsFile ParseHeaderBytes(std::span<const unsigned char> bytes) {
  FitsFile header;
  for (std::size_t at = 0; at < bytes.size(); at += kFitsBlockSize) {
    FitsFile::Block block;
    // The blanks pad a short last block: of 3000 bytes, the second block holds 120 and then 2760
    // spaces.
    block.fill(' ');
    const std::size_t count = std::min(kFitsBlockSize, bytes.size() - at);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), count, block.begin());
    if (!header.ParseHeaderBlock(block)) break;
  }
  return header;
}

constexpr std::string_view kOpenFailure = "ApplySolution: Unable to open file for writing";

// Logs the text and hands it back, so that a failing step can report and return in one statement.
std::string Failed(const RunStatusPort& status, std::string text) {
  SendPlateSolveLog(status, text);
  return text;
}

std::optional<std::string> Apply(const RunStatusPort& status, std::string_view imagePath,
                                 const FitsFile& source, bool isReference) {
  // A header without a plate solution would strip the image's own and pass for success.
  WCSSolution solution;
  if (!LoadWCSFromHeader(solution, source))
    return Failed(status, "ApplySolution: Source FITS header holds no plate solution");
  FitsFile destination;
  if (!destination.Read(imagePath, false))
    return Failed(status, "ApplySolution: Unable to read destination FITS header");
  const auto whole = ReadWholeFile(imagePath, std::numeric_limits<std::uint64_t>::max());
  // Taken before the cards change, because it must mark where the data starts in the file as read,
  // not in the new header.
  const auto headerSize = static_cast<std::size_t>(destination.headerSize());
  if (!whole || whole->size() < headerSize)
    return Failed(status, "ApplySolution: Unable to read image data");
  // Removal comes first so that cards of the old solution which the source lacks do not survive
  // beside the new ones.
  RemoveWCSKeywords(destination);
  CopyWCSKeywords(destination, source);
  destination.SetCard(FitsValue::String(isReference ? "T" : "F"), "T_IS_REF", "", true, -1);
  std::vector<unsigned char> bytes;
  destination.WriteHeader(bytes);
  bytes.insert(bytes.end(), whole->begin() + static_cast<std::ptrdiff_t>(headerSize), whole->end());
  std::optional<std::string> failure = WriteWholeFile(imagePath, bytes, kOpenFailure);
  if (!failure) return std::nullopt;
  // The line the log always had, then what exactly failed when it was more than the open.
  SendPlateSolveLog(status, std::string(kOpenFailure));
  if (*failure != kOpenFailure) SendPlateSolveLog(status, *failure);
  return failure;
}

}  // namespace

std::optional<std::string> TryApplySolution(const RunStatusPort& status, std::string_view imagePath,
                                            std::string_view sourcePath, bool isReference) {
  FitsFile source;
  if (!source.Read(sourcePath, false))
    return Failed(status, "ApplySolution: Unable to read source FITS header");
  return Apply(status, imagePath, source, isReference);
}

bool ApplySolution(const RunStatusPort& status, std::string_view imagePath,
                   std::string_view sourcePath, bool isReference) {
  // An empty optional means success, hence the negation.
  return !TryApplySolution(status, imagePath, sourcePath, isReference);
}

bool ApplySolution(const RunStatusPort& status, std::string_view imagePath,
                   std::span<const unsigned char> source, bool isReference) {
  return !Apply(status, imagePath, ParseHeaderBytes(source), isReference);
}
