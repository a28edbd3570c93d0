#pragma once
// How batch mode and the monitor queue start the program on one dataset: an argument vector,
// never a script. Tests put a stand-in in place of the program or of the launcher.

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/process.h"

namespace review {

// One started run. Dropping it leaves the process running on its own.
class LaunchedRun {
 public:
  virtual ~LaunchedRun() = default;
  // True once the process has ended; never waits.
  virtual bool Ended() = 0;
  // The exit code once ended; -1 when a signal ended it.
  virtual int ExitCode() const = 0;
  // The signal that ended it, or 0.
  virtual int Signal() const = 0;
};

class DatasetLauncher {
 public:
  virtual ~DatasetLauncher() = default;
  // Null, with the reason in error, when nothing started.
  virtual std::unique_ptr<LaunchedRun> Launch(std::span<const std::string> args,
                                              std::string& error) = 0;
};

// The running executable (/proc/self/exe).
std::filesystem::path ThisProgram();

// Starts program hidden, its output discarded, in its own process group.
class ProgramLauncher : public DatasetLauncher {
 public:
  explicit ProgramLauncher(std::filesystem::path program = ThisProgram());
  std::unique_ptr<LaunchedRun> Launch(std::span<const std::string> args,
                                      std::string& error) override;
  const std::filesystem::path& Program() const { return program_; }

 private:
  std::filesystem::path program_;
};

// "Failed (exit code 2)", "Failed (signal 9)"; empty for a run that ended with 0.
std::string RunFailureText(int exitCode, int signal);

}  // namespace review
