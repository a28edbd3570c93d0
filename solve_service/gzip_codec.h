#pragma once
// gzip streams: the compressed form of batch uploads and combined solutions.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace solve_service {

std::vector<unsigned char> GzipCompress(std::span<const unsigned char> bytes);
// Nothing when the input is not one whole gzip stream or inflates to more than maxBytes.
std::optional<std::vector<unsigned char>> GzipDecompress(std::span<const unsigned char> bytes,
                                                         std::size_t maxBytes);

}  // namespace solve_service
