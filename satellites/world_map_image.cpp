/*
 * Turns the bytes of a TIFF into packed pixels, or into nothing on the first rule the file breaks.
 * The loader reads the whole file into memory and hands it to the decoder, which takes the byte
 * order from the first two bytes and gives it to a Reader. Through that Reader the first directory
 * is collected into Tags, and Supported judges them before any pixel memory is taken. Only then
 * are the strips joined and converted.
 */
#include "satellites/world_map_image.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;

// A read past the end returns 0 and clears ok, which no later read sets again, so callers may test
// it once after several reads.
struct Reader {
  std::span<const std::uint8_t> b;
  bool little = true;
  bool ok = true;
  std::uint32_t U(std::uint64_t at, int n) {
    if (at + n > b.size()) {
      ok = false;
      return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
      const std::uint32_t byte = b[at + i];
      // Bytes 01 02 give 0x0201 = 513 in little order and 0x0102 = 258 in big order.
      v |= little ? byte << (8 * i) : byte << (8 * (n - 1 - i));
    }
    return v;
  }
};

// The initial values stand for tags the file leaves out; an empty bits list passes Supported.
struct Tags {
  std::uint32_t width = 0, height = 0, compression = 1, photometric = 2, samples = 1;
  std::uint32_t rowsPerStrip = 0xFFFFFFFF, planar = 1;
  std::vector<std::uint32_t> bits, offsets, counts;
};

std::vector<std::uint32_t> Values(Reader& r, std::uint32_t type, std::uint32_t count,
                                  std::uint64_t valueAt) {
  const int size = type == 3 ? 2 : type == 4 ? 4 : type == 1 ? 1 : 0;
  std::vector<std::uint32_t> out;
  if (size == 0 || count > (1u << 24)) return out;
  std::uint64_t at = valueAt;
  // Up to four bytes sit in the entry itself, more are reached through an offset: one 16-bit value
  // is inline, three take 6 bytes and are elsewhere.
  if (static_cast<std::uint64_t>(size) * count > 4) at = r.U(valueAt, 4);
  for (std::uint32_t i = 0; i < count && r.ok; ++i) out.push_back(r.U(at + i * size, size));
  return out;
}

bool ReadTags(Reader& r, Tags& t) {
  const std::uint32_t ifd = r.U(4, 4);
  const std::uint32_t n = r.U(ifd, 2);
  for (std::uint32_t i = 0; i < n && r.ok; ++i) {
    // Entries of 12 bytes follow a 2-byte count: with the directory at 8, entry 2 starts at 8 + 2
    // + 24 = 34.
    const std::uint64_t e = ifd + 2ull + 12ull * i;
    const std::uint32_t tag = r.U(e, 2), type = r.U(e + 2, 2), count = r.U(e + 4, 4);
    const std::vector<std::uint32_t> v = Values(r, type, count, e + 8);
    if (v.empty()) continue;
    if (tag == 256) t.width = v[0];
    if (tag == 257) t.height = v[0];
    if (tag == 258) t.bits = v;
    if (tag == 259) t.compression = v[0];
    if (tag == 262) t.photometric = v[0];
    if (tag == 273) t.offsets = v;
    if (tag == 277) t.samples = v[0];
    if (tag == 278) t.rowsPerStrip = v[0];
    if (tag == 279) t.counts = v;
    if (tag == 284) t.planar = v[0];
  }
  return r.ok;
}

bool Supported(const Tags& t) {
  if (t.width == 0 || t.height == 0) return false;
  // Widened to 64 bits so that the product cannot wrap; 8192 x 8192 is exactly the limit and
  // passes.
  if (static_cast<std::uint64_t>(t.width) * t.height > kMaxPixels) return false;
  if (t.compression != 1 || t.planar != 1) return false;
  if (t.samples != 1 && t.samples != 3 && t.samples != 4) return false;
  for (std::uint32_t bits : t.bits)
    if (bits != 8) return false;
  // Equal lengths let the decoder index offsets and counts with the same strip number.
  return !t.offsets.empty() && t.offsets.size() == t.counts.size();
}

}  // namespace

std::optional<WorldMapImage> DecodeWorldMapTiff(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 8) return std::nullopt;
  Reader r{bytes};
  if (bytes[0] == 'M' && bytes[1] == 'M')
    r.little = false;
  else if (bytes[0] != 'I' || bytes[1] != 'I')
    return std::nullopt;
  if (r.U(2, 2) != 42) return std::nullopt;
  Tags t;
  if (!ReadTags(r, t) || !Supported(t)) return std::nullopt;
  // The strips, one after the other, hold the rows top first.
  std::vector<std::uint8_t> raw;
  const std::uint64_t need = static_cast<std::uint64_t>(t.width) * t.height * t.samples;
  for (std::size_t s = 0; s < t.offsets.size() && raw.size() < need; ++s) {
    const std::uint64_t at = t.offsets[s], n = t.counts[s];
    if (at + n > bytes.size()) return std::nullopt;
    raw.insert(raw.end(), bytes.begin() + at, bytes.begin() + at + n);
  }
  // Surplus strip bytes are ignored, but too few would let the loop below read past raw.
  if (raw.size() < need) return std::nullopt;
  WorldMapImage image;
  image.width = static_cast<int>(t.width);
  image.height = static_cast<int>(t.height);
  image.pixels.resize(static_cast<std::size_t>(t.width) * t.height);
  const bool whiteIsZero = t.samples == 1 && t.photometric == 0;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const std::uint8_t* p = raw.data() + i * t.samples;
    std::uint32_t rr = p[0], g = p[0], b = p[0];
    if (t.samples >= 3) g = p[1], b = p[2];
    // Inverts grey where 0 means white: a stored 0 becomes 0xFFFFFF.
    if (whiteIsZero) rr = g = b = 255 - p[0];
    image.pixels[i] = rr << 16 | g << 8 | b;
  }
  return image;
}

std::optional<WorldMapImage> LoadWorldMapTiff(const std::string& path) {
  std::error_code ec;
  // With the error code a failing check does not throw; a folder or a missing path gives nothing.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  return DecodeWorldMapTiff(bytes);
}

std::string WorldMapPath(std::string_view dataFolder) {
  return std::string(dataFolder) + "/plot_sat/world_map.tif";
}
