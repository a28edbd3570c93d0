#include "tests/test_support.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <thread>

namespace varnu::test {
namespace {

std::filesystem::path MakeUniqueDir(const char* prefix) {
  std::random_device rd;
  std::mt19937_64 gen(rd());
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto p = base / (std::string(prefix) + std::to_string(gen() % 1000000000ULL));
    std::error_code ec;
    if (std::filesystem::create_directory(p, ec)) return p;
  }
}

std::filesystem::path MakeShortDir() {
  std::string name = std::string(P_tmpdir) + "/vt-XXXXXX";
  if (!::mkdtemp(name.data()))
    throw std::filesystem::filesystem_error("mkdtemp", name,
                                            std::error_code(errno, std::generic_category()));
  return name;
}

}  // namespace

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) previous_ = old;
  value ? setenv(name, value, 1) : unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  previous_ ? setenv(name_, previous_->c_str(), 1) : unsetenv(name_);
}

ScopedDataDir::ScopedDataDir() : path_(MakeUniqueDir("varnu_data_")) {
  if (const char* old = std::getenv("VARNU_DATA_DIR")) {
    previous_ = old;
    hadPrevious_ = true;
  }
  setenv("VARNU_DATA_DIR", path_.c_str(), 1);
}

ScopedDataDir::~ScopedDataDir() {
  if (hadPrevious_) {
    setenv("VARNU_DATA_DIR", previous_.c_str(), 1);
  } else {
    unsetenv("VARNU_DATA_DIR");
  }
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TempDir::TempDir() : path_(MakeUniqueDir("varnu_tmp_")) {}
ShortTempDir::ShortTempDir() : TempDir(MakeShortDir()) {}
TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

MessageBoxRecorder::MessageBoxRecorder() {
  previous_ = platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
    boxes_.push_back(r);
    return answer_ ? answer_ : platform::DefaultButton(r.flags);
  });
}

MessageBoxRecorder::~MessageBoxRecorder() {
  platform::SetMessageBoxHandler(std::move(previous_));
}

namespace {

bool ProcessGone(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  // The state follows the command name, which is in parentheses and may hold blanks.
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

}  // namespace

bool ProcessEnded(int pid) {
  // A signal to a process group is delivered a little later on a loaded machine.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!ProcessGone(pid)) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void WriteUnreachableServiceHosts(const std::filesystem::path& dataDir) {
  const std::string nowhere = "http://127.0.0.1:1";
  std::ofstream hosts(dataDir / "service_hosts.txt");
  for (const char* key :
       {"update_service", "web_site", "plate_solve_service", "orbit_service", "lightcurve_database",
        "minor_planet_center", "minor_planet_center_comets", "minor_planet_center_cgi",
        "sky_survey_service", "jpl_horizons", "gnss_astrometry_module", "cobs_service", "aavso_vsx",
        "aavso_vsp", "plugin_service"})
    hosts << key << '=' << nowhere << '\n';
  hosts << "world_map=" << nowhere << "/world_map.tif\n";
  for (int k = 0; k < 9; ++k) hosts << "vizier_server_" << k << '=' << nowhere << '\n';
}

}  // namespace varnu::test
