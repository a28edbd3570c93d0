// Stands in for the modified orbit program in tests. It writes its working folder and then its
// arguments, one a line, to standin_args.txt in the working folder. Files beside it steer it:
// standin_version.txt holds the identifier it prints for the version query ("V" last, or
// "zobs.txt 100"); standin_hang makes it print "partial" and wait until it is killed;
// standin_exit.txt holds the exit code of any other run; standin_crash makes it add a line to
// standin_crashes.txt and end by a signal.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string FirstLine(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto here = std::filesystem::path(argv[0]).parent_path();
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
  const bool versionQuery = (!args.empty() && args.back() == "V") ||
                            (args.size() == 2 && args[0] == "zobs.txt" && args[1] == "100");
  if (versionQuery) {
    std::printf("%s\n", FirstLine(here / "standin_version.txt").c_str());
    return 0;
  }
  const std::string code = FirstLine(here / "standin_exit.txt");
  return code.empty() ? 0 : std::stoi(code);
}
