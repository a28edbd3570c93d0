#include "foundation/file_downloader.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "platform/atomic_file_writer.h"
#include "platform/http.h"
#include "platform/message_box.h"

namespace http = platform::http;

struct FileDownloader::State {
  std::atomic<bool> busy{false};
  std::atomic<bool> transfer{false};
  std::atomic<bool> success{false};
  std::atomic<bool> cancel{false};
  platform::WindowHandle owner;
  std::string url, headerName, headerValue, targetPath, caFile;
  std::int64_t maxBytes = 0;
};

namespace {

constexpr std::size_t kBlockSize = 1048576;

template <class... Args>
std::string Format(const char* format, Args... args) {
  char text[1024];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

bool IsValidUtf8(std::string_view s) {
  constexpr std::size_t kBad = std::string_view::npos;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned c = static_cast<unsigned char>(s[i]);
    const std::size_t extra = c < 0x80                ? 0
                              : c >= 0xC2 && c < 0xE0 ? 1
                              : c >= 0xE0 && c < 0xF0 ? 2
                              : c >= 0xF0 && c < 0xF5 ? 3
                                                      : kBad;
    if (extra == kBad || s.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

// Gathers the answer into 1 MiB blocks, writes each to the temporary file and reports progress.
class BlockWriter : public http::Sink {
 public:
  BlockWriter(std::function<void(std::string)> send, std::string url, std::string target,
              std::int64_t maxBytes)
      : send_(std::move(send)),
        url_(std::move(url)),
        target_(std::move(target)),
        maxBytes_(maxBytes) {}

  bool OnHead(const http::Head& head) override {
    if (head.status != 200) {
      failure_ = Format("HTTP response '%lu' returned for '%s' (response should be 200)",
                        static_cast<unsigned long>(head.status), url_.c_str());
      return false;
    }
    length_ = head.contentLength;
    if (length_ > maxBytes_) return TooLarge();
    if (!file_.Open(target_)) {
      failure_ = Format("Could not open '%s' for writing", target_.c_str());
      return false;
    }
    opened_ = true;
    buffer_.reserve(kBlockSize);
    return true;
  }

  bool OnData(std::string_view data) override {
    received_ += static_cast<long long>(data.size());
    if (received_ > maxBytes_) return TooLarge();
    while (!data.empty()) {
      const std::size_t take = std::min(data.size(), kBlockSize - buffer_.size());
      buffer_.insert(buffer_.end(), data.begin(), data.begin() + static_cast<long>(take));
      data.remove_prefix(take);
      if (buffer_.size() == kBlockSize && !WriteBlock()) return false;
    }
    return true;
  }

  // The last, short block; then the checks that make the file complete.
  bool Finish() {
    if (!buffer_.empty() && !WriteBlock()) return false;
    if (length_ >= 0 && written_ != length_) {
      failure_ = Format("Download of '%s' ended after %lld of %lld bytes", url_.c_str(),
                        static_cast<long long>(written_), static_cast<long long>(length_));
      return false;
    }
    if (!file_.Commit()) {
      failure_ = Format("Error writing downloaded data to '%s'", target_.c_str());
      return false;
    }
    return true;
  }

  // Closes the file; a file that did not become the target is removed.
  void Cleanup() { file_.Discard(); }

  bool headAccepted() const { return opened_; }
  const std::string& failure() const { return failure_; }

 private:
  bool TooLarge() {
    failure_ = Format("Download of '%s' passed %lld bytes; stopped", url_.c_str(),
                      static_cast<long long>(maxBytes_));
    return false;
  }

  bool WriteBlock() {
    if (!file_.Write(buffer_)) {
      failure_ = Format("Error writing downloaded data to '%s'", target_.c_str());
      return false;
    }
    written_ += static_cast<long long>(buffer_.size());
    buffer_.clear();
    ReportProgress();
    return true;
  }

  void ReportProgress() {
    const long long kb = written_ / 1024;
    if (length_ > 0) {
      const double percent = static_cast<double>(written_) * 100.0 / static_cast<double>(length_);
      if (firstBlock_ || percent - lastPercent_ >= 2.0) {
        send_(Format("Received %lld KB...%.3f%%", kb, percent));
        lastPercent_ = percent;
      }
    } else if (length_ < 0 && written_ / static_cast<long long>(kBlockSize) > lastMiB_) {
      lastMiB_ = written_ / static_cast<long long>(kBlockSize);
      send_(Format("Received %lld KB...", kb));
    }
    firstBlock_ = false;
  }

  std::function<void(std::string)> send_;
  std::string url_, target_;
  AtomicFileWriter file_;
  std::vector<unsigned char> buffer_;
  std::int64_t maxBytes_;
  long long length_ = -1;
  long long received_ = 0;
  long long written_ = 0;
  long long lastMiB_ = 0;
  double lastPercent_ = 0.0;
  bool firstBlock_ = true;
  bool opened_ = false;
  std::string failure_;
};

}  // namespace

FileDownloader::FileDownloader() : state_(std::make_shared<State>()) {}

FileDownloader::~FileDownloader() {
  state_->cancel = true;
}

bool FileDownloader::IsBusy() const {
  return state_->busy;
}
bool FileDownloader::IsTransferring() const {
  return state_->transfer;
}
bool FileDownloader::Succeeded() const {
  return state_->success;
}

bool FileDownloader::Start(platform::WindowHandle owner, std::string_view url,
                           std::string_view headerValue, std::string_view headerName,
                           std::string_view targetPath, std::int64_t maxBytes) {
  if (state_->busy) {
    platform::MessageBox(owner, "Download in progress -- please wait", "Error", platform::MB_OK);
    return false;
  }
  // A fresh state per run, so a thread left behind by the destructor owns its own.
  state_ = std::make_shared<State>();
  state_->owner = owner;
  state_->url = url;
  state_->headerValue = headerValue;
  state_->headerName = headerName;
  state_->targetPath = targetPath;
  state_->maxBytes = maxBytes;
  state_->caFile = caFile_;
  state_->busy = true;
  state_->transfer = true;
  std::thread([state = state_] { ThreadProc(state); }).detach();
  return true;
}

void FileDownloader::ThreadProc(const std::shared_ptr<State>& state) {
  Download(*state, state->url, state->headerName, state->headerValue);
  state->busy = false;
  platform::SendMessage(state->owner,
                        platform::MakeMessage(state->success ? kSucceededMessage : kFailedMessage));
}

bool FileDownloader::Download(State& state, std::string_view url, std::string_view headerName,
                              std::string_view headerValue) {
  const auto send = [&state](std::string line) {
    platform::SendMessage(state.owner, platform::MakeTextMessage(kLineMessage, std::move(line)));
  };
  const std::string u(url);
  state.success = false;
  send("Beginning download...");
  if (u.empty()) return send("No URL supplied"), false;
  if (!IsValidUtf8(u)) return send("Unable to convert URL"), false;
  const auto parts = http::ParseUrl(u);
  if (!parts) return send(Format("Unable to parse URL '%s'", u.c_str())), false;
  if (parts->scheme != "http" && parts->scheme != "https")
    return send(Format("Unsupported URL scheme in '%s'", u.c_str())), false;

  http::Request request{.url = u, .noCache = true, .cancel = &state.cancel};
  request.caFile = state.caFile;
  if (!headerName.empty())
    request.headers.push_back({std::string(headerName), std::string(headerValue)});
  BlockWriter writer(send, u, state.targetPath, state.maxBytes);
  const http::Result result = http::Perform(request, writer);

  std::string failure;
  if (result.error == http::Error::kSinkStopped) {
    failure = writer.failure();
  } else if (result.error == http::Error::kConnect) {
    failure = Format("Invalid connection returned for '%s'", u.c_str());
  } else if (!result.ok() && !writer.headAccepted()) {
    failure = Format("SendRequest(...) returned failure for '%s'", u.c_str());
  } else if (!result.ok()) {
    failure = Format("Error reading downloaded data from '%s'", u.c_str());
  } else if (!writer.Finish()) {
    failure = writer.failure();
  }
  writer.Cleanup();
  if (!failure.empty()) return send(failure), false;
  send("File downloaded OK");
  state.success = true;
  state.transfer = false;
  return true;
}
