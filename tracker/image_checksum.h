#pragma once
// The pixel checksum that ties a track file to its images.

#include <cstdint>
#include <memory>
#include <span>

class CSkyloomDlg;
class ImgFrame;

// CRC-32C (Castagnoli, reflected 0x82F63B78, initial 0xFFFFFFFF, final complement).
std::uint32_t Crc32c(std::span<const unsigned char> bytes);
// Over the last run frame's width x height 16-bit pixels, low byte first; 0 without frames.
std::uint32_t ComputeImageChecksum(const CSkyloomDlg& main);
std::uint32_t ComputeImageChecksum(std::span<const std::unique_ptr<ImgFrame>> frames);
