#include "tracker/image_checksum.h"

#include <array>

#include "imagemodel/img_frame.h"
#include "shell/main_dialog_frames.h"

namespace {

constexpr std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0x82F63B78u : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

std::uint32_t Update(std::uint32_t crc, unsigned char byte) {
  return (crc >> 8) ^ kTable[(crc ^ byte) & 0xFF];
}

}  // namespace

std::uint32_t Crc32c(std::span<const unsigned char> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = Update(crc, b);
  return ~crc;
}

std::uint32_t ComputeImageChecksum(const CSkyloomDlg& main) {
  return ComputeImageChecksum(shell::RunFrames(main));
}

std::uint32_t ComputeImageChecksum(std::span<const std::unique_ptr<ImgFrame>> frames) {
  if (frames.empty()) return 0;
  const ImgFrame& last = *frames.back();
  std::span<const std::uint16_t> pixels = last.pixels();
  const std::size_t count = static_cast<std::size_t>(last.width()) * last.height();
  pixels = pixels.first(std::min(count, pixels.size()));
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint16_t p : pixels) {
    crc = Update(crc, static_cast<unsigned char>(p & 0xFF));
    crc = Update(crc, static_cast<unsigned char>(p >> 8));
  }
  return ~crc;
}
