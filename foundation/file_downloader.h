#pragma once
// FileDownloader: fetches one HTTP or HTTPS URL into one file on a thread of its own and
// reports to its owner window: 32793 progress and error lines (lParam 0, the text travels with
// the message), then 32789 on success or 32820 on failure. The answer goes to a temporary file
// beside the target, which replaces the target only once every byte arrived and was written.
// An answer longer than its cap stops the transfer and leaves no file.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/messages.h"

class FileDownloader {
 public:
  static constexpr unsigned kLineMessage = 32793;
  static constexpr unsigned kSucceededMessage = 32789;
  static constexpr unsigned kFailedMessage = 32820;
  static constexpr std::int64_t kMostBytes = std::int64_t{256} << 20;

  FileDownloader();
  // Stops a running transfer; the thread finishes on its own.
  ~FileDownloader();
  FileDownloader(const FileDownloader&) = delete;
  FileDownloader& operator=(const FileDownloader&) = delete;

  // Refuses with an "Error" box while a download runs. An empty header name sends no header.
  bool Start(platform::WindowHandle owner, std::string_view url, std::string_view headerValue,
             std::string_view headerName, std::string_view targetPath,
             std::int64_t maxBytes = kMostBytes);

  // The certificate authorities that the next downloads trust in place of the system's (a
  // private server's); empty: the system's.
  void SetCaFile(std::string path) { caFile_ = std::move(path); }

  bool IsBusy() const;
  bool IsTransferring() const;
  bool Succeeded() const;

 private:
  struct State;
  static void ThreadProc(const std::shared_ptr<State>& state);
  static bool Download(State& state, std::string_view url, std::string_view headerName,
                       std::string_view headerValue);

  std::shared_ptr<State> state_;
  std::string caFile_;
};
