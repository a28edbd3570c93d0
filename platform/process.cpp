#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

std::string ErrnoText(int err) {
  return std::generic_category().message(err);
}

std::string CannotStart(const std::filesystem::path& exe, std::string_view why) {
  return "Cannot start \"" + exe.string() + "\": " + std::string(why);
}

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept {
    if (this != &o) {
      reset();
      fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

class SpawnAttr {
 public:
  SpawnAttr() { posix_spawnattr_init(&attr_); }
  ~SpawnAttr() { posix_spawnattr_destroy(&attr_); }
  SpawnAttr(const SpawnAttr&) = delete;
  SpawnAttr& operator=(const SpawnAttr&) = delete;
  posix_spawnattr_t* get() { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

// The parent's ends of the child's output: pipe read ends to keep, other fds to close after
// the spawn.
struct Redirections {
  UniqueFd stdoutRead;
  UniqueFd stderrRead;
  std::vector<UniqueFd> childEnds;
};

std::string CheckRequest(const std::filesystem::path& exe, std::span<const std::string> args,
                         const ProcessOptions& options) {
  if (exe.empty()) return "Cannot start a program: no executable given";
  for (const auto& a : args) {
    if (a.find('\0') != std::string::npos) {
      return CannotStart(exe, "an argument contains a NUL character");
    }
  }
  struct stat st {};
  if (::stat(exe.c_str(), &st) != 0) return CannotStart(exe, ErrnoText(errno));
  if (!S_ISREG(st.st_mode)) return CannotStart(exe, "not a regular file");
  if (::access(exe.c_str(), X_OK) != 0) return CannotStart(exe, ErrnoText(errno));
  if (!options.workingFolder.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options.workingFolder, ec)) {
      return CannotStart(
          exe, "working folder \"" + options.workingFolder.string() + "\" does not exist");
    }
  }
  if (options.stdoutTarget.kind == OutputKind::kToStdout) {
    return CannotStart(exe, "stdout cannot be redirected to itself");
  }
  return {};
}

// Adds the actions that give child descriptor fd its target; empty on success.
std::string Redirect(const OutputTarget& target, int fd, posix_spawn_file_actions_t* actions,
                     Redirections& r, UniqueFd& captureRead) {
  switch (target.kind) {
    case OutputKind::kInherit:
      return {};
    case OutputKind::kDiscard:
      posix_spawn_file_actions_addopen(actions, fd, "/dev/null", O_WRONLY, 0);
      return {};
    case OutputKind::kToStdout:
      posix_spawn_file_actions_adddup2(actions, STDOUT_FILENO, fd);
      return {};
    case OutputKind::kCapture: {
      int ends[2];
      if (::pipe2(ends, O_CLOEXEC) != 0) return "cannot create a pipe: " + ErrnoText(errno);
      captureRead = UniqueFd(ends[0]);
      ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
      posix_spawn_file_actions_adddup2(actions, ends[1], fd);
      r.childEnds.emplace_back(ends[1]);
      return {};
    }
    case OutputKind::kFile: {
      int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (target.append ? O_APPEND : O_TRUNC);
      int out = ::open(target.file.c_str(), flags, 0644);
      if (out < 0) {
        return "cannot open \"" + target.file.string() + "\": " + ErrnoText(errno);
      }
      posix_spawn_file_actions_adddup2(actions, out, fd);
      r.childEnds.emplace_back(out);
      return {};
    }
  }
  return "unknown output kind";
}

void SetChildSignals(posix_spawnattr_t* attr) {
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(attr, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGCHLD}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(attr, &defaults);
  posix_spawnattr_setpgroup(attr, 0);
  posix_spawnattr_setflags(attr,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

// Reads what is available; closes the descriptor at end of file.
void ReadAvailable(int& fd, std::string& text) {
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      text.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      ::close(fd);
      fd = -1;
    }
    return;
  }
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  const auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> out;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& x) {
      return nameOf(x) == nameOf(entry);
    });
    if (!replaced) out.emplace_back(entry);
  }
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

}  // namespace

Process Process::Start(const std::filesystem::path& exe, std::span<const std::string> args,
                       const ProcessOptions& options) {
  Process p;
  p.error_ = CheckRequest(exe, args, options);
  if (!p.error_.empty()) return p;

  std::error_code ec;
  std::filesystem::path program = std::filesystem::absolute(exe, ec);
  if (ec) program = exe;

  FileActions actions;
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  Redirections r;
  std::string why = Redirect(options.stdoutTarget, STDOUT_FILENO, actions.get(), r, r.stdoutRead);
  if (why.empty()) {
    why = Redirect(options.stderrTarget, STDERR_FILENO, actions.get(), r, r.stderrRead);
  }
  if (!why.empty()) {
    p.error_ = CannotStart(exe, why);
    return p;
  }
  if (!options.workingFolder.empty()) {
    posix_spawn_file_actions_addchdir_np(actions.get(), options.workingFolder.c_str());
  }
  posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);

  SpawnAttr attr;
  SetChildSignals(attr.get());

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  std::vector<std::string> environment = ChildEnvironment(options.extraEnvironment);
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_t pid = -1;
  int rc =
      ::posix_spawn(&pid, program.c_str(), actions.get(), attr.get(), argv.data(), envp.data());
  // A program written a moment ago can still be open for writing in a child another thread is
  // starting; that hold ends at the child's exec, so the start is tried again for a while.
  for (int retry = 0; rc == ETXTBSY && retry < 100; ++retry) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    rc = ::posix_spawn(&pid, program.c_str(), actions.get(), attr.get(), argv.data(), envp.data());
  }
  if (rc != 0) {
    p.error_ = CannotStart(exe, ErrnoText(rc));
    return p;
  }
  p.pid_ = pid;
  p.out_.fd = r.stdoutRead.release();
  p.err_.fd = r.stderrRead.release();
  return p;
}

Process::~Process() {
  Release();
}

Process::Process(Process&& other) noexcept {
  MoveFrom(other);
}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    Release();
    MoveFrom(other);
  }
  return *this;
}

void Process::MoveFrom(Process& other) {
  pid_ = std::exchange(other.pid_, -1);
  exited_ = std::exchange(other.exited_, false);
  exitCode_ = std::exchange(other.exitCode_, -1);
  termSignal_ = std::exchange(other.termSignal_, 0);
  error_ = std::move(other.error_);
  out_.fd = std::exchange(other.out_.fd, -1);
  err_.fd = std::exchange(other.err_.fd, -1);
  out_.text = std::move(other.out_.text);
  err_.text = std::move(other.err_.text);
}

void Process::Release() {
  if (pid_ > 0 && !exited_) {
    Kill();
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    exited_ = true;
  }
  CloseCaptures();
}

bool Process::ReapNoHang() {
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return false;
  exited_ = true;
  if (r == pid_ && WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
  if (r == pid_ && WIFSIGNALED(status)) termSignal_ = WTERMSIG(status);
  return true;
}

void Process::PumpCaptures(int timeoutMs) {
  pollfd fds[2];
  Capture* owners[2];
  nfds_t n = 0;
  for (Capture* c : {&out_, &err_}) {
    if (c->fd < 0) continue;
    fds[n] = {c->fd, POLLIN, 0};
    owners[n++] = c;
  }
  if (n == 0) {
    if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return;
  }
  if (::poll(fds, n, timeoutMs) <= 0) return;
  for (nfds_t i = 0; i < n; ++i) {
    if (fds[i].revents != 0) ReadAvailable(owners[i]->fd, owners[i]->text);
  }
}

void Process::DrainCaptures() {
  for (Capture* c : {&out_, &err_}) {
    if (c->fd >= 0) ReadAvailable(c->fd, c->text);
  }
  CloseCaptures();
}

void Process::CloseCaptures() {
  for (Capture* c : {&out_, &err_}) {
    if (c->fd >= 0) ::close(c->fd);
    c->fd = -1;
  }
}

bool Process::Wait(int timeoutMs) {
  if (pid_ <= 0) return false;
  if (exited_) return true;
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  for (;;) {
    if (ReapNoHang()) {
      DrainCaptures();
      return true;
    }
    int slice = 10;
    if (timeoutMs != kNoTimeout) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return false;
      slice = static_cast<int>(std::min<long long>(slice, left.count()));
    }
    PumpCaptures(slice);
  }
}

void Process::Kill() {
  if (pid_ > 0 && !exited_) ::kill(-pid_, SIGKILL);
}

void Process::Detach() {
  CloseCaptures();
  if (pid_ > 0 && !exited_) {
    std::thread([pid = pid_] {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  }
  pid_ = -1;
  exited_ = false;
}

ProcessResult RunProcess(const std::filesystem::path& exe, std::span<const std::string> args,
                         const ProcessOptions& options, int timeoutMs) {
  ProcessResult result;
  Process p = Process::Start(exe, args, options);
  result.started = p.started();
  result.error = p.error();
  if (!result.started) return result;
  if (!p.Wait(timeoutMs)) {
    result.timedOut = true;
    p.Kill();
    p.Wait();
  }
  result.exitCode = p.exitCode();
  result.termSignal = p.termSignal();
  result.output = p.capturedStdout();
  result.errorOutput = p.capturedStderr();
  return result;
}

}  // namespace platform
