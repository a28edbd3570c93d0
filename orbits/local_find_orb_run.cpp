#include "orbits/local_find_orb_run.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/key_value_settings.h"
#include "foundation/ops_path.h"
#include "foundation/regular_file.h"
#include "orbits/find_orb_config.h"
#include "orbits/find_orb_run.h"
#include "orbits/orbit_result_file.h"
#include "orbits/result_file_reader.h"
#include "platform/atomic_file_writer.h"
#include "platform/cpu_count.h"
#include "platform/message_box.h"
#include "platform/process.h"

namespace {

constexpr int kLogLevel = 32;
constexpr std::string_view kMpcFormatName = "mpc_fmt.txt";
constexpr std::string_view kElementsName = "elements.txt";
constexpr std::uint64_t kCopyChunkBytes = 1 << 20;
constexpr long long kPollMs = 100;

using Clock = std::chrono::steady_clock;

void Log(const LocalRunLog& log, std::string text) {
  if (log) log(std::move(text), kLogLevel);
}

std::string InFolder(std::string_view folder, std::string_view name) {
  return std::string(folder) + "/" + std::string(name);
}

std::string InstanceOutputName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "output_%04i.dat", index);
  return name;
}

bool WriteInt32(AtomicFileWriter& out, std::int32_t value) {
  ByteWriter w;
  w.Int32(value);
  return out.Write(w.bytes());
}

bool CopyBytes(AtomicFileWriter& out, const RegularFile& file) {
  std::vector<unsigned char> buffer(std::min(file.size, kCopyChunkBytes));
  for (std::uint64_t at = 0; at < file.size;) {
    const std::span<unsigned char> chunk(buffer.data(), std::min(kCopyChunkBytes, file.size - at));
    if (!ReadFullyAt(file.fd.get(), at, chunk) || !out.Write(chunk)) return false;
    at += chunk.size();
  }
  return true;
}

struct OutputCensus {
  int existing = 0;
  std::uint64_t largest = 0;
};

OutputCensus CountOutputs(std::string_view folder, int count) {
  OutputCensus census;
  for (int i = 0; i < count; ++i) {
    std::error_code ec;
    const std::filesystem::path path = InFolder(folder, InstanceOutputName(i));
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) continue;
    ++census.existing;
    if (std::filesystem::is_regular_file(status))
      census.largest =
          std::max<std::uint64_t>(census.largest, std::filesystem::file_size(path, ec));
  }
  return census;
}

bool AppendOutputBlock(AtomicFileWriter& out, std::string_view folder, int index,
                       std::uint64_t largest) {
  const std::optional<RegularFile> file =
      OpenRegularFile(InFolder(folder, InstanceOutputName(index)));
  if (!file || file->size > largest) return false;
  return WriteInt32(out, static_cast<std::int32_t>(file->size)) && CopyBytes(out, *file);
}

bool WriteCombinedFile(AtomicFileWriter& out, std::string_view folder, std::int32_t kind,
                       const OutputCensus& census) {
  if (!WriteInt32(out, kResultMagic) || !WriteInt32(out, kind) ||
      !WriteInt32(out, census.existing) ||
      !WriteInt32(out, static_cast<std::int32_t>(census.largest)))
    return false;
  for (int i = 0; i < census.existing; ++i)
    if (!AppendOutputBlock(out, folder, i, census.largest)) return false;
  return AppendTaggedFile(out, kMpcFormatName, kMpcFormatTag, folder) &&
         AppendTaggedFile(out, kElementsName, kElementsTag, folder);
}

void RemoveEarlierOutputs(std::string_view folder, int count) {
  DiscardResultFile(InFolder(folder, kResultFileName));
  std::error_code ec;
  for (int i = 0; i < count; ++i)
    std::filesystem::remove(std::filesystem::path(InFolder(folder, InstanceOutputName(i))), ec);
  for (std::string_view name : {kMpcFormatName, kElementsName})
    std::filesystem::remove(std::filesystem::path(InFolder(folder, name)), ec);
}

struct RunningInstance {
  int index = 0;
  platform::Process process;
};

std::vector<RunningInstance> StartInstances(std::string_view executable,
                                            std::string_view workFolder, std::int32_t kind,
                                            int count) {
  std::vector<RunningInstance> running;
  std::string failure;
  for (int i = 0; i < count; ++i) {
    const FindOrbRun run = MakeComputeRequestRun(executable, kind, i, count, workFolder);
    platform::ProcessOptions options;
    options.workingFolder = run.folder;
    platform::Process process = platform::Process::Start(run.executable, run.args, options);
    if (process.started())
      running.push_back({i, std::move(process)});
    else if (failure.empty())
      failure = process.error();
  }
  if (!failure.empty())
    platform::MessageBox({},
                         "InvokeLocal: Unable to start the local Find_Orb executable \"" +
                             std::string(executable) + "\": " + failure,
                         "Error");
  return running;
}

enum class InstanceEnd { kEnded, kOverran, kCancelled };

InstanceEnd AwaitInstance(platform::Process& process, Clock::time_point deadline,
                          const std::function<bool()>& cancelled) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (process.Wait(static_cast<int>(std::clamp<long long>(left, 0, kPollMs)))) {
      return InstanceEnd::kEnded;
    }
    if (cancelled && cancelled()) return InstanceEnd::kCancelled;
    if (Clock::now() >= deadline) return InstanceEnd::kOverran;
  }
}

// Its process group is killed and its output, perhaps cut short, removed.
void StopInstance(RunningInstance& instance, std::string_view workFolder) {
  instance.process.Kill();
  instance.process.Wait();
  std::error_code ec;
  std::filesystem::remove(
      std::filesystem::path(InFolder(workFolder, InstanceOutputName(instance.index))), ec);
}

// An instance that overruns is stopped; a cancel stops every instance still running. True
// when at least one instance ended by itself and no cancel came.
bool WaitForInstances(std::vector<RunningInstance>& running, std::string_view workFolder,
                      int limitMs, const LocalRunOptions& options) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(limitMs, 0));
  bool someEnded = false;
  for (RunningInstance& instance : running) {
    const InstanceEnd end = AwaitInstance(instance.process, deadline, options.cancelled);
    if (end == InstanceEnd::kEnded) {
      someEnded = true;
      continue;
    }
    if (end == InstanceEnd::kCancelled) {
      for (RunningInstance& other : running) StopInstance(other, workFolder);
      Log(options.log, "InvokeLocal: The run was cancelled; its Find_Orb instances were stopped.");
      return false;
    }
    StopInstance(instance, workFolder);
    Log(options.log, "InvokeLocal: Find_Orb instance " + std::to_string(instance.index) +
                         " did not end within its time limit and was stopped.");
  }
  return someEnded;
}

// The whole value a number of minutes within the limits.
bool SetLimitMinutes(std::string_view key, std::string_view value, double& minutes) {
  if (key != "local_run_limit_minutes") return false;
  double read = 0.0;
  const char* end = value.data() + value.size();
  const auto [last, error] = std::from_chars(value.data(), end, read);
  if (error != std::errc() || last != end || !(read > 0.0) || read > kLocalFindOrbMostMinutes)
    return false;
  minutes = read;
  return true;
}

}  // namespace

int LocalFindOrbLimitMs() {
  double minutes = kDefaultLocalFindOrbLimitMinutes;
  ReadKeyValueSettings(kFindOrbSettingsFile, "minutes",
                       [&minutes](std::string_view key, std::string_view value) {
                         return SetLimitMinutes(key, value, minutes);
                       });
  return static_cast<int>(std::lround(minutes * 60'000.0));
}

int LocalInstanceCount(bool several, int processors) {
  return several ? std::clamp(processors, 1, kLocalFindOrbMaxInstances) : 1;
}

bool RunLocalFindOrb(std::int32_t kind, bool several, const LocalRunOptions& options) {
  FindOrbConfig config;
  LoadFindOrbConfig(config, nullptr, false);
  const std::string workFolder = OpsFolder();
  if (workFolder.empty()) return false;
  return RunLocalFindOrbIn(config.localPath, workFolder, kind, several, options);
}

bool RunLocalFindOrbIn(std::string_view executable, std::string_view workFolder, std::int32_t kind,
                       bool several, const LocalRunOptions& options) {
  const int processors = options.processors > 0 ? options.processors : platform::UsableCpuCount();
  const int count = LocalInstanceCount(several, processors);
  RemoveEarlierOutputs(workFolder, count);
  std::vector<RunningInstance> running = StartInstances(executable, workFolder, kind, count);
  if (running.empty()) return false;
  const int limitMs = options.limitMs < 0 ? LocalFindOrbLimitMs() : options.limitMs;
  if (!WaitForInstances(running, workFolder, limitMs, options)) return false;
  return CreateCombinedOutputFile(workFolder, kind, count, options.log);
}

bool CreateCombinedOutputFile(std::string_view workFolder, std::int32_t kind, int count,
                              const LocalRunLog& log) {
  if (count <= 0) return false;
  const OutputCensus census = CountOutputs(workFolder, count);
  if (census.largest > kMaxInstanceOutputBytes) return false;
  const std::string path = InFolder(workFolder, kResultFileName);
  AtomicFileWriter out;
  if (!out.Open(path, std::nullopt, AtomicFileWriter::Flush::kWhenReplacing)) {
    Log(log, "CreateCombinedOutputFile: Unable to open combined output file for writing.");
    return false;
  }
  if (!WriteCombinedFile(out, workFolder, kind, census)) {
    out.Discard();
    return false;
  }
  if (out.Commit()) return true;
  Log(log, CouldNotWriteText(path));
  return false;
}

bool AppendTaggedFile(AtomicFileWriter& out, std::string_view name, std::int32_t tag,
                      std::string_view workFolder) {
  const std::optional<RegularFile> file = OpenRegularFile(InFolder(workFolder, name));
  if (!file || file->size > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    return WriteInt32(out, 0);
  return WriteInt32(out, tag) && WriteInt32(out, static_cast<std::int32_t>(file->size)) &&
         CopyBytes(out, *file);
}
