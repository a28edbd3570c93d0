#include "tests/test_paths.h"

namespace varnu::test {

std::string BinDir() { return VARNU_TEST_BIN_DIR; }

}  // namespace varnu::test
