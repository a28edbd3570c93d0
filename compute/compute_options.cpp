#include "compute/compute_options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

bool ReadOver(const char* name, void* out, size_t size) {
  const auto bytes = ReadFileHead(DataFolder() + name, size);
  if (!bytes) return false;
  // A short file leaves the default in place for the bytes it lacks.
  std::copy(bytes->begin(), bytes->end(), static_cast<unsigned char*>(out));
  return true;
}

bool WriteOption(const char* name, std::span<const unsigned char> bytes) {
  const std::string folder = DataFolder();
  return !folder.empty() && WriteFileAtomic(folder + name, bytes);
}

}  // namespace

bool ReadCpuOnlySetting(std::uint8_t& out) {
  out = 1;
  return ReadOver("/cpu_only.conf", &out, 1);
}

bool ReadCpuThreadCountSetting(std::int32_t& out) {
  unsigned char b[4] = {1, 0, 0, 0};
  const bool ok = ReadOver("/cpu_only_num_threads.conf", b, 4);
  const std::int32_t count = ByteReader(b).Int32().value_or(1);
  out = count >= 1 && count <= kMaxCpuThreadCount ? count : 1;
  return ok;
}

bool ReadGpuPrivateMemorySetting(std::uint8_t& out) {
  out = 1;
  return ReadOver("/gpu_use_private_memory.conf", &out, 1);
}

bool ReadGpuCpuPreprocessSetting(std::uint8_t& out) {
  out = 0;
  return ReadOver("/gpu_use_cpu_preprocess.conf", &out, 1);
}

bool WriteCpuOnlySetting(std::uint8_t value) {
  const unsigned char b[1] = {value};
  return WriteOption("/cpu_only.conf", b);
}

bool WriteCpuThreadCountSetting(std::int32_t value) {
  ByteWriter writer;
  writer.Int32(value);
  return WriteOption("/cpu_only_num_threads.conf", writer.bytes());
}

bool WriteGpuPrivateMemorySetting(std::uint8_t value) {
  const unsigned char b[1] = {value};
  return WriteOption("/gpu_use_private_memory.conf", b);
}

bool WriteGpuCpuPreprocessSetting(std::uint8_t value) {
  const unsigned char b[1] = {value};
  return WriteOption("/gpu_use_cpu_preprocess.conf", b);
}
