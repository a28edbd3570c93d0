#pragma once
// For the benchmarks: a data folder whose options send sets to the OpenCL device, in use while
// the object lives (each object its own folder). Make it before the main dialog that reads
// the options.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class DeviceOptions {
 public:
  DeviceOptions() {
    std::string name = (std::filesystem::temp_directory_path() / "varnu_bench_XXXXXX").string();
    if (!::mkdtemp(name.data())) return;
    folder_ = name;
    std::ofstream(folder_ / "cpu_only.conf", std::ios::binary).put(0);
    setenv("VARNU_DATA_DIR", folder_.c_str(), 1);
  }
  DeviceOptions(const DeviceOptions&) = delete;
  DeviceOptions& operator=(const DeviceOptions&) = delete;
  ~DeviceOptions() {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

 private:
  std::filesystem::path folder_;
};
