#pragma once
// How batch mode and the monitor queue start the program on one dataset: an argument vector,
// never a script. Tests put a stand-in in place of the program or of the launcher.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/process.h"

namespace review {

// One started run. Dropping it ends the run (its process group) when it still runs.
class LaunchedRun {
 public:
  virtual ~LaunchedRun() = default;
  // True once the process has ended; never waits.
  virtual bool Ended() = 0;
  // The exit code once ended; -1 when a signal ended it.
  virtual int ExitCode() const = 0;
  // The signal that ended it, or 0.
  virtual int Signal() const = 0;
  // The last line the run wrote to its standard error, which says why it failed; may be empty.
  virtual std::string Reason() const = 0;
  // Ends the run now (its process group) and waits for its end.
  virtual void Stop() = 0;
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

// What a run gets besides its arguments, asked for at each start: environment entries and a
// text on its standard input (how a secret reaches it).
struct RunInput {
  std::vector<std::string> environment;
  std::optional<std::string> standardInput;
};
using RunInputSource = std::function<RunInput()>;

// Starts program hidden in its own process group, its output discarded but the end of its
// standard error kept; the run ends when this program ends, however it ends.
class ProgramLauncher : public DatasetLauncher {
 public:
  explicit ProgramLauncher(std::filesystem::path program = ThisProgram(),
                           RunInputSource input = nullptr);
  std::unique_ptr<LaunchedRun> Launch(std::span<const std::string> args,
                                      std::string& error) override;
  const std::filesystem::path& Program() const { return program_; }

 private:
  std::filesystem::path program_;
  RunInputSource input_;
};

// "Failed (exit code 2)", "Failed (signal 9)", followed by ": reason" when there is one;
// empty for a run that ended with 0.
std::string RunFailureText(int exitCode, int signal, const std::string& reason = {});

// The last message in text, whole: its lines (joined by "\r\n") on one line, separated by
// spaces. Lines that end in a bare "\n" belong to earlier messages.
std::string LastMessage(const std::string& text);

}  // namespace review
