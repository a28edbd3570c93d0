#include "solve_service/batch_upload.h"

#include <cmath>

#include "foundation/binary_io.h"

namespace solve_service {
namespace {

bool ReadText(ByteReader& reader, std::int32_t minLength, std::int32_t maxLength,
              std::string& out) {
  const auto length = reader.Int32();
  if (!length || *length < minLength || *length > maxLength ||
      static_cast<std::size_t>(*length) > reader.remaining()) {
    return false;
  }
  out.resize(static_cast<std::size_t>(*length));
  return reader.Bytes(std::span(reinterpret_cast<unsigned char*>(out.data()), out.size()));
}

bool ReadReference(ByteReader& reader, BatchReference& reference) {
  const auto version = reader.Int32();
  if (!version || *version != kBatchVersion) return false;
  if (!ReadText(reader, 1, 100, reference.id1) || !ReadText(reader, 1, 100, reference.id2)) {
    return false;
  }
  const auto constant = reader.Int32();
  const auto downsample = reader.Int32();
  const auto ra = reader.Double();
  const auto dec = reader.Double();
  const auto scale = reader.Double();
  const auto one = reader.Double();
  const auto width = reader.Int32();
  const auto height = reader.Int32();
  if (!constant || !downsample || !ra || !dec || !scale || !one || !width || !height) return false;
  if (!std::isfinite(*ra) || !std::isfinite(*dec) || !std::isfinite(*scale) || *dec < -90 ||
      *dec > 90 || *scale < 0 || *width < 1 || *height < 1 || *width > kMaxImageSide ||
      *height > kMaxImageSide) {
    return false;
  }
  reference.downsample = *downsample;
  reference.centreRa = std::fmod(std::fmod(*ra, 360.0) + 360.0, 360.0);
  reference.centreDec = *dec;
  reference.pixelScale = *scale;
  reference.width = *width;
  reference.height = *height;
  return ReadText(reader, 0, 1024, reference.indexName) &&
         ReadText(reader, 0, 4096, reference.requestText);
}

}  // namespace

std::optional<BatchUpload> ParseBatchUpload(std::span<const unsigned char> bytes,
                                            std::string& error) {
  ByteReader reader(bytes);
  BatchUpload upload;
  if (!ReadReference(reader, upload.reference)) {
    error = "the batch header is not readable";
    return {};
  }
  const auto count = reader.Int32();
  if (!count || *count < 1 || *count > kMaxBatchImages) {
    error = "the image count is out of range";
    return {};
  }
  std::vector<std::size_t> sizes;
  std::uint64_t total = 0;
  for (std::int32_t i = 0; i < *count; ++i) {
    const auto size = reader.Int32();
    if (!size || *size < 1 || static_cast<std::size_t>(*size) > kMaxBatchXyBytes) {
      error = "an xy list size is out of range";
      return {};
    }
    sizes.push_back(static_cast<std::size_t>(*size));
    total += static_cast<std::uint64_t>(*size);
  }
  if (total != reader.remaining()) {
    error = "the xy list sizes do not add up to the file";
    return {};
  }
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    BatchImage image;
    image.bytes.resize(sizes[i]);
    reader.Bytes(image.bytes);
    std::string why;
    auto list = ParseXyList(image.bytes, why);
    if (!list) {
      error = "image " + std::to_string(i + 1) + ": " + why;
      return {};
    }
    image.list = std::move(*list);
    upload.images.push_back(std::move(image));
  }
  return upload;
}

}  // namespace solve_service
