#pragma once
// How much more memory this process can take: the least of the machine's physical memory and
// what its address-space and data limits leave.

#include <cstdint>

namespace platform {

std::uint64_t MemoryHeadroomBytes();

}  // namespace platform
