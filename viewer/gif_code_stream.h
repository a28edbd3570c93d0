#pragma once
// The code stream of one GIF image: variable-width codes packed least-significant bit first
// into sub-blocks of 255 data bytes, each after its length byte.

#include <array>
#include <cstdint>
#include <vector>

class GifCodeStream {
 public:
  explicit GifCodeStream(std::vector<std::uint8_t>& out) : out_(out) {}

  void Put(std::uint32_t code, int width);
  // The last bits, the last sub-block when it holds data, and the terminator 0.
  void Finish();

 private:
  void PutByte(std::uint8_t byte);

  std::vector<std::uint8_t>& out_;
  std::uint32_t bits_ = 0;
  int bitCount_ = 0;
  std::array<std::uint8_t, 255> block_{};
  std::size_t filled_ = 0;
};
