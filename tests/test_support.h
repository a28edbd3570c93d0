#pragma once
// Shared fixtures: a private data folder per test, and a recorder of message boxes.

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace varnu::test {

// Sets (or, with a null value, clears) one environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

// Writes service_hosts.txt into dataDir with every outside service at a loopback port where
// nothing listens: commands that go online fail at once, and nothing leaves the machine.
void WriteUnreachableServiceHosts(const std::filesystem::path& dataDir);

// Points VARNU_DATA_DIR at a fresh empty folder for the life of the object.
class ScopedDataDir {
 public:
  ScopedDataDir();
  ~ScopedDataDir();
  ScopedDataDir(const ScopedDataDir&) = delete;
  ScopedDataDir& operator=(const ScopedDataDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
  std::string previous_;
  bool hadPrevious_ = false;
};

// A fresh empty folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 protected:
  explicit TempDir(std::filesystem::path made) : path_(std::move(made)) {}

 private:
  std::filesystem::path path_;
};

// A TempDir with a short path straight under the system's temporary root, whatever TMPDIR
// says: a Unix socket's path inside it fits the 108 bytes of sun_path.
class ShortTempDir : public TempDir {
 public:
  ShortTempDir();
};

// Records every message box and answers with a chosen button (the default button otherwise).
class MessageBoxRecorder {
 public:
  MessageBoxRecorder();
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;
  void AnswerWith(int button) { answer_ = button; }
  const std::vector<platform::MessageBoxRequest>& boxes() const { return boxes_; }
  void clear() { boxes_.clear(); }

 private:
  std::vector<platform::MessageBoxRequest> boxes_;
  int answer_ = 0;
  platform::MessageBoxHandler previous_;
};

// True once the process is gone, or only a zombie left for its reaper; waits up to 30 s for it.
bool ProcessEnded(int pid);

std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

// A field of a record written by hand at its documented offset (little-endian machine).
template <typename T>
void Put(std::vector<unsigned char>& bytes, std::size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}
// A field of a record read back at its documented offset.
template <typename T>
T Get(const std::vector<unsigned char>& bytes, std::size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}
inline void PutText(std::vector<unsigned char>& bytes, std::size_t offset,
                    const std::string& text) {
  std::memcpy(bytes.data() + offset, text.data(), text.size());
}

}  // namespace varnu::test
