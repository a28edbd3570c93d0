// Stands in for the modified orbit program in tests. It writes its working folder and then its
// arguments, one a line, to standin_args.txt in the working folder. Files beside it steer it:
// standin_version.txt holds the identifier it prints for the version query ("V" last, or
// "zobs.txt 100"); standin_hang makes it print "partial" and wait until it is killed;
// standin_exit.txt holds the exit code of any other run; standin_crash makes it add a line to
// standin_crashes.txt and end by a signal. A positions run ("zobs.txt 105") reads
// requested_orb_pos.txt and writes 000-orb-pos-result.dat, taking each object's right
// ascension, declination, magnitude, speed, position angle and distance from the line of its
// packed designation in standin_positions.txt (beside it, else in the folder above); an object
// without a line gets NaN. A compute request ("kind index count folder", kind other than the
// task codes 400, 500 and 600) writes "kind index count" to output_%04i.dat of the index in the
// folder. standin_hold makes it wait until that file is gone, then write standin_done.txt.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string FirstLine(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

constexpr std::size_t kRecordBytes = 312;
constexpr std::size_t kComputedOffset = 176;  // six doubles: ra, dec, mag, speed, pa, distance
constexpr std::int32_t kVersion = 0x1ffff;

std::map<std::string, std::vector<double>> PositionTable(const std::filesystem::path& here) {
  std::filesystem::path file = here / "standin_positions.txt";
  if (!std::filesystem::exists(file)) file = here.parent_path() / "standin_positions.txt";
  std::map<std::string, std::vector<double>> table;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string packed;
    std::vector<double> values(6, 0.0);
    if (!(fields >> packed)) continue;
    for (double& v : values) fields >> v;
    table[packed] = values;
  }
  return table;
}

template <typename T>
T Get(const std::vector<char>& bytes, std::size_t offset) {
  T value{};
  if (offset + sizeof value <= bytes.size())
    std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

template <typename T>
void Append(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

int ComputePositions(const std::filesystem::path& here) {
  std::ifstream in("requested_orb_pos.txt", std::ios::binary);
  const std::vector<char> request((std::istreambuf_iterator<char>(in)), {});
  if (Get<std::int32_t>(request, 0) != kVersion) return 3;
  const auto count = static_cast<std::size_t>(std::max(0, Get<std::int32_t>(request, 12)));
  const auto table = PositionTable(here);
  std::string out;
  Append(out, kVersion);
  Append(out, static_cast<std::int32_t>(count));
  for (std::size_t k = 0; k < count && 16 + (k + 1) * kRecordBytes <= request.size(); ++k) {
    std::string record(request.data() + 16 + k * kRecordBytes, kRecordBytes);
    const std::string packed(record.c_str());
    const auto row = table.find(packed);
    for (std::size_t f = 0; f < 6; ++f) {
      const double v = row != table.end() ? row->second[f] : std::nan("");
      std::memcpy(record.data() + kComputedOffset + 8 * f, &v, sizeof v);
    }
    out += record;
  }
  std::ofstream("000-orb-pos-result.dat", std::ios::binary) << out;
  return 0;
}

bool IsComputeRequest(const std::vector<std::string>& args) {
  if (args.size() != 4 || args[3] == "V") return false;
  for (std::size_t k = 0; k < 3; ++k)
    if (args[k].empty() || args[k].find_first_not_of("0123456789") != std::string::npos)
      return false;
  return args[0] != "400" && args[0] != "500" && args[0] != "600";
}

void AnswerComputeRequest(const std::vector<std::string>& args) {
  char name[32];
  std::snprintf(name, sizeof name, "output_%04i.dat", std::stoi(args[1]));
  std::ofstream(std::filesystem::path(args[3]) / name)
      << args[0] << " " << args[1] << " " << args[2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto here = std::filesystem::path(argv[0]).parent_path();
  // Looked at before the arguments are recorded: a caller that waits for them may take the hold
  // away at once.
  const bool held = std::filesystem::exists(here / "standin_hold");
  {
    std::ofstream record("standin_args.txt");
    record << std::filesystem::current_path().string() << "\n";
    for (const auto& a : args) record << a << "\n";
  }
  if (std::filesystem::exists(here / "standin_crash")) {
    std::ofstream(here / "standin_crashes.txt", std::ios::app) << "crash\n";
    kill(getpid(), SIGKILL);
  }
  if (std::filesystem::exists(here / "standin_hang")) {
    std::printf("partial\n");
    std::fflush(stdout);
    for (;;) pause();
  }
  if (held) {
    while (std::filesystem::exists(here / "standin_hold")) usleep(10'000);
    std::ofstream(here / "standin_done.txt") << "done\n";
  }
  const bool versionQuery = (!args.empty() && args.back() == "V") ||
                            (args.size() == 2 && args[0] == "zobs.txt" && args[1] == "100");
  if (versionQuery) {
    std::printf("%s\n", FirstLine(here / "standin_version.txt").c_str());
    return 0;
  }
  const std::string code = FirstLine(here / "standin_exit.txt");
  if (IsComputeRequest(args)) AnswerComputeRequest(args);
  if (args.size() == 2 && args[0] == "zobs.txt" && args[1] == "105") {
    const int computed = ComputePositions(here);
    if (computed != 0 || code.empty()) return computed;
  }
  return code.empty() ? 0 : std::stoi(code);
}
