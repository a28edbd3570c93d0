#pragma once
// Outside oracles for movie files: Debian's ffprobe (stream and container facts) and ffmpeg
// (a frame decoded to raw BGRA).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/process.h"

namespace varnu::test {

// ffprobe's "key=value" lines for the first video stream (codec_name, width, height,
// r_frame_rate, nb_read_frames) and the container (duration); nothing without ffprobe.
inline std::optional<std::string> ProbeMovie(const std::filesystem::path& file) {
  const std::filesystem::path tool = "/usr/bin/ffprobe";
  if (!std::filesystem::exists(tool)) return std::nullopt;
  platform::ProcessOptions capture;
  capture.stdoutTarget.kind = platform::OutputKind::kCapture;
  capture.stderrTarget.kind = platform::OutputKind::kCapture;
  const std::string args[] = {"-v",
                              "error",
                              "-count_frames",
                              "-select_streams",
                              "v:0",
                              "-show_entries",
                              "stream=codec_name,width,height,r_frame_rate,nb_read_frames:"
                              "format=duration",
                              "-of",
                              "default=noprint_wrappers=1",
                              file.string()};
  const platform::ProcessResult r = platform::RunProcess(tool, args, capture, 60000);
  if (r.exitCode != 0) return "ffprobe failed: " + r.errorOutput;
  return r.output;
}

// The value of key in ProbeMovie's lines; empty when missing.
inline std::string ProbeValue(const std::string& lines, const std::string& key) {
  const std::string prefix = key + "=";
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t end = std::min(lines.find('\n', at), lines.size());
    if (lines.compare(at, prefix.size(), prefix) == 0)
      return lines.substr(at + prefix.size(), end - at - prefix.size());
    at = end + 1;
  }
  return {};
}

// Frame index of a movie decoded by ffmpeg to top-down BGRA rows; nothing without ffmpeg.
inline std::optional<std::vector<std::uint8_t>> DecodeMovieFrame(const std::filesystem::path& file,
                                                                 int index) {
  const std::filesystem::path tool = "/usr/bin/ffmpeg";
  if (!std::filesystem::exists(tool)) return std::nullopt;
  platform::ProcessOptions capture;
  capture.stdoutTarget.kind = platform::OutputKind::kCapture;
  capture.stderrTarget.kind = platform::OutputKind::kCapture;
  const std::string args[] = {"-v",        "error",
                              "-i",        file.string(),
                              "-vf",       "select=eq(n\\," + std::to_string(index) + ")",
                              "-frames:v", "1",
                              "-f",        "rawvideo",
                              "-pix_fmt",  "bgra",
                              "-"};
  const platform::ProcessResult r = platform::RunProcess(tool, args, capture, 60000);
  if (r.exitCode != 0) return std::vector<std::uint8_t>{};
  return std::vector<std::uint8_t>(r.output.begin(), r.output.end());
}

}  // namespace varnu::test
