/*
 * Inflates one gzip file; the helper's result is the exit code.
 */
#include <cstddef>

#include "compress_helpers/compress_helper.h"

int main(int argc, char** argv) {
  return RunCompressHelper({argv, static_cast<std::size_t>(argc)}, HelperDirection::kDecompress);
}
