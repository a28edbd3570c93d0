#pragma once
// AviWriter: 32-bit frames written as the uncompressed video stream of a RIFF AVI 1.0 file.
// The first frame fixes the frame size and creates the file; Release writes the index and the
// final sizes and closes it. A writer that never got a frame leaves no file. Files stay below
// the 4 GB of 32-bit RIFF sizes; a frame that would pass it fails.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

// One frame: rows top-down, width x 4 bytes each, bytes B, G, R, X.
struct BgraFrame {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::span<const std::uint8_t> rows;
};

// Result codes: 0 succeeded, negative failed.
constexpr std::int32_t kAviOk = 0;
constexpr std::int32_t kAviFailed = -1;
constexpr std::int32_t kAviErrorNoCompressor = static_cast<std::int32_t>(0x80044071u);

class AviWriter {
 public:
  enum State { kReleased = 0, kNotInitialised = 1, kAppending = 2 };

  // compressor: a four-character code; 0 stores frames uncompressed (the only form written).
  AviWriter(std::string path, std::int32_t frameRate, std::uint32_t compressor = 0);
  ~AviWriter();
  AviWriter(const AviWriter&) = delete;
  AviWriter& operator=(const AviWriter&) = delete;

  // Released: fails at once. Not initialised: the frame sets up the movie first; a failure
  // there releases the writer.
  std::int32_t AppendBitmap(const BgraFrame& frame);
  std::int32_t InitMovie(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel);
  // Safe to call more than once. False when the closing writes failed (the error text says so).
  bool Release();

  State state() const { return state_; }
  const std::string& GetLastErrorText() const { return lastError_; }
  std::int32_t framesWritten() const { return nextFrame_; }

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  struct IndexEntry {
    std::uint32_t offset, size;
  };

  std::int32_t Fail(const char* text);
  std::int32_t WriteFrame(const BgraFrame& frame);
  bool WriteHeaders();
  bool Finish();

  State state_ = kNotInitialised;
  std::string path_;
  std::int32_t frameRate_;
  std::uint32_t compressor_;
  std::string lastError_ = "Method Succeeded";
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::int32_t width_ = 0, height_ = 0, bitsPerPixel_ = 0;
  std::uint32_t imageSize_ = 0;
  std::int32_t nextFrame_ = 0;
  std::uint64_t moviStart_ = 0;  // file offset of the 'movi' list's type code
  std::uint64_t end_ = 0;        // bytes written so far
  std::vector<IndexEntry> index_;
  std::vector<std::uint8_t> buffer_;  // one frame, rows bottom-up
};
