#pragma once
// GifWriter: 32-bit RGBA frames into an animated GIF89a file in memory, built for speed on
// screen captures. Each frame gets its own palette by cutting the colour channels to a few
// bits with ordered dithering, at the largest depth under 256 colours; pixels that did not
// change since the previous frame are transparent; LZW codes go straight into sub-blocks.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class GifWriter {
 public:
  // False for sizes outside 1..65535, an area of 2^28 pixels or more, or no memory; nothing is
  // held then.
  bool Begin(std::int32_t width, std::int32_t height);
  // pixels: red, green, blue and alpha bytes (alpha ignored); pitch in bytes, 0 for width x 4,
  // negative for rows stored bottom-up (the top row last in pixels). delay in hundredths of a
  // second, maxDepth 1 to 16 bits per colour index. False when not begun or pixels is too
  // short for the pitch; false with everything freed when memory ran out.
  bool AddFrame(std::span<const std::uint8_t> pixels, std::int32_t delay, std::int32_t maxDepth,
                std::int32_t pitch = 0);
  // The whole file; empty when not begun. The writer is free afterwards.
  std::vector<std::uint8_t> End();
  void Free();

  bool IsBegun() const { return begun_; }
  std::int32_t FrameCount() const { return frames_; }

 private:
  // Colour indices of one frame and how they were made.
  struct CookedFrame {
    std::vector<std::uint32_t> indices;
    std::int32_t depth = 0;
    std::int32_t colours = 0;
    std::array<std::int32_t, 3> bits{};
  };

  // Colour indices at the largest depth from the start depth down with fewer than 256 colours.
  void Cook(std::span<const std::uint8_t> pixels, std::int32_t pitch, std::int32_t maxDepth);
  // The colour indices at one depth; the number of distinct ones.
  std::int32_t Quantise(std::span<const std::uint8_t> pixels, std::int32_t pitch,
                        std::int32_t depth);
  // Palette entries of the used indices; the palette's bit count P.
  std::int32_t BuildPalette(std::vector<std::uint8_t>& rgb);
  void AppendFrameHeader(std::int32_t delay, std::int32_t paletteBits,
                         std::span<const std::uint8_t> rgb);
  void AppendCodes(std::int32_t paletteBits, bool differencing);
  void ResetCodeTable();

  std::int32_t width_ = 0, height_ = 0;
  bool begun_ = false;
  std::int32_t frames_ = 0;
  CookedFrame previous_, current_;
  std::vector<std::int16_t> codes_;  // 4096 prefixes x 256 entries
  std::int32_t dirtyPrefixes_ = 0;
  std::vector<std::uint8_t> entryOf_;         // colour index -> palette entry
  std::vector<std::uint8_t> used_;            // colour index occurs
  std::vector<std::uint32_t> channelFields_;  // per channel, dither step and byte
  std::vector<std::uint8_t> block_;           // the frame being coded
  std::vector<std::uint8_t> out_;
};
