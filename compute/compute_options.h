#pragma once
// The processor option files in the data folder. Each reader stores its default first, then
// reads the file over it; the result says whether the file was opened.

#include <cstdint>

// A thread count outside 1 to kMaxCpuThreadCount reads as the default.
inline constexpr std::int32_t kMaxCpuThreadCount = 1024;

bool ReadCpuOnlySetting(std::uint8_t& out);           // "/cpu_only.conf", default 1
bool ReadCpuThreadCountSetting(std::int32_t& out);    // "/cpu_only_num_threads.conf", default 1
bool ReadGpuPrivateMemorySetting(std::uint8_t& out);  // "/gpu_use_private_memory.conf", default 1
bool ReadGpuCpuPreprocessSetting(std::uint8_t& out);  // "/gpu_use_cpu_preprocess.conf", default 0

// Writers of the same files (one byte, the thread count as int32); false when not written.
bool WriteCpuOnlySetting(std::uint8_t value);
bool WriteCpuThreadCountSetting(std::int32_t value);
bool WriteGpuPrivateMemorySetting(std::uint8_t value);
bool WriteGpuCpuPreprocessSetting(std::uint8_t value);
