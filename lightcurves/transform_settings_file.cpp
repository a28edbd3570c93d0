/*
 * Stores the transform settings as a fixed binary layout: version, path, two flags, two padding
 * bytes, source, method and 60 reserved zeros, 4 + 8192 + 2 + 2 + 4 + 4 + 60 = 8268 bytes. Writer
 * and reader go through the fields in the same order, so they must change together.
 */
#include "lightcurves/transform_settings_file.h"

#include "foundation/binary_io.h"
#include "foundation/utf16_text.h"

namespace {

constexpr std::int32_t kVersion = 0x20000;
constexpr std::size_t kPathUnits = 4096;

}  // namespace

std::vector<unsigned char> TransformSettingsFileBytes(const TransformSettings& s) {
  ByteWriter w;
  w.Int32(kVersion);
  // Cutting to 4095 units leaves room for at least one terminating zero.
  std::u16string path = Utf8ToUtf16(s.coefficientsPath).substr(0, kPathUnits - 1);
  path.resize(kPathUnits, u'\0');
  for (char16_t c : path)
    w.Byte(static_cast<std::uint8_t>(c & 0xff)), w.Byte(static_cast<std::uint8_t>(c >> 8));
  w.Byte(s.appendDetails ? 1 : 0);
  w.Byte(s.showOriginal ? 1 : 0);
  w.Zeros(2);
  w.Int32(s.coefficientSource);
  w.Int32(static_cast<std::int32_t>(s.method));
  w.Zeros(60);
  return w.Take();
}

TransformSettings ReadTransformSettings(std::span<const unsigned char> file) {
  TransformSettings s;
  ByteReader r(file);
  const auto version = r.Int32();
  // The unchecked reads below rely on this length test; a rejected file gives the default
  // settings.
  if (!version || *version != kVersion || r.remaining() < kTransformSettingsBytes) return s;
  std::u16string path;
  for (std::size_t k = 0; k < kPathUnits; ++k) {
    const char16_t c = static_cast<char16_t>(*r.Byte() | (*r.Byte() << 8));
    if (c == 0) {
      r.Skip(2 * (kPathUnits - k - 1));
      break;
    }
    path.push_back(c);
  }
  s.coefficientsPath = Utf16ToUtf8(path);
  s.appendDetails = *r.Byte() != 0;
  s.showOriginal = *r.Byte() != 0;
  r.Skip(2);
  s.coefficientSource = *r.Int32();
  const std::int32_t method = *r.Int32();
  // A number outside 0 to 3 falls back to the recommended method.
  s.method = method >= 0 && method <= 3 ? static_cast<TransformMethod>(method)
                                        : TransformMethod::kRecommended;
  return s;
}
