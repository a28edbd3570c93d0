#include "viewer/gif_code_stream.h"

void GifCodeStream::Put(std::uint32_t code, int width) {
  bits_ |= code << bitCount_;
  bitCount_ += width;
  while (bitCount_ >= 8) {
    PutByte(static_cast<std::uint8_t>(bits_));
    bits_ >>= 8;
    bitCount_ -= 8;
  }
}

void GifCodeStream::PutByte(std::uint8_t byte) {
  block_[filled_++] = byte;
  if (filled_ < block_.size()) return;
  out_.push_back(static_cast<std::uint8_t>(filled_));
  out_.insert(out_.end(), block_.begin(), block_.end());
  filled_ = 0;
}

void GifCodeStream::Finish() {
  if (bitCount_ > 0) PutByte(static_cast<std::uint8_t>(bits_));
  bits_ = 0;
  bitCount_ = 0;
  if (filled_ > 0) {
    out_.push_back(static_cast<std::uint8_t>(filled_));
    out_.insert(out_.end(), block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(filled_));
    filled_ = 0;
  }
  out_.push_back(0);
}
