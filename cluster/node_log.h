#pragma once
// The connection log file: "log.txt" in the worker folder (a node's in "node_%05i"), each line
// stamped with the local time; above 2,097,152 bytes it becomes "log_archived.txt". Any thread.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

constexpr std::uintmax_t kNodeLogMaxBytes = 2097152;

class NodeLog {
 public:
  // nodeIndex -1: the controlling instance's log directly in the worker folder.
  NodeLog(std::string workerFolder, int nodeIndex);
  std::string FolderPath() const;
  std::string FilePath() const { return FolderPath() + "/log.txt"; }
  // The line is written also while a tracker run works; shown is called with the stamped line.
  void Append(std::string_view text);
  void SetShown(std::function<void(const std::string&)> shown);

 private:
  std::string workerFolder_;
  int nodeIndex_;
  std::mutex mutex_;
  std::function<void(const std::string&)> shown_;
};

// "[%i/%02i/%02i %02i:%02i:%02i]: " of the local time now.
std::string LogStamp();
