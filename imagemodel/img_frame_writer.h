#pragma once
// A loaded frame written as a 16-bit FITS file (BZERO 32768, BSCALE 1) with its own header
// brought up to date.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imagemodel/img_frame.h"

// Optional cards a caller adds; a default record adds none.
struct FitsExtraCards {
  // Each card is written when its value is given.
  std::string filterKeyword;
  std::optional<std::string> filterValue;
  std::optional<std::string> airmassValue;
  std::optional<double> zeroPoint;
  std::optional<double> exposure;
  std::optional<double> obsTime;
  std::optional<double> beginTime;
  std::optional<double> endTime;
  bool objectPositionPresent = false;
  std::int32_t objectX = 0, objectY = 0;
  bool stacked = false;
  std::int32_t subFrameCount = 0;
  std::optional<double> cdelt1;
  std::optional<double> cdelt2;
  std::optional<double> crota1;
  std::optional<double> crota2;
};

// What the writer reads from the active observatory.
struct FitsWriteOptions {
  bool applyQFactor = false;
  double qFactor = 1.0;
};

struct SaveFitsRequest {
  bool clearOutputFolder = false;
  std::span<const std::uint16_t> pixels;  // empty: the frame's own
  std::int32_t width = 0, height = 0;
  std::string prefix = "s_";
  bool force = false;
  bool keepExtension = false;
  bool stripPlateSolution = false;
  std::string suffix;
  FitsWriteOptions options;
  std::vector<std::string> protectedFolders;  // never emptied
};

// The file a frame is saved to.
std::string SaveFitsPath(const ImgFrame& frame, std::string_view prefix, bool keepExtension,
                         std::string_view suffix);
// Nothing and false unless saving is enabled or forced; false when any write failed.
bool SaveFits(ImgFrame& frame, const SaveFitsRequest& request);
// SaveFits, saying why a frame was not written ("No space left on device", in the system's words
// where it has them); nothing when it was.
std::optional<std::string> SaveFitsFailure(ImgFrame& frame, const SaveFitsRequest& request);
// False when the file could not be written whole, when path names the frame's own source file
// (by any path or link) or when pixels holds fewer than width x height values; the old file then
// stays as it was.
bool WriteFitsFile(ImgFrame& frame, std::string_view path, std::span<const std::uint16_t> pixels,
                   std::int32_t width, std::int32_t height, bool stripPlateSolution,
                   const FitsExtraCards* extras, const FitsWriteOptions& options = {});
// WriteFitsFile, saying why the file was not written, in the system's words where it has them;
// nothing when it was.
std::optional<std::string> WriteFitsFileFailure(ImgFrame& frame, std::string_view path,
                                                std::span<const std::uint16_t> pixels,
                                                std::int32_t width, std::int32_t height,
                                                bool stripPlateSolution,
                                                const FitsWriteOptions& options);
// WriteFitsFile, refusing as well a path that names any of sources (the loaded set) by any
// path or link. Nothing when the file was written whole; else what failed, naming the file:
// "Failed to save '<path>': <reason>", the reason in the system's words where it has them.
std::optional<std::string> SaveFitsFileBeside(std::span<const std::string> sources, ImgFrame& frame,
                                              std::string_view path,
                                              std::span<const std::uint16_t> pixels,
                                              std::int32_t width, std::int32_t height,
                                              const FitsExtraCards* extras);
// The output header: the frame's cards with the axes of the data written (width, height and,
// above one plane, planes; no other NAXISn); the frame's BSCALE and BZERO become 1 and 32768;
// the source's CHECKSUM and DATASUM are left out.
FitsFile BuildFitsHeader(ImgFrame& frame, std::int32_t planes, std::int32_t width,
                         std::int32_t height, bool stripPlateSolution, const FitsExtraCards* extras,
                         const FitsWriteOptions& options);
void SetCalStat(ImgFrame& frame, FitsFile& header);
// Appends (v - bzero) / bscale as big-endian 16-bit values.
void AppendPixels16(std::vector<unsigned char>& out, std::span<const std::uint16_t> pixels,
                    double bzero, double bscale);
// The same into out, two bytes a pixel, as far as both reach.
void EncodePixels16(std::span<unsigned char> out, std::span<const std::uint16_t> pixels,
                    double bzero, double bscale);
