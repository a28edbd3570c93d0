#pragma once
// Places copies of the orbit-program stand-in (tests/find_orb_standin.cpp) in test folders.

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/test_paths.h"

namespace varnu::test {

inline std::filesystem::path FindOrbStandin() {
  return std::filesystem::path(varnu::test::BinDir()) / "bin" / "find_orb_standin";
}

// A copy named name in folder that prints identifier for the version query; returns its path.
inline std::filesystem::path InstallFindOrbStandin(const std::filesystem::path& folder,
                                                   const std::string& name, int identifier) {
  const auto exe = folder / name;
  std::filesystem::copy_file(FindOrbStandin(), exe,
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(folder / "standin_version.txt") << identifier << "\n";
  return exe;
}

}  // namespace varnu::test
