/*
 * Serves the plate-solving protocol over HTTP and runs the solvers behind it. An upload is checked
 * against the login throttle, validated, passed through the rate limits, written to a folder of
 * its own and queued; solver threads take image jobs from the queue and publish result files that
 * the client polls for. One mutex guards the request table, the queue, the rate limiter, the busy
 * count and the requests' progress, while file writing and solving run outside it. The folders on
 * disk carry enough state for a restarted service to finish what was left. Start must restore
 * before the solver threads begin, and Stop must join them before the object goes away.
 */
#include "solve_service/solve_service.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numeric>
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

// Bounds what a batch may grow to when unpacked, since a small gzip upload can expand to many
// times its size.
constexpr std::size_t kMaxBatchInflatedBytes = 64 * 1024 * 1024;
constexpr std::uint64_t kMaxResultBytes = 256 * 1024 * 1024;
constexpr std::int32_t kBatchRecordEnd = 0x20013;
constexpr std::string_view kNotValid = "Not a valid request";
// ResultFile serves these names and the numbered batch records, and nothing else from a request's
// folder.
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
  // Rounds up to whole seconds, the unit of Retry-After: 1200 ms becomes 2, so a client that obeys
  // the header does not come back too early.
  const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait).count();
  HttpResponse response = Text(429, std::string(kNotValid) + ": too many failed logins\n");
  response.headers.emplace_back("Retry-After", std::to_string(seconds));
  return response;
}
// An upload refused for its content still answers with status 200; the text in place of "OK [...]"
// tells the client. Failed logins get 403 or 429 instead.
HttpResponse Refused(std::string_view why) {
  return Text(200, std::string(kNotValid) + ": " + std::string(why) + "\n");
}

// Neither overload copies: the result points into the argument, which must outlive it. A temporary
// will do only within the same full expression.
std::string_view Bytes(const std::vector<unsigned char>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
std::span<const unsigned char> Bytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// The path's segments; empty when one of them is not a plain name.
std::vector<std::string_view> Segments(std::string_view path) {
  std::vector<std::string_view> parts;
  // Drops the leading slash, so the path must hold at least one character.
  path.remove_prefix(1);
  while (true) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    // No percent sign is decoded here, so a segment with one is turned down. The empty result
    // matches no route and ends as 404.
    if (!IsPlainFileName(part) || part.find('%') != std::string_view::npos) return {};
    parts.push_back(part);
    if (slash == std::string_view::npos) return parts;
    path.remove_prefix(slash + 1);
  }
}

bool IsBatchRecordName(std::string_view name) {
  constexpr std::string_view kPrefix = "batch_done_file_";
  // At least three digits, as BatchRecordName pads to three and lets larger numbers grow:
  // batch_done_file_000, but also batch_done_file_1000.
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
void ReadServerInfo(std::string_view info, RequestDescription& job) {
  // All seven fields must parse, or neither hint is set; the ranges are then judged for each hint
  // by itself. "2x1x187.3x10.2x3x8x12" gives a 3 degree circle around 187.3, 10.2 and a scale of 8
  // to 12. With 0 as the second field the position is ignored but the scale still counts.
  double values[7];
  for (double& value : values) {
    const std::size_t cut = info.find('x');
    const std::string text(info.substr(0, cut));
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value)) return;
    // After the last field info becomes empty, so a text with too few fields meets an empty one on
    // the next pass and returns.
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

// An absent field reads as empty, so callers need no separate case for it. The view points into
// fields and is valid as long as they are.
std::string_view FieldOf(const FormFields& fields, std::string_view name) {
  const auto found = fields.find(name);
  return found == fields.end() ? std::string_view() : std::string_view(found->second);
}

std::string RandomToken() {
  std::random_device device;
  // Two 32-bit numbers as 16 hex digits, plus the terminating zero.
  char text[17];
  std::snprintf(text, sizeof text, "%08x%08x", device(), device());
  return text;
}

bool MakePrivateFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // create_directories leaves the mode to the umask and does not touch a folder that already
  // exists; chmod brings both cases to 0700.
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

// Ends the solver threads while the members they use still exist.
SolveService::~SolveService() {
  Stop();
}

std::string SolveService::Start(std::string_view address, int port) {
  // The data folder comes first, so it is made private itself rather than created as a parent with
  // the default mode.
  if (!MakePrivateFolder(requestsFolder_.parent_path()) || !MakePrivateFolder(requestsFolder_)) {
    return "cannot create the data folder " + settings_.dataFolder.string();
  }
  lastSweep_ = std::chrono::steady_clock::now();
  // The order matters: expired requests go before Restore could queue them again, Restore fills
  // the table and the queue before any solver thread runs, and the server opens last, so the first
  // client already finds the earlier requests.
  SweepExpired();
  Restore();
  for (int i = 0; i < std::max(1, settings_.solvers); ++i) {
    solvers_.emplace_back([this] { SolverLoop(); });
  }
  return server_.Start(address, port);
}

void SolveService::SweepIfDue() {
  const auto now = std::chrono::steady_clock::now();
  {
    // The time is set under the lock before the sweep, so of several uploads arriving together one
    // sweeps and the others go on. The lock is released first because SweepExpired takes the same
    // mutex.
    std::lock_guard lock(mutex_);
    if (now - lastSweep_ < settings_.sweepEvery) return;
    lastSweep_ = now;
  }
  SweepExpired();
}

// Removes the folders and entries of requests past their retention; a request still queued
// or solving stays.
void SolveService::SweepExpired() {
  for (const std::string& id : ExpiredRequestFolders(requestsFolder_, settings_.requestRetention)) {
    {
      std::lock_guard lock(mutex_);
      const auto found = requests_.find(id);
      if (found != requests_.end() && found->second->state != State::kDone) continue;
      // The entry goes before its folder, so a new lookup no longer finds a request whose files
      // are being removed. The lock is taken per request, and the slow removal runs without it.
      requests_.erase(id);
    }
    const fs::path folder = requestsFolder_ / id;
    std::error_code ec;
    fs::remove_all(folder, ec);
    Log(ec ? "cannot remove the expired request " + folder.string() + ": " + ec.message()
           : "removed the expired request " + folder.string());
  }
  // Requests turned down by the rate limits have no folder, so the loop above cannot find them;
  // they expire by the time they were admitted.
  const auto cutoff = std::chrono::system_clock::now() - settings_.requestRetention;
  std::lock_guard lock(mutex_);
  std::erase_if(requests_, [&](const auto& entry) {
    return entry.second->folder.empty() && entry.second->admitted <= cutoff;
  });
}

// Takes up the requests in the data folder: finished ones answer as before, unfinished ones
// are queued again with the images they still lack.
void SolveService::Restore() {
  std::error_code ec;
  for (fs::directory_iterator it(requestsFolder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string id = it->path().filename().string();
    const auto sequence = RequestFolderSequence(id);
    std::error_code statError;
    // is_directory follows symbolic links, so links are ruled out first. Names that are not
    // request folder names are skipped.
    if (!sequence || it->is_symlink(statError) || !it->is_directory(statError)) continue;
    RestoreRequest(id);
    // New requests continue from the highest number on disk.
    sequence_ = std::max(sequence_, *sequence);
  }
  if (!requests_.empty()) Log("took up " + std::to_string(requests_.size()) + " earlier requests");
}

void SolveService::RestoreRequest(const std::string& id) {
  const fs::path folder = requestsFolder_ / id;
  auto stored = ReadStoredRequest(folder);
  // The description is written last when a request is stored, so a folder cut off halfway has none
  // to take up. It is left where it is.
  if (!stored) return;
  auto request = std::make_shared<Request>();
  request->id = id;
  request->folder = folder;
  request->description = stored->description;
  request->solved = stored->solved;
  request->finished = stored->finished;
  request->solvedImages = stored->solvedImages;
  request->state = stored->done ? State::kDone : State::kQueued;
  // Writes the last record again; doing so twice does no harm, as name and content are the same.
  // With 3 of 5 images finished that is batch_done_file_002. If no image is pending, the combined
  // solution has to come before it, as in FinishBatchImage.
  if (request->batch() && !stored->done && request->finished > 0) {
    // the last record may not have gone out before the stop
    if (stored->pending.empty()) PublishCombined(*request);
    PublishBatchRecord(*request, request->finished, request->solvedImages);
    if (stored->pending.empty()) request->state = State::kDone;
  }
  requests_.emplace(id, request);
  if (request->state == State::kDone) return;
  Log(id + ": queued again");
  // Only the images without an outcome are queued; the counters restored above already include the
  // others.
  queue_.Push(id, std::move(stored->pending));
}

void SolveService::Stop() {
  // The server stops first, so no new upload is queued behind the solvers' backs.
  server_.Stop();
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so a solver that has just tested its wait condition cannot miss the
    // wake-up. RunSolveField polls the same flag and kills a running solver, which keeps the joins
    // below short.
    stop_ = true;
  }
  wake_.notify_all();
  for (auto& solver : solvers_) solver.join();
  solvers_.clear();
  for (const std::string& line : logins_.Flush(LoginThrottle::Clock::now())) Log(line);
}

// A known path with the wrong method gives 405, an unknown path 404. The two upload paths take
// POST, the queue and result paths GET.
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
  // The login is part of the form, so the body must be parsed before the user is known. Unpacking
  // and reading the star lists wait until the login has passed.
  const auto fields = ParseMultipartForm(request.body, boundary);
  if (!fields) return Status(400);
  const std::string_view user = FieldOf(*fields, "username");
  const LoginTry attempt{
      .address = request.peer,
      .user = user,
      .namesAccount = user == settings_.user,
      .credentialsMatch = CredentialsMatch(user, FieldOf(*fields, "password"), settings_.user,
                                           settings_.passwordDigest),
      .token = request.Header(kClientTokenHeader)};
  const LoginVerdict login = logins_.Check(attempt, LoginThrottle::Clock::now());
  for (const std::string& line : login.log) Log(line);
  // The wait is looked at before the verdict: while it lasts the client gets 429, whether or not
  // its credentials match.
  if (login.wait.count() > 0) return TooManyTries(login.wait);
  if (!login.accepted) return Text(403, std::string(kNotValid) + "\n");
  HttpResponse response = Accept(*fields, batch);
  // A client that has logged in gets its token even when the upload itself is refused.
  if (!login.token.empty()) response.headers.emplace_back(kClientTokenHeader, login.token);
  return response;
}

HttpResponse SolveService::Accept(const FormFields& fields, bool batch) {
  const auto field = [&](std::string_view name) { return FieldOf(fields, name); };
  auto entry = std::make_shared<Request>();
  entry->description.batch = batch;
  std::optional<BatchUpload> upload;
  // An empty text means the upload is sound; anything else is the reason, both for the log and for
  // the client.
  const std::string why = batch ? CheckBatch(field("fileToUpload"), *entry, upload)
                                : CheckSingle(field("fileToUpload"), field("svr_info"), *entry);
  if (!why.empty()) {
    Log(std::string(batch ? "batch" : "upload") + " refused: " + why);
    return Refused(why);
  }
  // These are views into upload and fields, which both live until Admit has written the lists to
  // disk.
  std::vector<std::span<const unsigned char>> lists;
  if (upload) {
    for (const BatchImage& image : upload->images) lists.emplace_back(image.bytes);
  } else {
    lists.push_back(Bytes(field("fileToUpload")));
  }
  const std::string admitted = Admit(std::move(entry), lists);
  // An empty identifier means that the request could not be stored, which is the service's trouble
  // and not the client's: 503.
  if (admitted.empty()) return Status(503);
  return Text(200, "OK [" + admitted + "]\n");
}

std::string SolveService::CheckSingle(std::string_view file, std::string_view serverInfo,
                                      Request& request) {
  if (file.empty() || file.size() > kMaxXyUploadBytes) return "the xy list size is out of range";
  std::string why;
  // Parsed just to check it; the file is stored as it came, and ImageJob parses it again for the
  // image size.
  if (!ParseXyList(Bytes(file), why)) return why;
  ReadServerInfo(serverInfo, request.description);
  return {};
}

std::string SolveService::CheckBatch(std::string_view file, Request& request,
                                     std::optional<BatchUpload>& upload) {
  if (file.empty() || file.size() > kMaxBatchUploadBytes) return "the upload size is out of range";
  const auto inflated = GzipDecompress(Bytes(file), kMaxBatchInflatedBytes);
  if (!inflated) return "the upload is not a gzip stream of a readable size";
  std::string why;
  upload = ParseBatchUpload(*inflated, why);
  if (!upload) return why;
  const BatchReference& reference = upload->reference;
  // Looks among single requests only, so a batch cannot serve as the reference of another batch.
  const auto solvedBefore = Find(reference.id1 + "-" + reference.id2, false);
  bool referenceSolved = false;
  if (solvedBefore) {
    // Find has released the mutex by now, and solver threads write state and solved under it, so
    // it is taken again to read them.
    std::lock_guard lock(mutex_);
    referenceSolved = solvedBefore->state == State::kDone && solvedBefore->solved;
  }
  if (!referenceSolved) return "the reference request is not a solved request of this service";
  // every image gets the reference's centre and scale as hints
  request.description.images = static_cast<int>(upload->images.size());
  // Without a scale the images get no hints, and so no lean run either.
  if (reference.pixelScale > 0) {
    const double fieldDegrees =
        std::hypot(reference.width, reference.height) * reference.pixelScale / 3600.0;
    // The radius is the field's diagonal, but at least 1 degree. 1024 x 1024 pixels at 10
    // arcseconds give 1448 * 10 / 3600, about 4 degrees, and a scale range of 9 to 11.
    request.description.sky =
        SkyHint{reference.centreRa, reference.centreDec, std::max(1.0, fieldDegrees)};
    request.description.scale = ScaleHint{reference.pixelScale * 0.9, reference.pixelScale * 1.1};
  }
  return {};
}

// Asks the rate limits first: a refused request keeps only its entry, for its queue value.
// An admitted one gets its folder and xy lists, then its jobs. The identifier, or empty when
// the folder could not be written.
std::string SolveService::Admit(std::shared_ptr<Request> request,
                                std::span<const std::span<const unsigned char>> xyLists) {
  // Must run before the lock below, since it takes the same mutex.
  SweepIfDue();
  std::unique_lock lock(mutex_);
  request->admitted = std::chrono::system_clock::now();
  // 0 means admitted; any other value is what QueueStatus later reports for this request.
  request->refusal = limiter_.Admit(RateLimiter::Clock::now());
  for (int attempt = 0; attempt < 8 && request->id.empty(); ++attempt) {
    const std::string id = RequestFolderName(++sequence_, RandomToken());
    std::error_code ec;
    if (requests_.contains(id)) continue;
    // create_directory returns false when the folder exists already or cannot be made, so a true
    // result claims the name for this request. Each of the up to eight tries uses a new number and
    // token. A refused request needs a free name but no folder.
    if (request->refusal != 0 || fs::create_directory(requestsFolder_ / id, ec)) request->id = id;
  }
  const std::string id = request->id;
  const std::string what = request->batch()
                               ? "batch of " + std::to_string(request->description.images)
                               : std::string("xy list");
  if (request->refusal != 0) {
    requests_.emplace(id, request);
    lock.unlock();
    Log(id + ": " + what + " refused by the rate limits");
    return id;
  }
  if (id.empty()) return {};
  request->folder = requestsFolder_ / id;
  // The lists are written without the lock, so solvers and status queries need not wait for the
  // disk. No other thread can see the request yet, as it is not in the table.
  lock.unlock();
  if (!WriteRequest(*request, xyLists)) {
    std::error_code ec;
    fs::remove_all(request->folder, ec);
    Log(id + ": cannot write the request folder");
    return {};
  }
  std::vector<int> images(static_cast<std::size_t>(request->description.images));
  // One job per image, numbered from 0: a batch of three queues 0, 1 and 2.
  std::iota(images.begin(), images.end(), 0);
  lock.lock();
  // Entry and jobs go in under one lock, so a solver that takes a job finds its request.
  requests_.emplace(id, request);
  queue_.Push(id, std::move(images));
  lock.unlock();
  // Wakes all the solvers, because a batch can keep several of them busy.
  wake_.notify_all();
  Log(id + ": " + what + " queued");
  return id;
}

// The xy lists, then the description that marks the request as whole.
bool SolveService::WriteRequest(const Request& request,
                                std::span<const std::span<const unsigned char>> xyLists) {
  if (!MakePrivateFolder(request.folder / "results")) return false;
  for (std::size_t i = 0; i < xyLists.size(); ++i) {
    const fs::path folder =
        request.batch() ? request.folder / ImageFolderName(static_cast<int>(i)) : request.folder;
    if (!MakePrivateFolder(folder) || !WriteFileAtomic((folder / "xy.fits").string(), xyLists[i])) {
      return false;
    }
  }
  return WriteFileAtomic((request.folder / kDescriptionFile).string(),
                         Bytes(DescriptionText(request.description)));
}

std::shared_ptr<SolveService::Request> SolveService::Find(std::string_view id, bool batch) {
  std::lock_guard lock(mutex_);
  const auto found = requests_.find(id);
  // An identifier asked for under the other kind's path counts as unknown. The shared pointer
  // returned keeps the request alive even if a sweep erases its entry meanwhile.
  if (found == requests_.end() || found->second->batch() != batch) return nullptr;
  return found->second;
}

HttpResponse SolveService::QueueStatus(std::string_view id, bool batch) {
  const auto request = Find(id, batch);
  if (!request) return Status(404);
  std::lock_guard lock(mutex_);
  // 0 is reported for a request that is being solved or is done. A batch leaves the queued state
  // with its first image, so it reports 0 while others still wait.
  int value = 0;
  if (request->refusal != 0) {
    value = request->refusal;
  } else if (request->state == State::kQueued) {
    // Counts the jobs ahead plus those running: two lanes in front and one busy solver give 3.
    value = queue_.JobsAhead(request->id).value_or(0) + busy_;
    if (value == 0) value = -2;  // about to start: no status yet
  }
  return Text(200, std::to_string(value) + "\n");
}

HttpResponse SolveService::ResultFile(std::string_view id, std::string_view name, bool batch) {
  const auto& names = batch ? std::span<const std::string_view>(kBatchResults)
                            : std::span<const std::string_view>(kSingleResults);
  // The name is checked against the fixed lists before it becomes part of a path.
  const bool known = std::find(names.begin(), names.end(), name) != names.end() ||
                     (batch && IsBatchRecordName(name));
  const auto request = known ? Find(id, batch) : nullptr;
  // A request refused by the rate limits has no folder and so no results. A result that is not
  // written yet also gives 404, and the client asks again.
  if (!request || request->folder.empty()) return Status(404);
  const auto bytes = ReadWholeFile((request->folder / "results" / name).string(), kMaxResultBytes);
  if (!bytes) return Status(404);
  return {200, "application/octet-stream", std::string(Bytes(*bytes))};
}

void SolveService::SolverLoop() {
  for (;;) {
    std::shared_ptr<Request> request;
    int image = 0;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      // The wait ended with the queue not empty and the lock has been held since, so Pop has a job
      // to give.
      const QueuedJob job = *queue_.Pop();
      const auto found = requests_.find(job.requestId);
      if (found == requests_.end()) continue;
      request = found->second;
      image = job.image;
      request->state = State::kSolving;
      // busy_ counts images being solved, for QueueStatus. It goes down again only after the
      // result has been published.
      ++busy_;
    }
    // From here on the lock is released, since a solve can take up to the time limit, or longer
    // with a second run.
    const SolveJob job = ImageJob(*request, image);
    const auto started = std::chrono::steady_clock::now();
    const SolveOutcome outcome = RunSolveFieldLeanFirst(settings_.solver, job, stop_);
    if (stop_) return;  // the request stays unfinished on disk and is taken up at the next start
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, " (%.2f s)", took.count());
    Log(request->id + (request->batch() ? " " + ImageFolderName(image) : std::string()) + ": " +
        (outcome.solved ? "solved" : outcome.note) + seconds);
    if (request->batch()) {
      FinishBatchImage(*request, image, outcome);
    } else {
      FinishSingle(*request, job, outcome);
    }
    std::lock_guard lock(mutex_);
    --busy_;
  }
}

// The image's folder and list, its size from the list, the request's hints.
SolveJob SolveService::ImageJob(const Request& request, int image) const {
  SolveJob job;
  const fs::path listFolder =
      request.batch() ? request.folder / ImageFolderName(image) : request.folder;
  // A single request is solved in a subfolder "solve", apart from its list and results; a batch
  // image is solved in its own folder, next to its list.
  job.folder = request.batch() ? listFolder : request.folder / "solve";
  job.xyList = listFolder / "xy.fits";
  job.sky = request.description.sky;
  job.scale = request.description.scale;
  // Lean runs are for hinted batch images: both the position and the scale must be known.
  job.lean = request.batch() && job.sky && job.scale;
  std::string why;
  const auto bytes = ReadWholeFile(job.xyList.string(), kMaxXyUploadBytes);
  if (const auto list = bytes ? ParseXyList(*bytes, why) : std::nullopt) {
    job.imageWidth = list->imageWidth;
    job.imageHeight = list->imageHeight;
  }
  return job;
}

void SolveService::FinishSingle(Request& request, const SolveJob& job,
                                const SolveOutcome& outcome) {
  bool published = true;
  if (outcome.solved) {
    const auto marker = ReadWholeFile((job.folder / "my3.solved").string(), kFitsBlockSize);
    // The chain stops at the first file that cannot be written, and the request then counts as
    // unsolved.
    published = Publish(request, "my3.wcs", outcome.wcsHeader) &&
                Publish(request, "my3.wcs_idx", outcome.indexName + "\n") &&
                Publish(request, "my3.solved", marker ? Bytes(*marker) : std::string_view("1"));
  }
  const bool solved = outcome.solved && published;
  // The client reads the first line; the second says why, for its log.
  const std::string reason = outcome.solved ? "the solution could not be stored" : outcome.reason;
  // Written after the solution files, because a client that sees done.txt goes on to fetch them.
  Publish(request, "done.txt", solved ? "solved\n" : "NoSolution\n" + reason + "\n");
  std::lock_guard lock(mutex_);
  request.solved = solved;
  request.state = State::kDone;
}

// The image's outcome goes to its folder first, so the combined solution and a restarted
// service find it there; then the status record that counts it.
void SolveService::FinishBatchImage(Request& request, int image, const SolveOutcome& outcome) {
  const fs::path folder = request.folder / ImageFolderName(image);
  // A header that could not be stored counts as no solution, since PublishCombined reads the
  // headers back from these files.
  const bool solved = outcome.solved && WriteFileAtomic((folder / kImageSolutionFile).string(),
                                                        Bytes(outcome.wcsHeader));
  WriteFileAtomic((folder / kImageOutcomeFile).string(),
                  Bytes(std::string_view(solved ? "solved\n" : "NoSolution\n")));
  int finished = 0;
  int solvedImages = 0;
  {
    std::lock_guard lock(mutex_);
    // Several solvers can finish images of one batch at the same moment. Counting under the lock
    // gives each its own number, and thus its own record name.
    finished = ++request.finished;
    solvedImages = request.solvedImages += solved ? 1 : 0;
  }
  const int total = request.description.images;
  // Only one thread sees the full count, and by then every image's outcome is on disk, because it
  // is written before the image is counted.
  if (finished == total) PublishCombined(request);
  PublishBatchRecord(request, finished, solvedImages);
  if (finished < total) return;
  Log(request.id + ": batch solved " + std::to_string(solvedImages) + "/" + std::to_string(total));
  std::lock_guard lock(mutex_);
  // Set after the last record is published, so the state does not say done while the client still
  // lacks a file.
  request.state = State::kDone;
}

void SolveService::PublishBatchRecord(const Request& request, int finished, int solved) {
  ByteWriter record;
  for (const std::int32_t field :
       {kBatchVersion, request.description.images, finished, solved, kBatchRecordEnd}) {
    record.Int32(field);
  }
  // The record's number is one less than the count in it: with 2 images finished the name is
  // batch_done_file_001.
  Publish(request, BatchRecordName(finished - 1), Bytes(record.bytes()));
}

// Count, largest size, then index, size and header of each solved image; published before
// the last status record.
void SolveService::PublishCombined(const Request& request) {
  // The solutions are gathered in a buffer of their own, because their number and largest size
  // precede them in the file and are known only after the loop.
  ByteWriter solutions;
  int solved = 0;
  std::size_t maxSize = 0;
  for (int k = 0; k < request.description.images; ++k) {
    const fs::path folder = request.folder / ImageFolderName(k);
    const auto header = ReadWholeFile((folder / kImageSolutionFile).string(), kMaxResultBytes);
    // An image without a solution has no header file; it is left out, and the index stored with
    // the others shows which one is missing.
    if (!header || header->empty()) continue;
    ++solved;
    solutions.Int32(k);
    solutions.Int32(static_cast<std::int32_t>(header->size()));
    solutions.Bytes(*header);
    maxSize = std::max(maxSize, header->size());
  }
  if (solved > 0) {
    ByteWriter combined;
    combined.Int32(solved);
    combined.Int32(static_cast<std::int32_t>(maxSize));
    combined.Bytes(solutions.bytes());
    Publish(request, "combined_solutions.gz", Bytes(GzipCompress(combined.bytes())));
  }
  // The marker follows the packed file, so the file is there once the marker says "solved".
  Publish(request, "done_combined_solution.txt", solved > 0 ? "solved\n" : "NoSolution\n");
}

bool SolveService::Publish(const Request& request, std::string_view name, std::string_view bytes) {
  return WriteFileAtomic((request.folder / "results" / name).string(), Bytes(bytes));
}

void SolveService::Log(const std::string& text) {
  // Solver threads call this without holding the mutex, so a sink given in the settings must cope
  // with calls from several threads at once. Without one, lines go to stderr with a UTC time.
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
