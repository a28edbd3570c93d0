#include "astrometry/apply_solution.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "astrometry/wcs_keywords.h"
#include "astrometry/wcs_loader.h"
#include "foundation/binary_io.h"
#include "imagemodel/fits_file.h"
#include "improc/progress_log.h"

namespace {

FitsFile ParseHeaderBytes(std::span<const unsigned char> bytes) {
  FitsFile header;
  for (std::size_t at = 0; at < bytes.size(); at += kFitsBlockSize) {
    FitsFile::Block block;
    block.fill(' ');
    const std::size_t count = std::min(kFitsBlockSize, bytes.size() - at);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), count, block.begin());
    if (!header.ParseHeaderBlock(block)) break;
  }
  return header;
}

bool Apply(const CSkyloomDlg& main, std::string_view imagePath, const FitsFile& source,
           bool isReference) {
  // A header without a plate solution would strip the image's own and pass for success.
  WCSSolution solution;
  if (!LoadWCSFromHeader(solution, source)) {
    SendPlateSolveLog(main, "ApplySolution: Source FITS header holds no plate solution");
    return false;
  }
  FitsFile destination;
  if (!destination.Read(imagePath, false)) {
    SendPlateSolveLog(main, "ApplySolution: Unable to read destination FITS header");
    return false;
  }
  const auto whole = ReadWholeFile(imagePath, std::numeric_limits<std::uint64_t>::max());
  const auto headerSize = static_cast<std::size_t>(destination.headerSize());
  if (!whole || whole->size() < headerSize) {
    SendPlateSolveLog(main, "ApplySolution: Unable to read image data");
    return false;
  }
  RemoveWCSKeywords(destination);
  CopyWCSKeywords(destination, source);
  destination.SetCard(FitsValue::String(isReference ? "T" : "F"), "T_IS_REF", "", true, -1);
  std::vector<unsigned char> bytes;
  destination.WriteHeader(bytes);
  bytes.insert(bytes.end(), whole->begin() + static_cast<std::ptrdiff_t>(headerSize), whole->end());
  if (!WriteFileAtomic(imagePath, bytes)) {
    SendPlateSolveLog(main, "ApplySolution: Unable to open file for writing");
    return false;
  }
  return true;
}

}  // namespace

bool ApplySolution(const CSkyloomDlg& main, std::string_view imagePath, std::string_view sourcePath,
                   bool isReference) {
  FitsFile source;
  if (!source.Read(sourcePath, false)) {
    SendPlateSolveLog(main, "ApplySolution: Unable to read source FITS header");
    return false;
  }
  return Apply(main, imagePath, source, isReference);
}

bool ApplySolution(const CSkyloomDlg& main, std::string_view imagePath,
                   std::span<const unsigned char> source, bool isReference) {
  return Apply(main, imagePath, ParseHeaderBytes(source), isReference);
}
