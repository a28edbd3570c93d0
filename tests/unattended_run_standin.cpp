// Stands in for this program's automatic run (`varnu 1 <folder>`) in the batch-mode and
// monitor-queue tests. Each run appends a line to <folder>/standin_runs.txt: its pid, its process
// group and the number of .fits files it found. Then it does what <folder>/standin.txt says:
//   (missing or empty)  exits 0
//   fail TEXT           writes some lines and then TEXT (the rest of the file) to standard
//                       error, exits 1
//   hang                starts a child in its process group, writes both pids to
//                       <folder>/standin.pid and waits to be killed
//   password            writes the environment's hand-off flag and its standard input to
//                       <folder>/standin_input.txt, exits 0

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

int CountFits(const fs::path& folder) {
  int n = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.path().extension() == ".fits") ++n;
  return n;
}

[[noreturn]] void Hang(const fs::path& folder) {
  const pid_t child = ::fork();
  if (child == 0) {
    for (;;) ::pause();
  }
  { std::ofstream(folder / "standin.pid.part") << ::getpid() << " " << child << "\n"; }
  fs::rename(folder / "standin.pid.part", folder / "standin.pid");
  for (;;) ::pause();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const fs::path folder = argv[2];
  std::ofstream(folder / "standin_runs.txt", std::ios::app)
      << ::getpid() << " " << ::getpgrp() << " " << CountFits(folder) << "\n";
  std::ifstream in(folder / "standin.txt");
  std::string word;
  in >> word;
  in >> std::ws;
  // The rest of the file, inner line ends as written, without its last one.
  std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!rest.empty() && rest.back() == '\n') rest.pop_back();
  if (word == "fail") {
    std::fprintf(stderr, "first line\nsecond line\n%s\n", rest.c_str());
    return 1;
  }
  if (word == "hang") Hang(folder);
  if (word == "password") {
    const char* flag = std::getenv("VARNU_PLATE_SOLVE_PASSWORD_ON_STDIN");
    const std::string input((std::istreambuf_iterator<char>(std::cin)),
                            std::istreambuf_iterator<char>());
    std::ofstream(folder / "standin_input.txt") << (flag ? flag : "-") << "\n" << input;
  }
  return 0;
}
