// Stands in for this program's track-file jobs (modes 5 and 6) in tests. Each run appends one
// line to track_job_args.txt beside the executable: its arguments joined by '|'. It exits 0.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return 1;
  std::string line;
  for (int i = 1; i < argc; ++i) line += (i > 1 ? "|" : "") + std::string(argv[i]);
  std::ofstream(self.parent_path() / "track_job_args.txt", std::ios::app) << line << "\n";
  return 0;
}
