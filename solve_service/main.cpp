// varnu_solve_service: the plate-solve service on this machine, solving with solve-field.

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/tool_command_line.h"
#include "platform/local_folders.h"
#include "solve_service/credentials.h"
#include "solve_service/service_options.h"
#include "solve_service/solve_service.h"

namespace {

// Blocks SIGINT and SIGTERM in every thread and waits for one of them.
void WaitForStopSignal(const sigset_t& signals) {
  int received = 0;
  sigwait(&signals, &received);
}

}  // namespace

// Ends with 2 when the password digest, the solver program or the data folder is missing, with 1
// when the service does not start or the port file cannot be written, and with 0 after a stop
// signal.
int main(int argc, char** argv) {
  using namespace solve_service;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (AsksForUsage(args)) return PrintUsage(ServiceUsage());
  std::string error;
  const auto options = ParseServiceOptions(args, error);
  if (!options) return RefuseCommandLine("varnu_solve_service", error, ServiceUsage());
  ServiceSettings settings;
  settings.user = options->user;
  settings.passwordDigest = ReadPasswordFileDigest(options->passwordFile, error);
  settings.solver.program = FindProgram(options->solveField);
  settings.solver.timeLimitSeconds = options->timeLimitSeconds;
  settings.solvers = options->solvers;
  settings.limits = options->limits;
  settings.requestRetention = std::chrono::hours(24 * options->requestRetentionDays);
  // Nothing between ReadPasswordFileDigest and this check writes to error, so it still holds
  // whatever that call left in it.
  if (settings.passwordDigest.empty()) {
    std::fprintf(stderr, "varnu_solve_service: %s\n", error.c_str());
    return 2;
  }
  // FindProgram hands back a name with a slash unchecked, so this catches only a bare name that no
  // PATH folder holds.
  if (settings.solver.program.empty()) {
    std::fprintf(stderr, "varnu_solve_service: %s not found\n", options->solveField.c_str());
    return 2;
  }
  if (!options->dataFolder.empty()) {
    settings.dataFolder = options->dataFolder;
  } else if (const auto data = platform::ProgramDataFolder()) {
    settings.dataFolder = *data + "/solve_service";
  } else {
    std::fprintf(stderr, "varnu_solve_service: no data folder; give --data\n");
    return 2;
  }

  // A new thread inherits the signal mask of the thread that creates it, so the mask has to be set
  // before the service exists. Otherwise a signal could land on a thread that does not block it
  // and end the process before Stop runs.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  SolveService service(settings);
  if (const std::string failure = service.Start(options->address, options->port);
      !failure.empty()) {
    std::fprintf(stderr, "varnu_solve_service: %s\n", failure.c_str());
    return 1;
  }
  // --port accepts 0, so the number is asked of the service after Start instead of being taken
  // from the options.
  const std::string port = std::to_string(service.port()) + "\n";
  // Written only after Start has succeeded, so a program that waits for this file does not read a
  // port before then.
  if (!options->portFile.empty() &&
      !WriteFileAtomic(options->portFile,
                       {reinterpret_cast<const unsigned char*>(port.data()), port.size()})) {
    std::fprintf(stderr, "varnu_solve_service: cannot write %s\n", options->portFile.c_str());
    return 1;
  }
  std::fprintf(stderr, "varnu_solve_service: listening on http://%s:%d/ (data in %s)\n",
               options->address.c_str(), service.port(), settings.dataFolder.c_str());
  WaitForStopSignal(signals);
  service.Stop();
  return 0;
}
