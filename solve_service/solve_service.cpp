#include "solve_service/solve_service.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "imagemodel/fits_card.h"
#include "solve_service/credentials.h"
#include "solve_service/gzip_codec.h"
#include "solve_service/multipart_form.h"

namespace solve_service {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxBatchInflatedBytes = 64 * 1024 * 1024;
constexpr std::uint64_t kMaxResultBytes = 256 * 1024 * 1024;
constexpr std::int32_t kBatchRecordEnd = 0x20013;
constexpr std::string_view kNotValid = "Not a valid request";
constexpr std::string_view kSingleResults[] = {"done.txt", "my3.solved", "my3.wcs", "my3.wcs_idx"};
constexpr std::string_view kBatchResults[] = {"done_combined_solution.txt",
                                              "combined_solutions.gz"};

HttpResponse Text(int status, std::string body) {
  return {status, "text/plain", std::move(body)};
}
HttpResponse Status(int status) {
  return Text(status, std::string(StatusReason(status)) + "\n");
}
HttpResponse TooManyTries(std::chrono::milliseconds wait) {
  const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait).count();
  HttpResponse response = Text(429, std::string(kNotValid) + ": too many failed logins\n");
  response.headers.emplace_back("Retry-After", std::to_string(seconds));
  return response;
}
HttpResponse Refused(std::string_view why) {
  return Text(200, std::string(kNotValid) + ": " + std::string(why) + "\n");
}

std::string_view Bytes(const std::vector<unsigned char>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
std::span<const unsigned char> Bytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// The path's segments; empty when one of them is not a plain name.
std::vector<std::string_view> Segments(std::string_view path) {
  std::vector<std::string_view> parts;
  path.remove_prefix(1);
  while (true) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!IsPlainFileName(part) || part.find('%') != std::string_view::npos) return {};
    parts.push_back(part);
    if (slash == std::string_view::npos) return parts;
    path.remove_prefix(slash + 1);
  }
}

bool IsBatchRecordName(std::string_view name) {
  constexpr std::string_view kPrefix = "batch_done_file_";
  if (!name.starts_with(kPrefix) || name.size() < kPrefix.size() + 3) return false;
  const std::string_view digits = name.substr(kPrefix.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string BatchRecordName(int k) {
  char name[32];
  std::snprintf(name, sizeof name, "batch_done_file_%03i", k);
  return name;
}

// "downsample x use-expected x ra x dec x radius x scale-low x scale-high"; the hints of the
// fields that are present and sound.
void ReadServerInfo(std::string_view info, SolveJob& job) {
  double values[7];
  for (double& value : values) {
    const std::size_t cut = info.find('x');
    const std::string text(info.substr(0, cut));
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value)) return;
    info = cut == std::string_view::npos ? std::string_view() : info.substr(cut + 1);
  }
  const auto [downsample, useExpected, ra, dec, radius, low, high] = values;
  (void)downsample;  // an xy list is already at full resolution
  if (useExpected != 0 && ra >= 0 && ra <= 360 && dec >= -90 && dec <= 90 && radius > 0 &&
      radius <= 180) {
    job.sky = SkyHint{ra, dec, radius};
  }
  if (low > 0 && high > low) job.scale = ScaleHint{low, high};
}

std::string ImageFolderName(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "img%04i", index + 1);
  return name;
}

std::string RandomToken() {
  std::random_device device;
  char text[17];
  std::snprintf(text, sizeof text, "%08x%08x", device(), device());
  return text;
}

bool MakePrivateFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  return !ec && ::chmod(folder.c_str(), 0700) == 0;
}

}  // namespace

// Absolute, since solve-field runs inside the request's folder.
SolveService::SolveService(ServiceSettings settings)
    : settings_(std::move(settings)),
      requestsFolder_(std::filesystem::absolute(settings_.dataFolder) / "requests"),
      server_([this](const HttpRequest& request) { return Handle(request); },
              HttpLimits{.maxBodyBytes = kMaxBatchUploadBytes + 64 * 1024}),
      limiter_(settings_.limits),
      logins_(settings_.login) {}

SolveService::~SolveService() {
  Stop();
}

std::string SolveService::Start(std::string_view address, int port) {
  if (!MakePrivateFolder(requestsFolder_.parent_path()) || !MakePrivateFolder(requestsFolder_)) {
    return "cannot create the data folder " + settings_.dataFolder.string();
  }
  for (int i = 0; i < std::max(1, settings_.solvers); ++i) {
    solvers_.emplace_back([this] { SolverLoop(); });
  }
  return server_.Start(address, port);
}

void SolveService::Stop() {
  server_.Stop();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (auto& solver : solvers_) solver.join();
  solvers_.clear();
  for (const std::string& line : logins_.Flush(LoginThrottle::Clock::now())) Log(line);
}

HttpResponse SolveService::Handle(const HttpRequest& request) {
  const auto parts = Segments(request.path);
  const bool get = request.method == "GET";
  if (parts.size() == 1 && (parts[0] == "upload.php" || parts[0] == "upload_batch_solve.php")) {
    if (request.method != "POST") return Status(405);
    return Upload(request, parts[0] == "upload_batch_solve.php");
  }
  if (parts.size() == 2 &&
      (parts[0] == "plate_solve_queue" || parts[0] == "plate_solve_queue_batch")) {
    return get ? QueueStatus(parts[1], parts[0] == "plate_solve_queue_batch") : Status(405);
  }
  if (parts.size() == 3 &&
      (parts[0] == "plate_solve_results" || parts[0] == "plate_solve_results_batch")) {
    return get ? ResultFile(parts[1], parts[2], parts[0] == "plate_solve_results_batch")
               : Status(405);
  }
  return Status(404);
}

HttpResponse SolveService::Upload(const HttpRequest& request, bool batch) {
  const std::string boundary = FormBoundary(request.Header("Content-Type"));
  const auto fields = ParseMultipartForm(request.body, boundary);
  if (!fields) return Status(400);
  const auto field = [&](std::string_view name) {
    const auto found = fields->find(name);
    return found == fields->end() ? std::string_view() : std::string_view(found->second);
  };
  const bool match = CredentialsMatch(field("username"), field("password"), settings_.user,
                                      settings_.passwordDigest);
  const LoginVerdict login = logins_.Check(request.peer, match, LoginThrottle::Clock::now());
  for (const std::string& line : login.log) Log(line);
  if (login.wait.count() > 0) return TooManyTries(login.wait);
  if (!login.accepted) return Text(403, std::string(kNotValid) + "\n");
  auto entry = std::make_shared<Request>();
  entry->batch = batch;
  const std::string why = batch ? CheckBatch(field("fileToUpload"), *entry)
                                : CheckSingle(field("fileToUpload"), field("svr_info"), *entry);
  if (!why.empty()) {
    Log(std::string(batch ? "batch" : "upload") + " refused: " + why);
    return Refused(why);
  }
  const std::string admitted = Admit(std::move(entry), batch ? "" : field("fileToUpload"));
  if (admitted.empty()) return Status(503);
  return Text(200, "OK [" + admitted + "]\n");
}

std::string SolveService::CheckSingle(std::string_view file, std::string_view serverInfo,
                                      Request& request) {
  if (file.empty() || file.size() > kMaxXyUploadBytes) return "the xy list size is out of range";
  std::string why;
  const auto list = ParseXyList(Bytes(file), why);
  if (!list) return why;
  request.job.imageWidth = list->imageWidth;
  request.job.imageHeight = list->imageHeight;
  ReadServerInfo(serverInfo, request.job);
  return {};
}

std::string SolveService::CheckBatch(std::string_view file, Request& request) {
  if (file.empty() || file.size() > kMaxBatchUploadBytes) return "the upload size is out of range";
  const auto inflated = GzipDecompress(Bytes(file), kMaxBatchInflatedBytes);
  if (!inflated) return "the upload is not a gzip stream of a readable size";
  std::string why;
  auto upload = ParseBatchUpload(*inflated, why);
  if (!upload) return why;
  const auto reference = Find(upload->reference.id1 + "-" + upload->reference.id2, false);
  bool referenceSolved = false;
  if (reference) {
    std::lock_guard lock(mutex_);
    referenceSolved = reference->state == State::kDone && reference->solved;
  }
  if (!referenceSolved) return "the reference request is not a solved request of this service";
  request.upload = std::move(upload);
  return {};
}

// Gives the request its identifier and folder, writes its xy lists and queues it (or records
// its refusal); the identifier, or empty when the folder could not be written.
std::string SolveService::Admit(std::shared_ptr<Request> request, std::string_view singleXy) {
  std::string id;
  {
    std::lock_guard lock(mutex_);
    for (int attempt = 0; attempt < 8 && request->folder.empty(); ++attempt) {
      id = std::to_string(++sequence_) + "-" + RandomToken();
      std::error_code ec;
      if (fs::create_directory(requestsFolder_ / id, ec)) request->folder = requestsFolder_ / id;
    }
  }
  if (request->folder.empty() || !MakePrivateFolder(request->folder / "results")) return {};
  request->id = id;
  bool written = true;
  if (request->batch) {
    for (std::size_t i = 0; i < request->upload->images.size(); ++i) {
      auto& image = request->upload->images[i];
      const fs::path folder = request->folder / ImageFolderName(static_cast<int>(i));
      written = written && MakePrivateFolder(folder) &&
                WriteFileAtomic((folder / "xy.fits").string(), image.bytes);
      image.bytes = {};
    }
  } else {
    request->job.xyList = request->folder / "xy.fits";
    written = WriteFileAtomic(request->job.xyList.string(), Bytes(singleXy));
  }
  if (!written) return {};
  std::lock_guard lock(mutex_);
  request->refusal = limiter_.Admit(RateLimiter::Clock::now());
  requests_.emplace(id, request);
  if (request->refusal == 0) {
    queue_.push_back(request);
    wake_.notify_one();
  }
  const std::size_t images = request->batch ? request->upload->images.size() : 1;
  if (request->refusal != 0) request->upload.reset();
  Log(id + (request->batch ? ": batch of " + std::to_string(images) : std::string(": xy list")) +
      (request->refusal == 0 ? " queued" : " refused by the rate limits"));
  return id;
}

std::shared_ptr<SolveService::Request> SolveService::Find(std::string_view id, bool batch) {
  std::lock_guard lock(mutex_);
  const auto found = requests_.find(id);
  if (found == requests_.end() || found->second->batch != batch) return nullptr;
  return found->second;
}

HttpResponse SolveService::QueueStatus(std::string_view id, bool batch) {
  const auto request = Find(id, batch);
  if (!request) return Status(404);
  std::lock_guard lock(mutex_);
  int value = 0;
  if (request->refusal != 0) {
    value = request->refusal;
  } else if (request->state == State::kQueued) {
    const auto position = std::find(queue_.begin(), queue_.end(), request) - queue_.begin();
    value = static_cast<int>(position) + busy_;
    if (value == 0) value = -2;  // about to start: no status yet
  }
  return Text(200, std::to_string(value) + "\n");
}

HttpResponse SolveService::ResultFile(std::string_view id, std::string_view name, bool batch) {
  const auto& names = batch ? std::span<const std::string_view>(kBatchResults)
                            : std::span<const std::string_view>(kSingleResults);
  const bool known = std::find(names.begin(), names.end(), name) != names.end() ||
                     (batch && IsBatchRecordName(name));
  const auto request = known ? Find(id, batch) : nullptr;
  if (!request) return Status(404);
  const auto bytes = ReadWholeFile((request->folder / "results" / name).string(), kMaxResultBytes);
  if (!bytes) return Status(404);
  return {200, "application/octet-stream", std::string(Bytes(*bytes))};
}

void SolveService::SolverLoop() {
  for (;;) {
    std::shared_ptr<Request> request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      request = queue_.front();
      queue_.pop_front();
      request->state = State::kSolving;
      ++busy_;
    }
    if (request->batch) {
      SolveBatch(*request);
    } else {
      SolveOne(*request);
    }
    std::lock_guard lock(mutex_);
    --busy_;
    request->state = State::kDone;
    request->upload.reset();
  }
}

void SolveService::SolveOne(Request& request) {
  SolveJob job = request.job;
  job.folder = request.folder / "solve";
  const auto started = std::chrono::steady_clock::now();
  const SolveOutcome outcome = RunSolveField(settings_.solver, job, stop_);
  if (stop_) return;
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, " (%.2f s)", took.count());
  Log(request.id + ": " + (outcome.solved ? "solved" : outcome.note) + seconds);
  bool published = true;
  if (outcome.solved) {
    const auto marker = ReadWholeFile((job.folder / "my3.solved").string(), kFitsBlockSize);
    published = Publish(request, "my3.wcs", outcome.wcsHeader) &&
                Publish(request, "my3.wcs_idx", outcome.indexName + "\n") &&
                Publish(request, "my3.solved", marker ? Bytes(*marker) : std::string_view("1"));
  }
  {
    std::lock_guard lock(mutex_);
    request.solved = outcome.solved && published;
  }
  Publish(request, "done.txt", request.solved ? "solved\n" : "NoSolution\n");
}

// Image k of a batch, with the reference's centre and scale as hints.
SolveJob SolveService::BatchImageJob(const Request& request, int k) const {
  const BatchReference& reference = request.upload->reference;
  const XyList& list = request.upload->images[static_cast<std::size_t>(k)].list;
  SolveJob job;
  job.folder = request.folder / ImageFolderName(k);
  job.xyList = job.folder / "xy.fits";
  job.imageWidth = list.imageWidth;
  job.imageHeight = list.imageHeight;
  if (reference.pixelScale > 0) {
    const double fieldDegrees =
        std::hypot(reference.width, reference.height) * reference.pixelScale / 3600.0;
    job.sky = SkyHint{reference.centreRa, reference.centreDec, std::max(1.0, fieldDegrees)};
    job.scale = ScaleHint{reference.pixelScale * 0.9, reference.pixelScale * 1.1};
  }
  return job;
}

// Each image's status record goes out after its solve; the combined solution (count, largest
// size, then index, size and header of each solved image) before the last record.
void SolveService::SolveBatch(Request& request) {
  const int total = static_cast<int>(request.upload->images.size());
  ByteWriter solutions;
  int solved = 0;
  std::size_t maxSize = 0;
  for (int k = 0; k < total && !stop_; ++k) {
    const SolveOutcome outcome = RunSolveField(settings_.solver, BatchImageJob(request, k), stop_);
    if (stop_) return;
    if (outcome.solved) {
      ++solved;
      solutions.Int32(k);
      solutions.Int32(static_cast<std::int32_t>(outcome.wcsHeader.size()));
      solutions.Bytes(Bytes(outcome.wcsHeader));
      maxSize = std::max(maxSize, outcome.wcsHeader.size());
    }
    if (k + 1 == total && solved > 0) {
      ByteWriter combined;
      combined.Int32(solved);
      combined.Int32(static_cast<std::int32_t>(maxSize));
      combined.Bytes(solutions.bytes());
      Publish(request, "combined_solutions.gz", Bytes(GzipCompress(combined.bytes())));
    }
    if (k + 1 == total) {
      Publish(request, "done_combined_solution.txt", solved > 0 ? "solved\n" : "NoSolution\n");
    }
    ByteWriter record;
    for (const std::int32_t field : {kBatchVersion, total, k + 1, solved, kBatchRecordEnd}) {
      record.Int32(field);
    }
    Publish(request, BatchRecordName(k), Bytes(record.bytes()));
  }
  Log(request.id + ": batch solved " + std::to_string(solved) + "/" + std::to_string(total));
}

bool SolveService::Publish(const Request& request, std::string_view name, std::string_view bytes) {
  return WriteFileAtomic((request.folder / "results" / name).string(), Bytes(bytes));
}

void SolveService::Log(const std::string& text) {
  if (settings_.log) {
    settings_.log(text);
    return;
  }
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::gmtime(&now));
  std::fprintf(stderr, "%s %s\n", stamp, text.c_str());
}

}  // namespace solve_service
