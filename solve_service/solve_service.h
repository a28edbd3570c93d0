#pragma once
// The plate-solve service: takes uploaded xy lists (one image, or the rest of a set as a batch
// that builds on a solved reference), queues them, solves each with solve-field in a folder of
// its own under the data folder, and serves the queue positions and result files by path.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "solve_service/batch_upload.h"
#include "solve_service/http_server.h"
#include "solve_service/login_throttle.h"
#include "solve_service/rate_limiter.h"
#include "solve_service/solve_field_run.h"

namespace solve_service {

inline constexpr std::size_t kMaxXyUploadBytes = 2097152;
inline constexpr std::size_t kMaxBatchUploadBytes = 8388608;

struct ServiceSettings {
  std::filesystem::path dataFolder;
  std::string user;
  std::string passwordDigest;  // CRC-32 of the password as eight upper-case hex digits
  SolverSettings solver;
  int solvers = 1;
  RateLimits limits;
  LoginThrottleLimits login;
  std::function<void(const std::string&)> log;  // each line; empty: standard error, time-stamped
};

class SolveService {
 public:
  explicit SolveService(ServiceSettings settings);
  ~SolveService();
  SolveService(const SolveService&) = delete;
  SolveService& operator=(const SolveService&) = delete;

  // Creates the data folder and starts the solvers and the HTTP server; an error text on
  // failure.
  std::string Start(std::string_view address, int port);
  int port() const { return server_.port(); }
  void Stop();

  HttpResponse Handle(const HttpRequest& request);

 private:
  enum class State { kQueued, kSolving, kDone };
  struct Request {
    std::string id;
    bool batch = false;
    std::filesystem::path folder;
    State state = State::kQueued;
    int refusal = 0;  // the queue value of a refused request
    bool solved = false;
    SolveJob job;                       // one image
    std::optional<BatchUpload> upload;  // a batch, its xy bytes already on disk
  };

  HttpResponse Upload(const HttpRequest& request, bool batch);
  HttpResponse QueueStatus(std::string_view id, bool batch);
  HttpResponse ResultFile(std::string_view id, std::string_view name, bool batch);
  std::string CheckSingle(std::string_view file, std::string_view serverInfo, Request& request);
  std::string CheckBatch(std::string_view file, Request& request);
  std::string Admit(std::shared_ptr<Request> request, std::string_view singleXy);
  std::shared_ptr<Request> Find(std::string_view id, bool batch);

  void SolverLoop();
  void SolveOne(Request& request);
  void SolveBatch(Request& request);
  SolveJob BatchImageJob(const Request& request, int k) const;
  bool Publish(const Request& request, std::string_view name, std::string_view bytes);
  void Log(const std::string& text);

  ServiceSettings settings_;
  std::filesystem::path requestsFolder_;
  HttpServer server_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<std::string, std::shared_ptr<Request>, std::less<>> requests_;
  std::deque<std::shared_ptr<Request>> queue_;
  RateLimiter limiter_;
  LoginThrottle logins_;
  int busy_ = 0;
  std::uint64_t sequence_ = 0;
  std::atomic<bool> stop_{false};
  std::vector<std::thread> solvers_;
};

}  // namespace solve_service
