#pragma once
// Places copies of the sat_id stand-in (tests/sat_id_standin.cpp) in test folders.

#include <filesystem>

#include "tests/test_paths.h"

namespace varnu::test {

inline std::filesystem::path InstallSatIdStandin(const std::filesystem::path& folder) {
  const auto exe = folder / "sat_id";
  std::filesystem::copy_file(
      std::filesystem::path(varnu::test::BinDir()) / "bin" / "sat_id_standin", exe,
      std::filesystem::copy_options::overwrite_existing);
  return exe;
}

}  // namespace varnu::test
