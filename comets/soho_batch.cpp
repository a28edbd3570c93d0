/*
 * Runs one child process per dataset folder through a small pool of threads, then words the
 * outcome for the user. ListSohoBatch produces the items, RunSohoBatch hands them out through a
 * shared index and counts time-outs and failures, and SohoBatchCompletionText turns those counts
 * into a message. JoinSohoVerdicts stands apart and works on text alone, matching solution lines
 * to scorer lines by name.
 */
#include "comets/soho_batch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <thread>

#include "foundation/printf_text.h"
#include "platform/process.h"

namespace fs = std::filesystem;

std::optional<std::vector<SohoBatchItem>> ListSohoBatch(std::string_view directory) {
  std::error_code error;
  fs::directory_iterator it(fs::path(directory), error);
  if (error) return std::nullopt;
  std::vector<std::string> names;
  // The error_code form does not throw; a failure while advancing ends the listing with the names
  // found so far.
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    std::error_code kind;
    if (it->is_directory(kind)) names.push_back(it->path().filename().string());
  }
  // Directory order is unspecified, so sorting makes the batch order repeatable. It compares text:
  // "set10" comes before "set2".
  std::sort(names.begin(), names.end());
  std::vector<SohoBatchItem> items;
  const std::string output = (fs::path(directory) / "solution.csv").string();
  for (const std::string& name : names)
    items.push_back({(fs::path(directory) / name).string(), output});
  return items;
}

std::vector<std::string> SohoChildArguments(const SohoSettings& s, const SohoBatchItem& item) {
  return {"13",
          PrintfText("%f", s.minSpeed),
          PrintfText("%f", s.maxSpeed),
          PrintfText("%i", s.maxTracks),
          item.folder,
          item.output};
}

SohoBatchResult RunSohoBatch(const std::vector<SohoBatchItem>& items, const SohoSettings& settings,
                             const fs::path& program) {
  const auto start = std::chrono::steady_clock::now();
  std::mutex mutex;
  std::size_t next = 0;
  std::atomic<int> timedOut = 0, failed = 0;
  const auto worker = [&] {
    for (;;) {
      std::size_t index = 0;
      {
        // The lock covers only the taking of an index. Holding it while the child runs would let
        // one child run at a time.
        std::lock_guard lock(mutex);
        if (next >= items.size()) return;
        index = next++;
      }
      platform::ProcessOptions options;
      options.endWithParent = true;
      platform::Process child =
          platform::Process::Start(program, SohoChildArguments(settings, items[index]), options);
      if (!child.started()) {
        ++failed;
      } else if (!child.Wait(settings.timeoutSeconds * 1000)) {
        child.Kill();
        // Waits again so that the killed child has ended before this worker starts another.
        child.Wait();
        ++timedOut;
      } else if (child.exitCode() != 0) {
        ++failed;
      }
    }
  };
  std::vector<std::thread> workers;
  for (int i = 0; i < std::max(settings.instances, 1); ++i) workers.emplace_back(worker);
  // The workers use this function's locals by reference, so all must be joined before the counters
  // are read and the function returns.
  for (std::thread& t : workers) t.join();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return {static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()),
          timedOut.load(), failed.load()};
}

std::string SohoBatchCompletionText(const SohoBatchResult& r) {
  std::string text = PrintfText("Processing complete.\r\nTime elapsed=[%i] seconds.", r.seconds);
  if (r.timedOut > 0) text += PrintfText("\r\n[%i] datasets timed out.", r.timedOut);
  if (r.failed > 0) text += PrintfText("\r\n[%i] datasets failed.", r.failed);
  return text;
}

namespace {

struct Verdict {
  std::string name;
  double value = 0.0;
  int flag = 0;
};

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line.substr(0, 4095));
  }
  return lines;
}

}  // namespace

std::string JoinSohoVerdicts(std::string_view solution, std::string_view verdicts) {
  std::vector<Verdict> records;
  for (const std::string& line : Lines(solution)) {
    const std::size_t first = line.find(',');
    if (first == std::string::npos) continue;
    const std::size_t last = line.rfind(',');
    // The name ends at the first comma and the value starts after the last: "cmt1,Kreutz,0.5,0.91"
    // gives cmt1 and 0.91. Text that is no number gives 0.
    records.push_back({line.substr(0, std::min<std::size_t>(first, 103)),
                       std::atof(line.substr(last + 1).c_str()), 0});
  }
  // Holds the name from a "cmt" line until the next line, which is taken as its verdict whatever
  // it contains.
  std::optional<std::string> pending;
  for (const std::string& line : Lines(verdicts)) {
    if (pending) {
      const auto it = std::find_if(records.begin(), records.end(),
                                   [&](const Verdict& v) { return v.name == *pending; });
      // Columns 3 and 4 decide: "  TP here" sets 1, "  FP" sets 0. Only the first record of that
      // name is changed.
      if (it != records.end()) it->flag = line.size() >= 4 && line.compare(2, 2, "TP") == 0;
      pending.reset();
    } else if (line.rfind("cmt", 0) == 0) {
      pending = line.substr(0, std::min<std::size_t>(line.find(' '), 99));
    }
  }
  std::string out;
  for (const Verdict& v : records)
    out += PrintfText("%s,%f,%i\r\n", v.name.c_str(), v.value, v.flag);
  return out;
}
