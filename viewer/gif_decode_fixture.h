#pragma once
// For tests: animated GIF files decoded by giflib, the pictures they show frame after frame,
// and the writer's colour rule worked out pixel by pixel, to compare with.

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace varnu::test {

struct DecodedGifFrame {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> indices;  // raster, row after row
  std::vector<std::array<std::uint8_t, 3>> palette;
  int paletteBits = 0;
  int delay = -1, disposal = -1, transparent = -1;
};

struct DecodedGif {
  int error = 0;  // giflib's error code, 0 when the file decoded
  std::int32_t width = 0, height = 0;
  std::optional<int> loopCount;  // from the NETSCAPE2.0 block
  std::vector<DecodedGifFrame> frames;
  // What the animation shows after each frame, 0x00RRGGBB, starting from black.
  std::vector<std::vector<std::uint32_t>> shown;
};

namespace gif_detail {

struct MemoryInput {
  std::span<const std::uint8_t> bytes;
  std::size_t position = 0;
};

inline int ReadMemory(GifFileType* file, GifByteType* out, int count) {
  auto* in = static_cast<MemoryInput*>(file->UserData);
  const std::size_t n =
      std::min<std::size_t>(static_cast<std::size_t>(count), in->bytes.size() - in->position);
  std::memcpy(out, in->bytes.data() + in->position, n);
  in->position += n;
  return static_cast<int>(n);
}

struct Closer {
  void operator()(GifFileType* file) const {
    int error = 0;
    DGifCloseFile(file, &error);
  }
};

inline std::optional<int> LoopCountOf(const SavedImage& first) {
  for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
    const ExtensionBlock& app = first.ExtensionBlocks[i];
    const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
    if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
        std::memcmp(app.Bytes, "NETSCAPE2.0", 11) == 0 && data.Function == CONTINUE_EXT_FUNC_CODE &&
        data.ByteCount == 3 && data.Bytes[0] == 1)
      return data.Bytes[1] | data.Bytes[2] << 8;
  }
  return std::nullopt;
}

}  // namespace gif_detail

inline DecodedGif DecodeGif(std::span<const std::uint8_t> bytes) {
  DecodedGif out;
  gif_detail::MemoryInput input{bytes};
  std::unique_ptr<GifFileType, gif_detail::Closer> file(
      DGifOpen(&input, gif_detail::ReadMemory, &out.error));
  if (!file) return out;
  if (DGifSlurp(file.get()) != GIF_OK) {
    out.error = file->Error;
    return out;
  }
  out.width = file->SWidth;
  out.height = file->SHeight;
  if (file->ImageCount > 0) out.loopCount = gif_detail::LoopCountOf(file->SavedImages[0]);
  std::vector<std::uint32_t> canvas(static_cast<std::size_t>(out.width) * out.height, 0u);
  for (int i = 0; i < file->ImageCount; ++i) {
    const SavedImage& image = file->SavedImages[i];
    DecodedGifFrame f;
    f.left = image.ImageDesc.Left;
    f.top = image.ImageDesc.Top;
    f.width = image.ImageDesc.Width;
    f.height = image.ImageDesc.Height;
    f.indices.assign(image.RasterBits,
                     image.RasterBits + static_cast<std::size_t>(f.width) * f.height);
    if (const ColorMapObject* map = image.ImageDesc.ColorMap) {
      f.paletteBits = map->BitsPerPixel;
      for (int c = 0; c < map->ColorCount; ++c)
        f.palette.push_back({map->Colors[c].Red, map->Colors[c].Green, map->Colors[c].Blue});
    }
    GraphicsControlBlock gcb{};
    if (DGifSavedExtensionToGCB(file.get(), i, &gcb) == GIF_OK) {
      f.delay = gcb.DelayTime;
      f.disposal = gcb.DisposalMode;
      f.transparent = gcb.TransparentColor;
    }
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const std::uint8_t index = f.indices[static_cast<std::size_t>(y) * f.width + x];
        if (index == f.transparent || index >= f.palette.size()) continue;
        const auto& c = f.palette[index];
        canvas[static_cast<std::size_t>(y + f.top) * out.width + x + f.left] =
            std::uint32_t{c[0]} << 16 | std::uint32_t{c[1]} << 8 | c[2];
      }
    out.frames.push_back(std::move(f));
    out.shown.push_back(canvas);
  }
  return out;
}

// The writer's colour of one pixel at a depth (16 = 5-6-5 bits), from its rules: each channel
// scaled, dithered with the 4 x 4 ordered matrix, cut to its bits and widened again by
// repeating them four times. Returns 0x00RRGGBB, and the colour index through index.
inline std::uint32_t ReferenceColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, int x, int y,
                                     int depth, std::uint32_t* index = nullptr) {
  static constexpr int kDither[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  const int bits[3] = {(depth + 1) / 3, (depth + 2) / 3, depth / 3};
  const std::uint8_t bytes[3] = {r, g, b};
  std::uint32_t colour = 0, packed = 0;
  int shift = 0;
  for (int c = 0; c < 3; ++c) {
    const int n = bits[c];
    const auto scale = static_cast<std::uint32_t>(static_cast<float>(255 - ((1 << (8 - n)) - 1)) /
                                                  255.0f * 257.0f);
    const std::uint32_t value =
        std::min<std::uint32_t>(65535u, bytes[c] * scale + ((kDither[y % 4][x % 4] * 4096u) >> n));
    const std::uint32_t field = value >> (16 - n);
    packed |= field << shift;
    shift += n;
    const std::uint32_t top = n > 0 ? field << (8 - n) : 0;
    const std::uint32_t wide = top | top >> n | top >> (2 * n) | top >> (3 * n);
    colour = colour << 8 | (wide & 0xFF);
  }
  if (index) *index = packed;
  return colour;
}

// An RGBA picture as the writer shows it at a depth.
inline std::vector<std::uint32_t> ReferencePicture(std::span<const std::uint8_t> rgba, int width,
                                                   int height, int depth) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
      out.push_back(ReferenceColour(p[0], p[1], p[2], x, y, depth));
    }
  return out;
}

// Distinct colour indices of an RGBA picture at a depth.
inline std::size_t ReferenceColourCount(std::span<const std::uint8_t> rgba, int width, int height,
                                        int depth) {
  std::set<std::uint32_t> seen;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
      std::uint32_t index = 0;
      ReferenceColour(p[0], p[1], p[2], x, y, depth, &index);
      seen.insert(index);
    }
  return seen.size();
}

}  // namespace varnu::test
