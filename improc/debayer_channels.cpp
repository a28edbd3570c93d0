/*
 * Translates a debayer method and output choice into a compute operation, an output size and a
 * list of channel buffers, and looks after each channel's file. Saving rewrites the frame's own
 * header in place, so a frame's channels are saved one after another and the binning change is
 * made just once. Cleanup rebuilds the file names from the same tags to find what an earlier run
 * left.
 */
#include "improc/debayer_channels.h"

#include <array>
#include <filesystem>

#include "imagemodel/img_frame.h"
#include "imagemodel/img_frame_writer.h"
#include "improc/debayer_settings.h"

namespace {

constexpr DebayerChannel kLuminanceChannels[] = {{0, "L"}};
constexpr DebayerChannel kRgbChannels[] = {{0, "TR"}, {1, "TG"}, {2, "TB"}};
constexpr DebayerChannel kGreenChannels[] = {{1, "TG"}};
// Has to hold the tag of each channel table above; a tag left out would let its old files survive
// RemoveEarlierChannels.
constexpr std::array<std::string_view, 4> kAllTags = {"L", "TR", "TG", "TB"};

std::string NameSuffix(std::string_view tag) {
  return "_" + std::string(tag);
}

void DoubleInteger(FitsFile& header, std::string_view keyword) {
  std::int32_t value = 0;
  if (header.GetInt(keyword, value))
    header.SetCard(FitsValue::Integer(value * 2), keyword, {}, false, -1);
}

void DoubleReal(FitsFile& header, std::string_view keyword) {
  double value = 0.0;
  if (header.GetDouble(keyword, value))
    header.SetCard(FitsValue::Real(value * 2), keyword, {}, false, -1);
}

}  // namespace

std::optional<std::int32_t> DebayerOperation(std::int32_t method, std::int32_t output) {
  if (method < kSuperpixel || method > kVng) return std::nullopt;
  // Split RGB and Only G share operations 40 to 42 and differ just in the buffers DebayerChannels
  // picks: method 2 gives 42 for both, and 39 for luminance.
  return (output == kLuminance ? 37 : 40) + method;
}

std::span<const DebayerChannel> DebayerChannels(std::int32_t output) {
  switch (output) {
    case kLuminance:
      return kLuminanceChannels;
    case kSplitRgb:
      return kRgbChannels;
    case kOnlyGreen:
      return kGreenChannels;
    default:
      return {};
  }
}

std::int32_t DebayerOutputSide(std::int32_t side, std::int32_t method) {
  // Integer division drops an odd last row or column: 4145 becomes 2072.
  return method == kSuperpixel ? side / 2 : side;
}

void SetFilterTag(FitsFile& header, std::string_view tag, std::span<const std::string> keywords) {
  std::string keyword = "FILTER";
  for (const std::string& k : keywords) {
    if (!header.Lookup(k)) continue;
    keyword = k;
    break;
  }
  header.SetCard(FitsValue::String(tag), keyword, {}, true, -1);
}

void DoubleBinningKeywords(FitsFile& header, std::int32_t method) {
  if (method != kSuperpixel) return;
  for (std::string_view k : {"CCDXBIN", "CCDYBIN", "XBINNING", "YBINNING"})
    DoubleInteger(header, k);
  for (std::string_view k : {"XPIXSZ", "YPIXSZ"}) DoubleReal(header, k);
}

std::string DebayerChannelPath(const ImgFrame& frame, std::string_view tag) {
  return SaveFitsPath(frame, {}, true, NameSuffix(tag));
}

bool SaveDebayerChannel(ImgFrame& frame, bool first, std::span<const std::uint16_t> pixels,
                        std::int32_t width, std::int32_t height, std::string_view tag,
                        std::int32_t method, const FitsWriteOptions& options) {
  FitsFile* header = frame.header();
  if (!header) return false;
  SetFilterTag(*header, tag, ImgFrameLoadOptions{}.filterKeywords);
  // The header carries over from channel to channel, so doubling for each would take an XBINNING
  // of 1 to 2, 4 and 8 over a split RGB save.
  if (first) DoubleBinningKeywords(*header, method);
  frame.debayered = true;
  SaveFitsRequest request;
  request.pixels = pixels;
  request.width = width;
  request.height = height;
  request.force = true;
  request.keepExtension = true;
  request.prefix.clear();
  request.suffix = NameSuffix(tag);
  request.options = options;
  return SaveFits(frame, request);
}

void RemoveEarlierChannels(std::span<const ImgFrame* const> frames,
                           std::vector<std::string>& removed) {
  for (const ImgFrame* frame : frames) {
    if (frame->outputFolder.empty()) continue;
    for (std::string_view tag : kAllTags) {
      const std::string path = DebayerChannelPath(*frame, tag);
      std::error_code error;
      // symlink_status does not follow links, so a symbolic link of that name is left alone, and a
      // missing file is skipped.
      if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) continue;
      bool source = false;
      // When the output folder is the source folder, a loaded m31_TG.fit can have the channel path
      // of m31.fit. Comparing file identity with each frame of the run keeps such an input from
      // being deleted.
      for (const ImgFrame* f : frames)
        source = source || std::filesystem::equivalent(path, f->path(), error);
      if (!source && std::filesystem::remove(path, error)) removed.push_back(path);
    }
  }
}
