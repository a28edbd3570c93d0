#include "tests/test_paths.h"

namespace varnu::test {

std::string BinDir() {
  return VARNU_TEST_BIN_DIR;
}

std::string SourceDir() {
  return VARNU_TEST_SOURCE_DIR;
}

}  // namespace varnu::test
