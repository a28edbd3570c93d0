#pragma once
// Whole-file rewrites: the bytes go to a temporary file beside the file, which replaces it
// only after every write, the flush to disk and the close succeeded. Whatever was not
// committed is removed; the old file stays as it was.
//
// Files a run makes anew from its inputs (calibrated frames, say) may skip the flush: a crash
// of the program still never leaves a part of one under its name, only a crash of the system
// soon after the run may leave it short, and a run of many frames then does not wait for the
// disk.

#include <sys/types.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

class AtomicFileWriter {
 public:
  enum class Flush { kAlways, kWhenReplacing };

  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Starts the temporary file. A symbolic link stays in place: the file it points to is
  // rewritten. Refuses a path that exists and is not a regular file, and a link to nothing.
  // Temporary files that killed writers left in the folder are removed first. A file that
  // does not exist yet gets newFileMode, or the permissions a plain create gives.
  bool Open(std::string_view path, std::optional<mode_t> newFileMode = std::nullopt,
            Flush flush = Flush::kAlways);
  bool Write(std::span<const unsigned char> bytes);
  bool Write(std::string_view text);
  // Gives the file its old mode and its place; false, with the temporary removed, on failure.
  bool Commit();
  void Discard();
  // The file being written, for a check of what it holds before Commit.
  const std::string& temporaryPath() const { return temporary_; }
  // The errno of the step that failed last (0 when none did), for the reason shown.
  int error() const { return error_; }

 private:
  void StartWriteback();

  UniqueFd fd_;
  off_t written_ = 0;  // bytes written, and those the disk was asked to start on
  off_t started_ = 0;
  std::string target_;
  std::string temporary_;
  std::optional<mode_t> mode_;
  bool flush_ = true;
  int error_ = 0;
};
