// Stands in for the satellite identifier sat_id in tests. Called as
// "sat_obs.txt -q <int> -r <number> -y <number>" it reads sat_obs.txt in its working folder and
// prints, to standard output, a first line "q=<q> r=<r> y=<y>" and then each observation line,
// followed by an indented match line when the observation's designation (its first 12
// columns, blanks trimmed) has a row "<designation>\t<match>" in sat_id_table.txt beside it.
// sat_id_exit.txt beside it holds the exit code (default 0). Other arguments end it with 2, a
// missing sat_obs.txt with 3. Every call first writes its arguments, one a line, to
// sat_id_args.txt beside it.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \r\n") - first + 1);
}

std::map<std::string, std::string> MatchTable(const std::filesystem::path& file) {
  std::map<std::string, std::string> table;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const auto tab = line.find('\t');
    if (tab != std::string::npos) table[Trim(line.substr(0, tab))] = Trim(line.substr(tab + 1));
  }
  return table;
}

bool ArgumentsAsExpected(const std::vector<std::string>& a) {
  return a.size() == 7 && a[0] == "sat_obs.txt" && a[1] == "-q" && a[3] == "-r" && a[5] == "-y";
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto here = std::filesystem::path(argv[0]).parent_path();
  {
    std::ofstream record(here / "sat_id_args.txt");
    for (const std::string& arg : args) record << arg << "\n";
  }
  if (!ArgumentsAsExpected(args)) {
    std::fprintf(stderr, "usage: sat_obs.txt -q <int> -r <number> -y <number>\n");
    return 2;
  }
  std::ifstream observations("sat_obs.txt");
  if (!observations) {
    std::fprintf(stderr, "sat_obs.txt not found\n");
    return 3;
  }
  const auto table = MatchTable(here / "sat_id_table.txt");
  std::cout << "q=" << args[2] << " r=" << args[4] << " y=" << args[6] << "\n";
  for (std::string line; std::getline(observations, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::cout << line << "\n";
    const auto match = table.find(Trim(line.substr(0, 12)));
    if (match != table.end()) std::cout << "    " << match->second << "\n";
  }
  std::ifstream code(here / "sat_id_exit.txt");
  int exitCode = 0;
  code >> exitCode;
  return exitCode;
}
