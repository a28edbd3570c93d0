#pragma once
// For the tests that run the automatic run as a process: the program, its start over a night
// folder with a data folder of its own, and the files it leaves.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "orbits/known_object_settings.h"
#include "platform/process.h"
#include "reports/obs_record.h"
#include "shell/fast_night_test_set.h"
#include "tests/loopback_server.h"
#include "tests/test_paths.h"
#include "tests/test_support.h"
#include "tools/sample_night/index_star_field.h"

namespace auto_run_process {

constexpr const char* kCompleted = "HandleAutoRunFinished: Auto Run completed.";

inline std::filesystem::path Program() {
  return std::filesystem::path(varnu::test::BinDir()) / "bin/varnu";
}

// The file's bytes; empty when there is no file.
inline std::string Text(const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) return "";
  const std::vector<unsigned char> bytes = varnu::test::ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// `varnu 1 <obsFolder>` with data as its data folder, its output in dir's stdout.txt and
// stderr.txt.
inline platform::Process StartAutoRun(const std::filesystem::path& data,
                                      const std::filesystem::path& dir,
                                      const std::filesystem::path& obsFolder) {
  varnu::test::ScopedEnv env("VARNU_DATA_DIR", data.c_str());
  varnu::test::ScopedEnv qt("QT_QPA_PLATFORM", "offscreen");
  platform::ProcessOptions options;
  options.stdoutTarget = {platform::OutputKind::kFile, dir / "stdout.txt"};
  options.stderrTarget = {platform::OutputKind::kFile, dir / "stderr.txt"};
  const std::string args[] = {"1", obsFolder.string()};
  return platform::Process::Start(Program(), args, options);
}

// A loopback Minor Planet Center that answers every request with 503, counting them.
class FailingMpc {
 public:
  FailingMpc() {
    const auto fail = [this](const httplib::Request&, httplib::Response& response) {
      ++asked;
      response.status = 503;
    };
    server_.server().Get(".*", fail);
    server_.server().Post(".*", fail);
    server_.Start();
  }
  // The lines of service_hosts.txt that send the element downloads to it.
  std::string HostLines() const {
    return "minor_planet_center=" + server_.Url("") +
           "\nminor_planet_center_comets=" + server_.Url("") + "\n";
  }
  std::atomic<int> asked = 0;

 private:
  varnu::test::Loopback<> server_;
};

// Removes MPCORB.DAT from the data folder and lets the run's known-object stage download it
// again (it never was); the custom element file, when given, is named in the settings.
inline void RemoveMpcorb(const std::filesystem::path& data,
                         const std::optional<std::string>& customElementFile = std::nullopt) {
  varnu::test::ScopedEnv env("VARNU_DATA_DIR", data.c_str());
  ASSERT_TRUE(std::filesystem::remove(data / "MPCORB.DAT"));
  KnownObjectSettings known;
  ASSERT_TRUE(LoadKnownObjectSettings(known));
  if (customElementFile) SetFieldText(known.customElementFile, *customElementFile);
  known.updateSchedule = 1;  // every 4 hours: never downloaded, so the load starts one
  ASSERT_TRUE(SaveKnownObjectSettings(known));
}

// Centres layout's camera a little east of the object's middle place on the night; the
// object's path through the frames, none when its elements place it nowhere.
inline std::optional<fast_night::Mover> CentreOnOrbit(fast_night::Layout& layout,
                                                      const std::string& mpcorbLine,
                                                      const GeodeticSite& site) {
  const std::optional<Sky> middle =
      fast_night::OrbitPlace(mpcorbLine, site, layout.Time(layout.frames / 2));
  if (!middle) return std::nullopt;
  layout.camera.centre = {middle->ra + 80 * layout.camera.Pixel() / std::cos(middle->dec),
                          middle->dec};
  return fast_night::OrbitMover(layout, mpcorbLine, site);
}

// Skips without the program or the star index its nights are drawn from.
class AutoRunProcessFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(Program())) GTEST_SKIP() << "needs the varnu program built";
    if (!std::filesystem::exists(kTycho2IndexFile))
      GTEST_SKIP() << "needs the Tycho-2 index files (astrometry-data-tycho2-10-19-littleendian)";
  }
};

}  // namespace auto_run_process
