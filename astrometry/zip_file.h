#pragma once
// The compression helpers in the folder 000_misc beside the executable: varnu_zip compresses,
// varnu_unzip decompresses (gzip streams, the form the plate-solve service takes and returns).
// Each is run with the input and the output path; it exits 1 for missing arguments, 2 when the
// input cannot be opened, 3 when the output cannot be opened, 0 on success.

#include <functional>
#include <string>
#include <string_view>

using ZipLog = std::function<void(std::string text)>;

struct ZipHelpers {
  std::string folder;     // empty: GetExeFolder() + "/000_misc"
  int timeoutMs = 60000;  // a helper running longer is killed
};

// Runs the helper on inputPath, writing outputPath; false after a text to log. A helper that
// cannot be started or outlives timeoutMs, or is ended by a signal, fails.
bool ZipFile(std::string_view inputPath, std::string_view outputPath, bool compress,
             const ZipLog& log, const ZipHelpers& helpers = {});
