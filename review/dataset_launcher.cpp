#include "review/dataset_launcher.h"

#include <system_error>

#include "foundation/printf_text.h"

namespace review {

namespace {

class ProcessRun : public LaunchedRun {
 public:
  explicit ProcessRun(platform::Process process) : process_(std::move(process)) {}
  ~ProcessRun() override {
    if (!process_.exited()) process_.Detach();
  }
  bool Ended() override { return process_.exited() || process_.Wait(0); }
  int ExitCode() const override { return process_.exitCode(); }
  int Signal() const override { return process_.termSignal(); }

 private:
  platform::Process process_;
};

}  // namespace

std::filesystem::path ThisProgram() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

ProgramLauncher::ProgramLauncher(std::filesystem::path program) : program_(std::move(program)) {}

std::unique_ptr<LaunchedRun> ProgramLauncher::Launch(std::span<const std::string> args,
                                                     std::string& error) {
  if (program_.empty()) {
    error = "the program's own path is unknown";
    return nullptr;
  }
  platform::Process process = platform::Process::Start(program_, args);
  if (!process.started()) {
    error = process.error();
    return nullptr;
  }
  return std::make_unique<ProcessRun>(std::move(process));
}

std::string RunFailureText(int exitCode, int signal) {
  if (exitCode == 0) return {};
  if (exitCode < 0) return PrintfText("Failed (signal %i)", signal);
  return PrintfText("Failed (exit code %i)", exitCode);
}

}  // namespace review
