#pragma once
// The plate-solve service: takes uploaded xy lists (one image, or the rest of a set as a batch
// that builds on a solved reference), queues them, solves each with solve-field in a folder of
// its own under the data folder, and serves the queue positions and result files by path.
// Request folders outlive a restart (unfinished ones are queued again) until their retention.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "solve_service/batch_upload.h"
#include "solve_service/http_server.h"
#include "solve_service/login_throttle.h"
#include "solve_service/multipart_form.h"
#include "solve_service/rate_limiter.h"
#include "solve_service/request_folders.h"
#include "solve_service/solve_field_run.h"
#include "solve_service/solve_queue.h"

namespace solve_service {

inline constexpr std::size_t kMaxXyUploadBytes = 2097152;
inline constexpr std::size_t kMaxBatchUploadBytes = 8388608;
// The request header a client's token travels in, and the answer header that gives it one.
inline constexpr std::string_view kClientTokenHeader = "X-Client-Token";

struct ServiceSettings {
  std::filesystem::path dataFolder;
  std::string user;
  std::string passwordDigest;  // CRC-32 of the password as eight upper-case hex digits
  SolverSettings solver;
  int solvers = 1;
  RateLimits limits;
  std::chrono::seconds requestRetention = std::chrono::hours(24 * 7);
  std::chrono::seconds sweepEvery = std::chrono::hours(1);  // between admissions that sweep
  LoginThrottleLimits login;
  std::function<void(const std::string&)> log;  // each line; empty: standard error, time-stamped
};

class SolveService {
 public:
  explicit SolveService(ServiceSettings settings);
  ~SolveService();
  SolveService(const SolveService&) = delete;
  SolveService& operator=(const SolveService&) = delete;

  // Creates the data folder, removes expired requests, takes up the others and starts the
  // solvers and the HTTP server; an error text on failure.
  std::string Start(std::string_view address, int port);
  int port() const { return server_.port(); }
  void Stop();

  HttpResponse Handle(const HttpRequest& request);

 private:
  enum class State { kQueued, kSolving, kDone };
  struct Request {
    std::string id;
    std::filesystem::path folder;  // none for a refused request
    RequestDescription description;
    State state = State::kQueued;
    int refusal = 0;  // the queue value of a refused request
    bool solved = false;
    int finished = 0;  // images of a batch worked on
    int solvedImages = 0;
    std::chrono::system_clock::time_point admitted;
    bool batch() const { return description.batch; }
  };

  HttpResponse Upload(const HttpRequest& request, bool batch);
  HttpResponse Accept(const FormFields& fields, bool batch);
  HttpResponse QueueStatus(std::string_view id, bool batch);
  HttpResponse ResultFile(std::string_view id, std::string_view name, bool batch);
  std::string CheckSingle(std::string_view file, std::string_view serverInfo, Request& request);
  std::string CheckBatch(std::string_view file, Request& request,
                         std::optional<BatchUpload>& upload);
  std::string Admit(std::shared_ptr<Request> request,
                    std::span<const std::span<const unsigned char>> xyLists);
  bool WriteRequest(const Request& request,
                    std::span<const std::span<const unsigned char>> xyLists);
  std::shared_ptr<Request> Find(std::string_view id, bool batch);

  void SweepIfDue();
  void SweepExpired();
  void Restore();
  void RestoreRequest(const std::string& id);
  void RestoreBatch(Request& request, std::vector<int>& pending);

  void SolverLoop();
  SolveJob ImageJob(const Request& request, int image) const;
  void FinishSingle(Request& request, const SolveJob& job, const SolveOutcome& outcome);
  void FinishBatchImage(Request& request, int image, const SolveOutcome& outcome);
  void PublishBatchRecord(const Request& request, int finished, int solved);
  void PublishCombined(const Request& request);
  bool Publish(const Request& request, std::string_view name, std::string_view bytes);
  void Log(const std::string& text);

  ServiceSettings settings_;
  std::filesystem::path requestsFolder_;
  HttpServer server_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<std::string, std::shared_ptr<Request>, std::less<>> requests_;
  SolveQueue queue_;
  RateLimiter limiter_;
  std::chrono::steady_clock::time_point lastSweep_;
  LoginThrottle logins_;
  int busy_ = 0;
  std::uint64_t sequence_ = 0;
  std::atomic<bool> stop_{false};
  std::vector<std::thread> solvers_;
};

}  // namespace solve_service
