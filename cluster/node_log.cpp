/*
 * Writes stamped lines to a log file that is opened and closed for each line, so nothing stays
 * open between calls. One mutex guards both the callback and the file steps, including the move to
 * the archive.
 */
#include "cluster/node_log.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "foundation/printf_text.h"

namespace fs = std::filesystem;

NodeLog::NodeLog(std::string workerFolder, int nodeIndex)
    : workerFolder_(std::move(workerFolder)), nodeIndex_(nodeIndex) {}

std::string NodeLog::FolderPath() const {
  if (nodeIndex_ == -1) return workerFolder_;
  return workerFolder_ + PrintfText("/node_%05i", nodeIndex_);
}

void NodeLog::SetShown(std::function<void(const std::string&)> shown) {
  std::lock_guard lock(mutex_);
  shown_ = std::move(shown);
}

std::string LogStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return PrintfText("[%i/%02i/%02i %02i:%02i:%02i]: ", local.tm_year + 1900, local.tm_mon + 1,
                    local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

void NodeLog::Append(std::string_view text) {
  const std::string line = LogStamp() + std::string(text.substr(0, 1023));
  std::lock_guard lock(mutex_);
  // Runs under the lock, so shown must not call Append or SetShown on this log: the mutex is not
  // recursive.
  if (shown_) shown_(line);
  if (workerFolder_.empty()) return;
  std::error_code ec;
  fs::create_directories(FolderPath(), ec);
  const std::string path = FilePath();
  // For a missing file file_size returns the largest value and sets ec; without the test of ec a
  // first line would start a rotation.
  if (fs::file_size(path, ec) > kNodeLogMaxBytes && !ec) {
    const std::string archived = FolderPath() + "/log_archived.txt";
    fs::remove(archived, ec);
    fs::rename(path, archived, ec);
  }
  if (std::FILE* f = std::fopen(path.c_str(), "ab")) {
    std::fprintf(f, "%s\r\n", line.c_str());
    std::fclose(f);
  }
}
