#include "viewer/viewer_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "platform/process.h"
#include "tests/movie_probe.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(ViewerRecorderTest, SizeTextsChangeUnitAtEachPowerOf1024) {
  const struct {
    double bytes;
    const char* text;
  } cases[] = {{0, "0.00 B"},
               {1023, "1023.00 B"},
               {1024, "1.00 KB"},
               {1048575, "1024.00 KB"},
               {1048576, "1.00 MB"},
               {1073741824, "1.00 GB"},
               {5.5 * 1073741824, "5.50 GB"}};
  for (const auto& c : cases) EXPECT_EQ(FormatRecordSize(c.bytes), c.text) << c.bytes;
  // 100 x 100 x 4 bytes, 24 frames a second for 2 minutes.
  const RecordSizeTexts labels = RecordSizeLabels({100, 100}, RecorderSettings{});
  EXPECT_EQ(labels.raw, "109.86 MB");
  EXPECT_EQ(labels.compressed, "1.10 MB (estimated)");
  const CaptureSize rounded = RoundUpCaptureSize({101, 100});
  EXPECT_EQ(rounded.width, 104);
  EXPECT_EQ(rounded.height, 100);
}

// A recorder over generated frames that stops itself after a number of frames.
struct Recording {
  varnu::test::ScopedDataDir data;
  varnu::test::TempDir programs;
  std::mutex mutex;
  std::vector<std::string> lines;
  int frames = 0;
  int stopAfter = 10;
  bool grabFails = false;
  std::function<void(const std::string&)> onLog;
  std::unique_ptr<ViewerRecorder> recorder;

  explicit Recording(CaptureSize source = {100, 100}) {
    RecorderHooks hooks;
    hooks.log = [this](const std::string& text) {
      {
        std::lock_guard lock(mutex);
        lines.push_back(text);
      }
      if (onLog) onLog(text);
    };
    hooks.captureSize = [source] { return source; };
    hooks.grab = [this](CaptureSize, std::vector<std::uint8_t>& pixels) {
      if (grabFails) return false;
      std::fill(pixels.begin(), pixels.end(), static_cast<std::uint8_t>(frames * 20));
      if (++frames >= stopAfter) recorder->RequestStop();
      return true;
    };
    recorder = std::make_unique<ViewerRecorder>(hooks);
  }
  void UseEncoder(const std::string& path) {
    const std::string text = "x264=" + path + "\n";
    varnu::test::WriteFileBytes(data.path() / "outside_programs.txt", {text.begin(), text.end()});
  }
  // A stand-in encoder: a shell script with body in the programs folder.
  void UseStandIn(const std::string& body) {
    const fs::path script = programs.path() / "x264";
    const std::string text = "#!/bin/sh\n" + body;
    varnu::test::WriteFileBytes(script, {text.begin(), text.end()});
    fs::permissions(script, fs::perms::owner_all);
    UseEncoder(script.string());
  }
  void Record() {
    // A recording whose first grab fails may be over before Start returns.
    ASSERT_TRUE(recorder->Start(RecorderSettings{}));
    recorder->Wait();
    EXPECT_FALSE(recorder->IsRecording());
  }
  bool Logged(const std::string& text) {
    std::lock_guard lock(mutex);
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  std::string Log() {
    std::lock_guard lock(mutex);
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
  }
  fs::path Avi() const { return data.path() / "img_view_record.avi"; }
  fs::path Mp4() const { return data.path() / "img_view_record.mp4"; }
};

// Debian's x264 is built without MP4 output; there the encoder's own error is logged and the
// AVI stays, and the same x264 still reads that AVI into a Matroska file.
bool X264WritesMp4() {
  platform::ProcessOptions capture;
  capture.stdoutTarget.kind = platform::OutputKind::kCapture;
  const std::string args[] = {"--fullhelp"};
  const auto help = platform::RunProcess("/usr/bin/x264", args, capture, 30000);
  const std::size_t muxers = help.output.find("- auto, raw");
  return muxers != std::string::npos &&
         help.output.substr(muxers, help.output.find('\n', muxers) - muxers).find("mp4") !=
             std::string::npos;
}

TEST(ViewerRecorderTest, X264EncodesTenFramesAtTheirRate) {
  if (!fs::exists("/usr/bin/x264")) GTEST_SKIP() << "x264 is missing";
  Recording r;
  r.Record();
  EXPECT_EQ(r.frames, 10);
  for (const char* line : {"Beginning capture...", "Stopping capture...", "Encoding to x264...",
                           "x264 [", "Recording finished."})
    EXPECT_TRUE(r.Logged(line)) << line << "\n" << r.Log();
  fs::path movie = r.Mp4();
  if (X264WritesMp4()) {
    EXPECT_TRUE(r.Logged("Encoding OK")) << r.Log();
    EXPECT_FALSE(fs::exists(r.Avi()));
  } else {
    EXPECT_TRUE(r.Logged("not compiled with MP4 output support")) << r.Log();
    EXPECT_TRUE(r.Logged("Encoding failed.")) << r.Log();
    ASSERT_TRUE(fs::exists(r.Avi()));
    movie = r.data.path() / "check.mkv";
    const std::string args[] = {"--profile", "main", "-o", movie.string(), r.Avi().string()};
    EXPECT_EQ(platform::RunProcess("/usr/bin/x264", args, {}, 60000).exitCode, 0);
  }
  const std::optional<std::string> probe = varnu::test::ProbeMovie(movie);
  if (!probe) GTEST_SKIP() << "ffprobe is missing";
  EXPECT_EQ(varnu::test::ProbeValue(*probe, "codec_name"), "h264") << *probe;
  EXPECT_EQ(varnu::test::ProbeValue(*probe, "nb_read_frames"), "10") << *probe;
  EXPECT_NEAR(std::stod("0" + varnu::test::ProbeValue(*probe, "duration")), 10.0 / 24, 0.05)
      << *probe;
}

// Each failing encoder keeps the AVI, which holds the frames at the rounded capture size, and
// leaves no earlier video to be taken for this one.
TEST(ViewerRecorderTest, AFailingMissingOrHangingEncoderKeepsTheAvi) {
  const struct {
    const char* name;
    const char* script;  // empty: no program at the path
    std::vector<std::string> logged;
  } cases[] = {
      {"exit 3",
       "echo \"$PWD $*\" >&2\nexit 3\n",
       {"--profile main -o ", "/img_view_record.mp4 ", "/img_view_record.avi",
        "Encoding failed (code=3)", "Encoding failed."}},
      {"hangs",
       "echo started >&2\nexec sleep 60\n",
       {"started", "Encoder timeout exceeded", "Encoding failed (code=1)", "Encoding failed."}},
      {"missing", "", {"x264 not found: /nonexistent/x264", "Encoding failed."}},
  };
  for (const auto& c : cases) {
    Recording r({101, 99});
    r.stopAfter = 2;
    r.recorder->encoderTimeoutSeconds = 1;
    if (*c.script) {
      r.UseStandIn(c.script);
    } else {
      r.UseEncoder("/nonexistent/x264");
    }
    // A stop asked for during the encoding does not cut it short.
    r.onLog = [&r](const std::string& text) {
      if (text == "Encoding to x264...") r.recorder->RequestStop();
    };
    varnu::test::WriteFileBytes(r.Mp4(), {'o', 'l', 'd'});
    r.Record();
    EXPECT_FALSE(fs::exists(r.Mp4())) << c.name;
    for (const std::string& line : c.logged)
      EXPECT_TRUE(r.Logged(line)) << c.name << ": " << line << "\n" << r.Log();
    if (std::string(c.name) == "exit 3")
      EXPECT_TRUE(r.Logged(r.programs.str() + " --profile")) << r.Log();
    EXPECT_FALSE(r.Logged("Encoding OK")) << c.name;
    EXPECT_TRUE(r.Logged("Recording finished.")) << c.name;
    ASSERT_TRUE(fs::exists(r.Avi())) << c.name;
    if (const auto probe = varnu::test::ProbeMovie(r.Avi())) {
      EXPECT_EQ(varnu::test::ProbeValue(*probe, "width"), "104") << *probe;
      EXPECT_EQ(varnu::test::ProbeValue(*probe, "height"), "100") << *probe;
      EXPECT_EQ(varnu::test::ProbeValue(*probe, "nb_read_frames"), "2") << *probe;
    }
  }
}

TEST(ViewerRecorderTest, AFirstFrameThatCannotBeCapturedSkipsTheEncoder) {
  Recording r;
  r.grabFails = true;
  r.Record();
  for (const char* line :
       {"Unable to initialize device context", "Failed to capture frame.", "Recording finished."})
    EXPECT_TRUE(r.Logged(line)) << line << "\n" << r.Log();
  EXPECT_FALSE(r.Logged("Encoding to x264...")) << r.Log();
  EXPECT_FALSE(fs::exists(r.Avi()));
  // The next recording starts afresh.
  r.grabFails = false;
  r.stopAfter = 1;
  r.UseEncoder("/nonexistent/x264");
  r.Record();
  EXPECT_TRUE(fs::exists(r.Avi())) << r.Log();
}

}  // namespace
