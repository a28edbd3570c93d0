#pragma once
// The CRC-32 of zlib and PNG: reflected polynomial 0xEDB88320, initial value all ones, final
// complement.

#include <cstdint>
#include <string_view>

std::uint32_t Crc32(std::string_view bytes);
