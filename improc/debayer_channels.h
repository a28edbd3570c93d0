#pragma once
// The channels a debayer run writes for each frame: which compute operation makes them, which
// of its output buffers each is, and the file each goes to.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class FitsFile;
class ImgFrame;
struct FitsWriteOptions;

struct DebayerChannel {
  int buffer;  // 0 first (red or luminance), 1 green, 2 blue
  std::string_view tag;
};

// Ops 37-42 by method (rows) and output; nothing for a method other than 0, 1 or 2.
std::optional<std::int32_t> DebayerOperation(std::int32_t method, std::int32_t output);
// In the order they are saved; none for an output code other than 0, 1 or 2.
std::span<const DebayerChannel> DebayerChannels(std::int32_t output);
// The output size of a width x height mosaic: halved for superpixels.
std::int32_t DebayerOutputSide(std::int32_t side, std::int32_t method);

// The first of keywords the header holds (FILTER without one) becomes tag.
void SetFilterTag(FitsFile& header, std::string_view tag, std::span<const std::string> keywords);
// Superpixels only: the binning and pixel-size cards present are doubled.
void DoubleBinningKeywords(FitsFile& header, std::int32_t method);

// "<source stem>_<tag><source extension>" in the frame's output folder.
std::string DebayerChannelPath(const ImgFrame& frame, std::string_view tag);
// Writes one channel of width x height pixels; first marks the frame's first channel, which
// doubles the binning cards. False when the file could not be written.
bool SaveDebayerChannel(ImgFrame& frame, bool first, std::span<const std::uint16_t> pixels,
                        std::int32_t width, std::int32_t height, std::string_view tag,
                        std::int32_t method, const FitsWriteOptions& options);
// Our own channel files of an earlier run in the frames' output folders; each removed path is
// appended to removed.
void RemoveEarlierChannels(std::span<const ImgFrame* const> frames,
                           std::vector<std::string>& removed);
