#include "viewer/gif_writer.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <initializer_list>
#include <new>
#include <utility>

#include "viewer/gif_code_stream.h"

namespace {

constexpr std::int32_t kMaxSide = 65535;
constexpr std::int64_t kMaxArea = std::int64_t{1} << 28;
constexpr std::size_t kMaxCodes = 4096;
constexpr std::size_t kEntriesPerPrefix = 256;
constexpr std::size_t kColourSlots = 65537;
constexpr std::size_t kDitherSteps = 16;
constexpr std::size_t kFieldTable = kDitherSteps * 256;

// Bits of red, green and blue at each depth 0 to 16.
constexpr std::array<std::int32_t, 17> kRedBits = {0, 0, 1, 1, 1, 2, 2, 2, 3,
                                                   3, 3, 4, 4, 4, 5, 5, 5};
constexpr std::array<std::int32_t, 17> kGreenBits = {0, 1, 1, 1, 2, 2, 2, 3, 3,
                                                     3, 4, 4, 4, 5, 5, 5, 6};
constexpr std::array<std::int32_t, 17> kBlueBits = {0, 0, 0, 1, 1, 1, 2, 2, 2,
                                                    3, 3, 3, 4, 4, 4, 5, 5};

// int((255 - (2^(8 - b) - 1)) / 255 x 257) in single precision, for b = 0 to 8.
constexpr std::array<std::uint32_t, 9> kChannelScale = {0, 129, 193, 225, 241, 249, 253, 255, 257};

// The 4 x 4 ordered-dither matrix, row by row.
constexpr std::array<std::uint32_t, 16> kDither = {0, 8,  2, 10, 12, 4, 14, 6,
                                                   3, 11, 1, 9,  15, 7, 13, 5};

std::uint32_t QuantisedField(std::uint32_t byte, std::uint32_t dither, std::int32_t bits) {
  const std::uint32_t value = std::min<std::uint32_t>(
      65535u, byte * kChannelScale[static_cast<std::size_t>(bits)] + ((dither * 4096u) >> bits));
  return value >> (16 - bits);
}

// A field of b bits widened to a byte by repeating its bits.
std::uint8_t ExpandedField(std::uint32_t field, std::int32_t bits) {
  if (bits == 0) return 0;
  const std::uint32_t v = field << (8 - bits);
  return static_cast<std::uint8_t>(v | v >> bits | v >> (2 * bits) | v >> (3 * bits));
}

int BitWidth(std::int32_t value) {
  return static_cast<int>(std::bit_width(static_cast<std::uint32_t>(value)));
}

void PutWord(std::vector<std::uint8_t>& out, std::int32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutBytes(std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

bool GifWriter::Begin(std::int32_t width, std::int32_t height) {
  Free();
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
      std::int64_t{width} * height >= kMaxArea)
    return false;
  const std::size_t area = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  try {
    previous_.indices.assign(area, 0);
    current_.indices.assign(area, 0);
    codes_.assign(kMaxCodes * kEntriesPerPrefix, -1);
    entryOf_.assign(kColourSlots, 0);
    used_.assign(kColourSlots, 0);
    channelFields_.assign(3 * kFieldTable, 0);
    block_.reserve(area * 3 / 2 + 1076);
    out_.reserve(32);
  } catch (const std::bad_alloc&) {
    Free();
    return false;
  }
  width_ = width;
  height_ = height;
  dirtyPrefixes_ = static_cast<std::int32_t>(kMaxCodes);
  PutBytes(out_, {'G', 'I', 'F', '8', '9', 'a'});
  PutWord(out_, width);
  PutWord(out_, height);
  PutBytes(out_, {0x70, 0, 0, 0x21, 0xFF, 0x0B});
  PutBytes(out_, {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'});
  PutBytes(out_, {0x03, 0x01, 0x00, 0x00, 0x00});
  begun_ = true;
  return true;
}

bool GifWriter::AddFrame(std::span<const std::uint8_t> pixels, std::int32_t delay,
                         std::int32_t maxDepth, std::int32_t pitch) {
  if (!begun_) return false;
  const std::int64_t rowBytes = std::int64_t{width_} * 4;
  if (pitch == 0) pitch = static_cast<std::int32_t>(rowBytes);
  const std::int64_t stride = std::abs(std::int64_t{pitch});
  if (stride < rowBytes ||
      static_cast<std::int64_t>(pixels.size()) < (height_ - 1) * stride + rowBytes)
    return false;
  try {
    Cook(pixels, pitch, std::clamp(maxDepth, 1, 16));
    const bool differencing = current_.bits == previous_.bits;
    std::vector<std::uint8_t> rgb;
    const std::int32_t paletteBits = BuildPalette(rgb);
    block_.clear();
    AppendFrameHeader(std::clamp(delay, 0, 65535), paletteBits, rgb);
    AppendCodes(paletteBits, differencing);
    out_.insert(out_.end(), block_.begin(), block_.end());
  } catch (const std::bad_alloc&) {
    Free();
    return false;
  }
  ++frames_;
  std::swap(previous_, current_);
  return true;
}

std::vector<std::uint8_t> GifWriter::End() {
  if (!begun_) return {};
  std::vector<std::uint8_t> file = std::move(out_);
  file.push_back(0x3B);
  Free();
  return file;
}

void GifWriter::Free() {
  *this = GifWriter{};
}

void GifWriter::Cook(std::span<const std::uint8_t> pixels, std::int32_t pitch,
                     std::int32_t maxDepth) {
  std::int32_t depth = std::min(maxDepth, previous_.depth + 160 / std::max(1, previous_.colours));
  std::int32_t colours = Quantise(pixels, pitch, depth);
  while (colours >= 256 && depth > 1) colours = Quantise(pixels, pitch, --depth);
  current_.depth = depth;
  current_.colours = colours;
}

std::int32_t GifWriter::Quantise(std::span<const std::uint8_t> pixels, std::int32_t pitch,
                                 std::int32_t depth) {
  const auto d = static_cast<std::size_t>(depth);
  current_.bits = {kRedBits[d], kGreenBits[d], kBlueBits[d]};
  const std::array<std::int32_t, 3> shifts = {0, current_.bits[0],
                                              current_.bits[0] + current_.bits[1]};
  for (std::size_t c = 0; c < 3; ++c)
    for (std::uint32_t k = 0; k < kDitherSteps; ++k)
      for (std::uint32_t byte = 0; byte < 256; ++byte)
        channelFields_[c * kFieldTable + k * 256 + byte] =
            QuantisedField(byte, kDither[k], current_.bits[c]) << shifts[c];

  const std::uint32_t* red = channelFields_.data();
  const std::uint32_t* green = red + kFieldTable;
  const std::uint32_t* blue = green + kFieldTable;
  const std::size_t stride = static_cast<std::size_t>(std::abs(std::int64_t{pitch}));
  std::uint32_t* index = current_.indices.data();
  for (std::int32_t y = 0; y < height_; ++y) {
    const std::size_t row = static_cast<std::size_t>(pitch > 0 ? y : height_ - 1 - y) * stride;
    const std::uint8_t* p = pixels.data() + row;
    const std::size_t ditherRow = static_cast<std::size_t>(y & 3) * 4 * 256;
    for (std::int32_t x = 0; x < width_; ++x, p += 4) {
      const std::size_t k = ditherRow + static_cast<std::size_t>(x & 3) * 256;
      *index++ = red[k + p[0]] | green[k + p[1]] | blue[k + p[2]];
    }
  }

  const std::size_t slots = std::size_t{1} << depth;
  std::fill(used_.begin(), used_.begin() + static_cast<std::ptrdiff_t>(slots), 0);
  std::int32_t colours = 0;
  for (std::uint32_t i : current_.indices)
    if (!used_[i]) {
      used_[i] = 1;
      ++colours;
    }
  return colours;
}

std::int32_t GifWriter::BuildPalette(std::vector<std::uint8_t>& rgb) {
  const std::int32_t paletteBits = std::max(2, BitWidth(current_.colours));
  rgb.assign(3 * (std::size_t{1} << paletteBits), 0);
  const std::array<std::int32_t, 3>& bits = current_.bits;
  const std::array<std::int32_t, 3> shifts = {0, bits[0], bits[0] + bits[1]};
  const std::uint32_t slots = 1u << current_.depth;
  std::uint8_t entry = 0;
  for (std::uint32_t i = 0; i < slots; ++i) {
    if (!used_[i]) continue;
    entryOf_[i] = ++entry;
    for (std::size_t c = 0; c < 3; ++c) {
      const std::uint32_t field = (i >> shifts[c]) & ((1u << bits[c]) - 1u);
      rgb[std::size_t{entry} * 3 + c] = ExpandedField(field, bits[c]);
    }
  }
  return paletteBits;
}

void GifWriter::AppendFrameHeader(std::int32_t delay, std::int32_t paletteBits,
                                  std::span<const std::uint8_t> rgb) {
  PutBytes(block_, {0x21, 0xF9, 0x04, 0x05});
  PutWord(block_, delay);
  PutBytes(block_, {0x00, 0x00, 0x2C, 0, 0, 0, 0});
  PutWord(block_, width_);
  PutWord(block_, height_);
  block_.push_back(static_cast<std::uint8_t>(0x80 | (paletteBits - 1)));
  block_.insert(block_.end(), rgb.begin(), rgb.end());
  block_.push_back(static_cast<std::uint8_t>(paletteBits));
}

void GifWriter::ResetCodeTable() {
  std::fill(codes_.begin(),
            codes_.begin() + static_cast<std::ptrdiff_t>(dirtyPrefixes_) * kEntriesPerPrefix, -1);
  dirtyPrefixes_ = 0;
}

void GifWriter::AppendCodes(std::int32_t paletteBits, bool differencing) {
  const std::span<const std::uint32_t> now = current_.indices;
  const std::span<const std::uint32_t> before = previous_.indices;
  auto entryAt = [&](std::size_t i) -> std::int32_t {
    return differencing && now[i] == before[i] ? 0 : entryOf_[now[i]];
  };
  const std::int32_t clear = 1 << paletteBits;
  const auto maxCodes = static_cast<std::int32_t>(kMaxCodes);
  std::int32_t next = clear + 2;
  GifCodeStream stream(block_);
  ResetCodeTable();
  stream.Put(static_cast<std::uint32_t>(clear), paletteBits + 1);
  std::int32_t prefix = entryAt(0);
  for (std::size_t i = 1; i < now.size(); ++i) {
    const std::int32_t entry = entryAt(i);
    std::int16_t& code = codes_[static_cast<std::size_t>(prefix) * kEntriesPerPrefix +
                                static_cast<std::size_t>(entry)];
    if (code >= 0) {
      prefix = code;
      continue;
    }
    const int width = BitWidth(next - 1);
    stream.Put(static_cast<std::uint32_t>(prefix), width);
    if (next < maxCodes) {
      dirtyPrefixes_ = std::max(dirtyPrefixes_, prefix + 1);
      code = static_cast<std::int16_t>(next++);
    } else {
      stream.Put(static_cast<std::uint32_t>(clear), width);
      ResetCodeTable();
      next = clear + 2;
    }
    prefix = entry;
  }
  stream.Put(static_cast<std::uint32_t>(prefix), std::min(12, BitWidth(next - 1)));
  stream.Put(static_cast<std::uint32_t>(clear + 1), std::min(12, BitWidth(next)));
  stream.Finish();
}
