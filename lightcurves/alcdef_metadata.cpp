/*
 * Makes empty records and copies records to and from their stored bytes with memcpy, converting no
 * field, so the layout in memory is itself the stored format.
 */
#include "lightcurves/alcdef_metadata.h"

#include <cstring>

AlcdefMetadata EmptyAlcdefMetadata() {
  AlcdefMetadata metadata;
  std::memset(&metadata, 0, sizeof metadata);
  return metadata;
}

AlcdefMetadataBytes EncodeAlcdefMetadata(const AlcdefMetadata& metadata) {
  AlcdefMetadataBytes bytes;
  std::memcpy(bytes.data(), &metadata, bytes.size());
  return bytes;
}

AlcdefMetadata DecodeAlcdefMetadata(std::span<const unsigned char, kAlcdefMetadataBytes> bytes) {
  AlcdefMetadata metadata;
  std::memcpy(&metadata, bytes.data(), bytes.size());
  return metadata;
}
