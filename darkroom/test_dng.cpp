#include "darkroom/test_dng.h"

#include <algorithm>
#include <fstream>

namespace darkroom {
namespace {

enum Type : std::uint16_t {
  kByte = 1,
  kAscii = 2,
  kShort = 3,
  kLong = 4,
  kRational = 5,
  kSignedRational = 10
};

struct Entry {
  std::uint16_t tag;
  std::uint16_t type;
  std::uint32_t count;
  std::vector<std::uint8_t> data;  // little-endian value bytes
};

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

Entry Shorts(std::uint16_t tag, std::vector<std::uint32_t> values) {
  Entry e{tag, kShort, static_cast<std::uint32_t>(values.size()), {}};
  for (std::uint32_t v : values) Put16(e.data, v);
  return e;
}

Entry Long(std::uint16_t tag, std::uint32_t value) {
  Entry e{tag, kLong, 1, {}};
  Put32(e.data, value);
  return e;
}

Entry Bytes(std::uint16_t tag, std::vector<std::uint8_t> values) {
  return Entry{tag, kByte, static_cast<std::uint32_t>(values.size()), std::move(values)};
}

Entry Ascii(std::uint16_t tag, const std::string& text) {
  Entry e{tag, kAscii, static_cast<std::uint32_t>(text.size() + 1), {}};
  e.data.assign(text.begin(), text.end());
  e.data.push_back(0);
  return e;
}

Entry Rational(std::uint16_t tag, const std::array<std::uint32_t, 2>& value) {
  Entry e{tag, kRational, 1, {}};
  Put32(e.data, value[0]);
  Put32(e.data, value[1]);
  return e;
}

Entry SignedRationals(std::uint16_t tag, const std::vector<double>& values) {
  Entry e{tag, kSignedRational, static_cast<std::uint32_t>(values.size()), {}};
  for (double v : values) {
    Put32(e.data, static_cast<std::uint32_t>(static_cast<std::int32_t>(v * 10000)));
    Put32(e.data, 10000);
  }
  return e;
}

std::size_t OutOfLine(const Entry& e) {
  return e.data.size() > 4 ? (e.data.size() + 1) & ~1u : 0;
}

std::size_t IfdSize(const std::vector<Entry>& entries) {
  std::size_t size = 2 + 12 * entries.size() + 4;
  for (const Entry& e : entries) size += OutOfLine(e);
  return size;
}

void PutIfd(std::vector<std::uint8_t>& out, std::vector<Entry> entries) {
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
  const std::size_t start = out.size();
  std::size_t extra = start + 2 + 12 * entries.size() + 4;
  std::vector<std::uint8_t> tail;
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  for (const Entry& e : entries) {
    Put16(out, e.tag);
    Put16(out, e.type);
    Put32(out, e.count);
    if (OutOfLine(e) == 0) {
      std::vector<std::uint8_t> inline_value = e.data;
      inline_value.resize(4, 0);
      out.insert(out.end(), inline_value.begin(), inline_value.end());
    } else {
      Put32(out, static_cast<std::uint32_t>(extra + tail.size()));
      tail.insert(tail.end(), e.data.begin(), e.data.end());
      tail.resize(tail.size() + (e.data.size() & 1), 0);
    }
  }
  Put32(out, 0);
  out.insert(out.end(), tail.begin(), tail.end());
}

Entry* Find(std::vector<Entry>& entries, std::uint16_t tag) {
  for (Entry& e : entries) {
    if (e.tag == tag) return &e;
  }
  return nullptr;
}

}  // namespace

std::vector<std::uint8_t> TestDngBytes(const TestDng& dng) {
  const auto w = static_cast<std::uint32_t>(dng.width);
  const auto h = static_cast<std::uint32_t>(dng.height);
  std::vector<Entry> main{
      Long(254, 0),
      Long(256, w),
      Long(257, h),
      Shorts(258, {16}),
      Shorts(259, {1}),
      Shorts(262, {32803}),
      Ascii(271, dng.make),
      Ascii(272, dng.model),
      Long(273, 0),
      Shorts(274, {1}),
      Shorts(277, {1}),
      Long(278, h),
      Long(279, w * h * 2),
      Shorts(284, {1}),
      Ascii(306, dng.dateTime),
      Shorts(33421, {2, 2}),
      Bytes(33422, {dng.cfaPattern.begin(), dng.cfaPattern.end()}),
      Long(34665, 0),
      Bytes(50706, {1, 4, 0, 0}),
      Ascii(50708, dng.make + " " + dng.model),
  };
  if (!dng.colorMatrix.empty()) main.push_back(SignedRationals(50721, dng.colorMatrix));
  const std::vector<Entry> exif{
      Rational(33434, dng.exposure), Rational(33437, dng.fNumber),     Shorts(34855, {dng.iso}),
      Ascii(36867, dng.dateTime),    Rational(37386, dng.focalLength),
  };
  const std::size_t exifOffset = 8 + IfdSize(main);
  const std::size_t pixelOffset = exifOffset + IfdSize(exif);
  Find(main, 34665)->data = {};
  Put32(Find(main, 34665)->data, static_cast<std::uint32_t>(exifOffset));
  Find(main, 273)->data = {};
  Put32(Find(main, 273)->data, static_cast<std::uint32_t>(pixelOffset));

  std::vector<std::uint8_t> out{'I', 'I', 42, 0};
  Put32(out, 8);
  PutIfd(out, main);
  PutIfd(out, exif);
  for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
    Put16(out, i < dng.pixels.size() ? dng.pixels[i] : 0);
  }
  return out;
}

bool WriteTestDng(const std::string& path, const TestDng& dng) {
  const std::vector<std::uint8_t> bytes = TestDngBytes(dng);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

}  // namespace darkroom
