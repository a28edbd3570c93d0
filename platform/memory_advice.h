#pragma once
// Hints to the kernel about large buffers.

#include <cstddef>

namespace platform {

// Asks for huge pages behind the 2-MiB-aligned part of [data, data + bytes): far fewer page
// faults when a large buffer is first written. A hint only; nothing happens where the system
// does not offer them.
void AdviseHugePages(void* data, std::size_t bytes);

}  // namespace platform
