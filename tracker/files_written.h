#pragma once
// The outcome of writing a set of files one after the other, which stops at the first that
// cannot be written.

#include <string>

struct FilesWritten {
  bool written = false;
  std::string failedPath;  // the file that could not be written; empty when none was tried
  std::string problem;     // what the writer said of it, when it says: the system's reason
  explicit operator bool() const { return written; }
};

// Writes each (path, list pointer) of files whose path is not empty with write(path, list), in
// order; stops at the first that fails and names it.
template <class Files, class Write>
FilesWritten WriteEach(const Files& files, Write write) {
  for (const auto& [path, list] : files)
    if (!path.empty() && !write(path, *list)) return {false, std::string(path), {}};
  return {true, {}, {}};
}

// WriteEach where write leaves the text of its failure in problem, which the outcome keeps.
template <class Files, class Write>
FilesWritten WriteEach(const Files& files, const std::string& problem, Write write) {
  FilesWritten saved = WriteEach(files, write);
  if (!saved.failedPath.empty()) saved.problem = problem;
  return saved;
}
