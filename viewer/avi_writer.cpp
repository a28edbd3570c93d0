#include "viewer/avi_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "foundation/binary_io.h"

namespace {

// Offsets of the fields the closing writes fill in.
constexpr long kRiffSizeAt = 4;
constexpr long kTotalFramesAt = 48;
constexpr long kStreamLengthAt = 140;
constexpr long kMoviSizeAt = 238;
constexpr std::uint32_t kHasIndex = 0x10;
constexpr std::uint64_t kLargestRiff = std::numeric_limits<std::uint32_t>::max();
constexpr char kStreamName[] = "Video Stream";

void FourCc(ByteWriter& w, const char* code) {
  w.Bytes({reinterpret_cast<const unsigned char*>(code), 4});
}

void Int16(ByteWriter& w, std::int32_t value) {
  w.Byte(static_cast<std::uint8_t>(value & 0xFF));
  w.Byte(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void UInt32(ByteWriter& w, std::uint32_t value) {
  w.Int32(static_cast<std::int32_t>(value));
}

bool WriteAll(std::FILE* f, std::span<const unsigned char> bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
}

bool PatchUInt32(std::FILE* f, long at, std::uint64_t value) {
  ByteWriter w;
  UInt32(w, static_cast<std::uint32_t>(value));
  return std::fseek(f, at, SEEK_SET) == 0 && WriteAll(f, w.bytes());
}

}  // namespace

AviWriter::AviWriter(std::string path, std::int32_t frameRate, std::uint32_t compressor)
    : path_(std::move(path)), frameRate_(frameRate), compressor_(compressor) {}

AviWriter::~AviWriter() {
  Release();
}

std::int32_t AviWriter::Fail(const char* text) {
  lastError_ = text;
  return kAviFailed;
}

std::int32_t AviWriter::AppendBitmap(const BgraFrame& frame) {
  if (state_ == kReleased) return kAviFailed;
  if (state_ == kNotInitialised) {
    if (InitMovie(frame.width, frame.height, 32) < 0) {
      const std::string error = lastError_;
      Release();
      lastError_ = error;
      return kAviFailed;
    }
    state_ = kAppending;
  }
  const std::int32_t result = WriteFrame(frame);
  if (result < 0) {
    const std::string error = lastError_;
    Release();
    lastError_ = error;
  }
  return result;
}

std::int32_t AviWriter::InitMovie(std::int32_t width, std::int32_t height,
                                  std::int32_t bitsPerPixel) {
  if (compressor_ != 0) {
    lastError_ = "AVIError: A suitable compressor cannot be found";
    return kAviErrorNoCompressor;
  }
  if (width <= 0 || height <= 0 || bitsPerPixel != 32 ||
      std::uint64_t(width) * std::uint64_t(height) * 4 > kLargestRiff / 2)
    return Fail("Unable to Set Video Stream Format");
  width_ = width;
  height_ = height;
  bitsPerPixel_ = bitsPerPixel;
  imageSize_ = static_cast<std::uint32_t>(std::uint64_t(width) * bitsPerPixel * height / 8);
  buffer_.assign(imageSize_, 0);
  file_.reset(std::fopen(path_.c_str(), "wb"));
  if (!file_) return Fail("Unable to Create the Movie File");
  if (!WriteHeaders()) {
    file_.reset();
    std::remove(path_.c_str());
    return Fail("Unable to Create Video Stream in the Movie File");
  }
  return kAviOk;
}

bool AviWriter::WriteHeaders() {
  const std::int32_t rate = std::max(frameRate_, 1);
  ByteWriter w;
  FourCc(w, "RIFF");
  UInt32(w, 0);
  FourCc(w, "AVI ");
  FourCc(w, "LIST");
  UInt32(w, 214);
  FourCc(w, "hdrl");
  FourCc(w, "avih");
  UInt32(w, 56);
  UInt32(w, 1000000u / static_cast<std::uint32_t>(rate));
  UInt32(w, imageSize_ * static_cast<std::uint32_t>(rate));
  UInt32(w, 0);
  UInt32(w, kHasIndex);
  UInt32(w, 0);  // total frames
  UInt32(w, 0);
  UInt32(w, 1);  // streams
  UInt32(w, imageSize_);
  w.Int32(width_);
  w.Int32(height_);
  w.Zeros(16);
  FourCc(w, "LIST");
  UInt32(w, 138);
  FourCc(w, "strl");
  FourCc(w, "strh");
  UInt32(w, 56);
  FourCc(w, "vids");
  UInt32(w, compressor_);
  w.Zeros(12);   // flags, priority and language, initial frames
  UInt32(w, 1);  // scale
  w.Int32(frameRate_);
  UInt32(w, 0);  // start
  UInt32(w, 0);  // length
  UInt32(w, imageSize_);
  w.Int32(-1);  // quality: the default
  UInt32(w, 0);
  Int16(w, 0);
  Int16(w, 0);
  Int16(w, width_);
  Int16(w, height_);
  FourCc(w, "strf");
  UInt32(w, 40);
  UInt32(w, 40);
  w.Int32(width_);
  w.Int32(height_);  // positive: rows bottom-up
  Int16(w, 1);
  Int16(w, bitsPerPixel_);
  UInt32(w, 0);  // no compression
  UInt32(w, imageSize_);
  w.Zeros(16);
  FourCc(w, "strn");
  UInt32(w, sizeof kStreamName);
  w.Bytes({reinterpret_cast<const unsigned char*>(kStreamName), sizeof kStreamName});
  w.Byte(0);  // pads the odd-sized name
  FourCc(w, "LIST");
  UInt32(w, 0);
  moviStart_ = w.bytes().size();
  FourCc(w, "movi");
  end_ = w.bytes().size();
  return WriteAll(file_.get(), w.bytes());
}

std::int32_t AviWriter::WriteFrame(const BgraFrame& frame) {
  constexpr const char* kWriteError = "Unable to Write Video Stream to the output Movie File";
  const std::size_t stride = std::size_t(width_) * 4;
  if (frame.width != width_ || frame.height != height_ ||
      frame.rows.size() < stride * std::size_t(height_))
    return Fail(kWriteError);
  // Room for the chunk, the index with its entry and the index's own header.
  if (end_ + imageSize_ + 16 * (index_.size() + 1) + 8 > kLargestRiff) return Fail(kWriteError);
  for (std::int32_t y = 0; y < height_; ++y)
    std::memcpy(buffer_.data() + std::size_t(height_ - 1 - y) * stride,
                frame.rows.data() + std::size_t(y) * stride, stride);
  ByteWriter w;
  FourCc(w, "00db");
  UInt32(w, imageSize_);
  if (!WriteAll(file_.get(), w.bytes()) || !WriteAll(file_.get(), buffer_))
    return Fail(kWriteError);
  index_.push_back({static_cast<std::uint32_t>(end_ - moviStart_), imageSize_});
  end_ += 8 + imageSize_;
  ++nextFrame_;
  return kAviOk;
}

bool AviWriter::Finish() {
  std::FILE* f = file_.get();
  ByteWriter w;
  FourCc(w, "idx1");
  UInt32(w, static_cast<std::uint32_t>(16 * index_.size()));
  for (const IndexEntry& e : index_) {
    FourCc(w, "00db");
    UInt32(w, 0);  // no flags
    UInt32(w, e.offset);
    UInt32(w, e.size);
  }
  const std::uint64_t indexStart = end_;
  const std::uint64_t fileEnd = end_ + w.bytes().size();
  return WriteAll(f, w.bytes()) && PatchUInt32(f, kRiffSizeAt, fileEnd - 8) &&
         PatchUInt32(f, kTotalFramesAt, index_.size()) &&
         PatchUInt32(f, kStreamLengthAt, index_.size()) &&
         PatchUInt32(f, kMoviSizeAt, indexStart - moviStart_) && std::fflush(f) == 0;
}

bool AviWriter::Release() {
  state_ = kReleased;
  bool whole = true;
  if (file_) {
    whole = Finish();
    whole = std::fclose(file_.release()) == 0 && whole;
    if (!whole) lastError_ = "Unable to Write Video Stream to the output Movie File";
  }
  index_.clear();
  buffer_.clear();
  buffer_.shrink_to_fit();
  return whole;
}
