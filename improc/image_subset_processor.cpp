#include "improc/image_subset_processor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "astrometry/wcs_keywords.h"
#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "foundation/run_status_port.h"
#include "imagemodel/image_set_port.h"
#include "imagemodel/img_dir_settings.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_writer.h"
#include "imagemodel/run_frames_port.h"
#include "improc/progress_log.h"
#include "platform/memory_headroom.h"
#include "platform/message_box.h"

namespace {

constexpr int kLogKindPlain = 0;
constexpr int kLogKindProgress = 32;

// A file that cannot be made says so; one made but not written whole (a full disk) says why.
void LogCannotWrite(const RunStatusPort& status, const std::string& path,
                    const std::optional<std::string>& reason = {}) {
  const std::string refused = CannotCreateReason(path);
  if (reason && refused.empty())
    return SendProgressLog(status, CouldNotWriteText(path) + ": " + *reason, kLogBitFailure);
  SendProgressLog(
      status, "Unable to open '" + path + "' for writing" + (refused.empty() ? "" : ": " + refused),
      kLogBitFailure);
}

int AtLeastOne(std::int32_t value) {
  return std::max<std::int32_t>(1, value);
}

int Percent(std::int32_t value, int size) {
  const double scaled = value / 100.0 * size;
  return static_cast<int>(std::clamp(scaled, -2e9, 2e9));
}

// The tile buffer and the bytes written from it, checked before either is allocated.
bool TileFits(const RunStatusPort& status, const SubsetGeometry& g) {
  const std::uint64_t pixels = static_cast<std::uint64_t>(g.tileWidth) * g.tileHeight;
  const std::uint64_t needed = pixels * 4;
  const std::uint64_t headroom = platform::MemoryHeadroomBytes();
  if (needed <= headroom) return true;
  constexpr std::uint64_t kMb = 1 << 20;
  const std::string text = PrintfText(
      "Cannot resize to tiles of %i x %i pixels: they need %llu MB of memory and "
      "%llu MB are available",
      g.tileWidth, g.tileHeight, static_cast<unsigned long long>(needed / kMb),
      static_cast<unsigned long long>(headroom / kMb));
  SendProgressLog(status, text, kLogKindPlain);
  platform::MessageBox(status.GetSafeHwnd(), text, "Error", platform::MB_OK);
  return false;
}

// What the loop over the images shares.
struct SubsetRun {
  const RunStatusPort& status;
  const SubsetProcessor& record;
  SubsetGeometry geometry;
  std::vector<std::uint16_t> tile;
  std::set<std::string>* folders = nullptr;
  std::vector<std::string> imageFolders;  // never emptied
  bool emptyFolders = false;              // the folders are the run's own, derived ones
  FitsWriteOptions writeOptions;          // the image-loading settings' Q factor
};

void ScaleCard(FitsFile& header, std::string_view keyword, int bin) {
  double value = 0.0;
  if (!header.GetDouble(keyword, value)) return;
  const double scaled = bin * value;
  const bool whole = scaled == std::trunc(scaled) && std::abs(scaled) < 2e9;
  header.SetCard(
      whole ? FitsValue::Integer(static_cast<std::int32_t>(scaled)) : FitsValue::Real(scaled),
      keyword, {}, false, -1);
}

void PrepareSubsetHeader(FitsFile& header, const SubsetRun& run) {
  header.SetCard(FitsValue::Real(1.0), "BSCALE", {}, true, -1);
  header.SetCard(FitsValue::Real(32768.0), "BZERO", {}, true, -1);
  header.SetCard(FitsValue::Integer(16), "BITPIX", {}, true, -1);
  header.SetCard(FitsValue::Integer(run.geometry.tileWidth), "NAXIS1", {}, true, -1);
  header.SetCard(FitsValue::Integer(run.geometry.tileHeight), "NAXIS2", {}, true, -1);
  for (const char* keyword : {"XPIXSZ", "YPIXSZ", "XBINNING", "YBINNING"})
    ScaleCard(header, keyword, AtLeastOne(run.record.bin));
  header.RemoveCard("BAYERPAT");
  RemoveWCSKeywords(header);
}

bool IsFitsName(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".fits" || extension == ".fit" || extension == ".fts";
}

bool IsImageFolder(const SubsetRun& run, const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, error);
  return std::ranges::any_of(run.imageFolders, [&](const std::string& images) {
    std::error_code e;
    return std::filesystem::weakly_canonical(images, e) == canonical;
  });
}

// Earlier tiles in a folder the run derived: only the FITS files a resize writes, each logged;
// sub-folders, other files and the images of the set stay.
void RemoveEarlierTiles(const SubsetRun& run, const std::string& folder) {
  if (IsImageFolder(run, folder)) return;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::filesystem::file_status status = entry.symlink_status(error);
    if (error || !IsFitsName(entry.path())) continue;
    if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_symlink(status)) continue;
    if (std::filesystem::remove(entry.path(), error))
      SendProgressLog(run.status, "Removed '" + entry.path().string() + "'", kLogKindPlain);
  }
}

std::string PrepareTileFolder(SubsetRun& run, int index, int j, int i) {
  const std::string folder = SubsetTileFolder(run.record, j, i);
  if (index == 0 && run.emptyFolders) RemoveEarlierTiles(run, folder);
  if (run.folders) run.folders->insert(folder);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return folder;
}

bool WriteSubsetTile(SubsetRun& run, int index, ImgFrame& frame, const std::string& sourcePath,
                     int j, int i) {
  const SubsetGeometry& g = run.geometry;
  BinSubsetTile(frame.pixels(), frame.width(), frame.height(), g, AtLeastOne(run.record.bin), j, i,
                run.tile);
  // Without an output folder nothing is emptied or written: a bare "0x0" is relative.
  const bool placed = !run.record.outputFolder.empty();
  const std::string name = GetFileNamePart(sourcePath);
  if (!placed) {
    LogCannotWrite(run.status, name);
    return false;
  }
  const std::string path = PrepareTileFolder(run, index, j, i) + "/" + name;
  const auto failure = WriteFitsFileFailure(frame, path, run.tile, g.tileWidth, g.tileHeight, true,
                                            run.writeOptions);
  if (failure) LogCannotWrite(run.status, path, failure);
  return !failure;
}

bool ProcessSubsetImage(SubsetRun& run, int index, ImgFrame& frame, const std::string& sourcePath) {
  if (FitsFile* header = frame.header()) PrepareSubsetHeader(*header, run);
  for (int i = 0; i < AtLeastOne(run.record.verticalDivisions); ++i)
    for (int j = 0; j < AtLeastOne(run.record.horizontalDivisions); ++j)
      if (!WriteSubsetTile(run, index, frame, sourcePath, j, i)) return false;
  return true;
}

std::vector<std::string> ImageFolders(const std::vector<RunImageEntry>& entries) {
  std::set<std::string> folders;
  for (const RunImageEntry& e : entries) folders.insert(GetDirectoryPart(e.path));
  return {folders.begin(), folders.end()};
}

}  // namespace

SubsetGeometry ComputeSubsetGeometry(const SubsetProcessor& record, int width, int height) {
  int desiredWidth = record.width, desiredHeight = record.height;
  int top = record.cropTop, right = record.cropRight, bottom = record.cropBottom,
      left = record.cropLeft;
  if (record.percent) {
    desiredWidth = Percent(desiredWidth, width);
    left = Percent(left, width);
    right = Percent(right, width);
    desiredHeight = Percent(desiredHeight, height);
    top = Percent(top, height);
    bottom = Percent(bottom, height);
  }
  const int usableWidth = desiredWidth != 0 ? desiredWidth : width - left - right;
  const int usableHeight = desiredHeight != 0 ? desiredHeight : height - top - bottom;
  const int bin = AtLeastOne(record.bin);
  SubsetGeometry g;
  g.tileWidth = std::max(4, usableWidth / bin / AtLeastOne(record.horizontalDivisions));
  g.tileHeight = std::max(4, usableHeight / bin / AtLeastOne(record.verticalDivisions));
  g.x0 = desiredWidth != 0 ? (width - desiredWidth) / 2 : left;
  g.y0 = desiredHeight != 0 ? (height - desiredHeight) / 2 : top;
  return g;
}

void BinSubsetTile(std::span<const std::uint16_t> source, int width, int height,
                   const SubsetGeometry& g, int bin, int j, int i, std::span<std::uint16_t> tile) {
  const std::int64_t area = static_cast<std::int64_t>(bin) * bin;
  for (int y = 0; y < g.tileHeight; ++y) {
    const std::int64_t row0 = static_cast<std::int64_t>(bin) * (i * g.tileHeight + y) + g.y0;
    for (int x = 0; x < g.tileWidth; ++x) {
      const std::int64_t column0 = static_cast<std::int64_t>(bin) * (j * g.tileWidth + x) + g.x0;
      std::int64_t sum = 0;
      for (std::int64_t row = row0; row < row0 + bin; ++row) {
        if (row < 0 || row >= height) continue;
        for (std::int64_t column = column0; column < column0 + bin; ++column)
          if (column >= 0 && column < width)
            sum += source[static_cast<std::size_t>(row * width + column)];
      }
      tile[static_cast<std::size_t>(y) * g.tileWidth + x] =
          static_cast<std::uint16_t>(std::min<std::int64_t>(65535, sum / area));
    }
  }
}

std::string SubsetTileFolder(const SubsetProcessor& record, int j, int i) {
  if (record.horizontalDivisions <= 1 && record.verticalDivisions <= 1) return record.outputFolder;
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "%ix%i", j, i);
  return record.outputFolder + suffix;
}

bool WriteImageSubsets(const RunFramesPort& frames, const RunStatusPort& status,
                       SubsetProcessor& record, std::set<std::string>* folders,
                       const std::function<bool()>& stop) {
  const ImageSetPort* set = frames.RunImageSet();
  const std::vector<RunImageEntry> entries = set ? set->RunEntries() : std::vector<RunImageEntry>{};
  const auto& runFrames = frames.RunFrames();
  const int count = static_cast<int>(std::min(entries.size(), runFrames.size()));
  bool written = true;
  if (count > 0) {
    if (record.outputFolder.empty()) {
      record.outputFolder = MakeOutputFolderPath(GetDirectoryPart(entries[0].path), "_c");
      record.derivedFolder = record.outputFolder;
    }
    const ImgFrame& first = *runFrames[0];
    const SubsetGeometry g = ComputeSubsetGeometry(record, first.width(), first.height());
    if (!TileFits(status, g)) return false;
    SubsetRun run{status,
                  record,
                  g,
                  std::vector<std::uint16_t>(static_cast<std::size_t>(g.tileWidth) * g.tileHeight),
                  folders,
                  ImageFolders(entries),
                  record.outputFolder == record.derivedFolder,
                  frames.ActiveWriteOptions()};
    for (int k = 0; k < count && !stop(); ++k) {
      char line[64];
      std::snprintf(line, sizeof line, "Processing image %i/%i", k + 1, count);
      SendProgressLog(status, line, kLogKindProgress);
      status.SetProgressStatus("Processing Images...", k, count);
      if (!ProcessSubsetImage(run, k, *runFrames[k], entries[k].path)) {
        written = false;
        break;
      }
    }
    if (stop()) written = false;
  }
  SendProgressLog(status, "Finished resizing.", kLogKindProgress);
  return written;
}
