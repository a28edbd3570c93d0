#include "review/dataset_launcher.h"

#include <string_view>
#include <system_error>

#include "foundation/printf_text.h"

namespace review {

namespace {

// Enough for the reason of a failed run; the rest of its standard error is dropped.
constexpr std::size_t kKeptErrorBytes = 4096;

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

class ProcessRun : public LaunchedRun {
 public:
  explicit ProcessRun(platform::Process process) : process_(std::move(process)) {}
  bool Ended() override { return process_.exited() || process_.Wait(0); }
  int ExitCode() const override { return process_.exitCode(); }
  int Signal() const override { return process_.termSignal(); }
  std::string Reason() const override { return LastMessage(process_.capturedStderr()); }
  void Stop() override {
    process_.Kill();
    process_.Wait();
  }

 private:
  platform::Process process_;
};

// A message's own line breaks are "\r\n"; a bare "\n" ends the message before it.
std::size_t MessageStart(std::string_view text, std::size_t end) {
  for (std::size_t at = text.rfind('\n', end); at != std::string_view::npos;
       at = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1))
    if (at == 0 || text[at - 1] != '\r') return at + 1;
  return 0;
}

}  // namespace

std::filesystem::path ThisProgram() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

ProgramLauncher::ProgramLauncher(std::filesystem::path program, RunInputSource input)
    : program_(std::move(program)), input_(std::move(input)) {}

std::unique_ptr<LaunchedRun> ProgramLauncher::Launch(std::span<const std::string> args,
                                                     std::string& error) {
  if (program_.empty()) {
    error = "the program's own path is unknown";
    return nullptr;
  }
  platform::ProcessOptions options;
  options.stderrTarget.kind = platform::OutputKind::kCapture;
  options.stderrTarget.keepLastBytes = kKeptErrorBytes;
  options.endWithParent = true;
  if (input_) {
    RunInput input = input_();
    options.extraEnvironment = std::move(input.environment);
    options.standardInput = std::move(input.standardInput);
  }
  platform::Process process = platform::Process::Start(program_, args, options);
  if (!process.started()) {
    error = process.error();
    return nullptr;
  }
  return std::make_unique<ProcessRun>(std::move(process));
}

std::string RunFailureText(int exitCode, int signal, const std::string& reason) {
  if (exitCode == 0) return {};
  std::string text = exitCode < 0 ? PrintfText("Failed (signal %i)", signal)
                                  : PrintfText("Failed (exit code %i)", exitCode);
  if (!reason.empty()) text += ": " + reason;
  return text;
}

std::string LastMessage(const std::string& text) {
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  if (end == std::string::npos) return {};
  std::string message;
  for (std::size_t at = MessageStart(text, end); at <= end;) {
    std::size_t next = text.find("\r\n", at);
    if (next == std::string::npos || next > end) next = end + 1;
    const std::string_view line = Trimmed(std::string_view(text).substr(at, next - at));
    if (!line.empty()) message += (message.empty() ? "" : " ") + std::string(line);
    at = next + 2;
  }
  return message;
}

}  // namespace review
