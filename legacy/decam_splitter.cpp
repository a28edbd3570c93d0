/*
 * Splits multi-extension FITS exposures into one single-image file per extension.
 * SplitDecamExposures picks the exposures of a folder, and SplitDecamExposure loads each one whole
 * and searches it for extension headers. RewriteDecamHeader turns such a header into a primary one
 * inside the loaded bytes and reports where the samples lie and how they are scaled; it has to run
 * before the header is written out. Without montage the samples are binned to 16 bits and filed in
 * a folder per extension, while with montage they are copied unchanged into one common folder.
 */
#include "legacy/decam_splitter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "platform/message_box.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCard = 80;
constexpr std::size_t kBlock = 2880;
constexpr std::uint64_t kMaxExposureBytes = std::uint64_t{8} << 30;

void Error(const std::string& text) {
  platform::MessageBox({}, text, "Error", platform::MB_OK | platform::MB_ICONERROR);
}

// Padded to eight characters, so comparisons must include the trailing blanks, as in "BITPIX  ".
std::string Keyword(const unsigned char* card) {
  std::string k;
  for (int i = 0; i < 8; ++i) {
    const char c = static_cast<char>(card[i]);
    if (c == '\r' || c == '\n' || c == '\0') break;
    k += c;
  }
  k.resize(8, ' ');
  return k;
}

// Blanks, quotes and equals signs are dropped and a slash ends the value, so "EXTNAME = 'S29     '
// / name" gives S29. Blanks inside a string vanish too.
std::string Value(const unsigned char* card) {
  std::string v;
  for (std::size_t i = 8; i < kCard; ++i) {
    const char c = static_cast<char>(card[i]);
    if (c == '/') break;
    if (c != ' ' && c != '\'' && c != '=') v += c;
  }
  return v;
}

// The whole card is blanked first so nothing of a longer old card survives; text beyond 80
// characters is cut.
void PutCard(unsigned char* card, const std::string& text) {
  std::memset(card, ' ', kCard);
  std::memcpy(card, text.data(), std::min(text.size(), kCard));
}

std::string IntCard(const char* keyword, int value) {
  char text[96];
  std::snprintf(text, sizeof text, "%-8s= %20i", keyword, value);
  return text;
}

// Rounds up to whole FITS blocks: 1 gives 2880, 2880 stays 2880, and 2881 gives 5760.
std::size_t Padded(std::size_t n) {
  return (n + kBlock - 1) / kBlock * kBlock;
}

// Unwanted cards are overwritten with this rather than removed, so the header keeps its length and
// the samples their offset.
const char* kBlankHistory = "HISTORY This is a blank line";

// Parsing stops at the first character that is not part of a number, so "16.5" reads as 16. No
// digits, or a value beyond 32 bits, gives nullopt.
std::optional<int> ReadInt(const std::string& value) {
  char* end = nullptr;
  const long v = std::strtol(value.c_str(), &end, 10);
  if (end == value.c_str() || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<double> ReadDouble(const std::string& value) {
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  if (end == value.c_str() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// FITS samples are big-endian; the cast restores the sign, so 0xFF 0xFE is -2.
std::int16_t Sample16(const unsigned char* p) {
  return static_cast<std::int16_t>((p[0] << 8) | p[1]);
}

float SampleFloat(const unsigned char* p) {
  const std::uint32_t u =
      (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// The physical mean of the source samples of output sample (x, y), clamped to [0, 65535].
double BlockPhysical(std::span<const unsigned char> data, const DecamExtensionLayout& layout,
                     int bin, int x, int y) {
  const bool integer = layout.depth == 16;
  const std::size_t bytesPer = integer ? 2 : 4;
  double sum = 0;
  int count = 0;
  for (int sy = bin * y; sy < std::min(layout.height, bin * y + bin); ++sy) {
    for (int sx = bin * x; sx < std::min(layout.width, bin * x + bin); ++sx) {
      const unsigned char* p = data.data() + (std::size_t(sy) * layout.width + sx) * bytesPer;
      sum += integer ? Sample16(p) : SampleFloat(p);
      ++count;
    }
  }
  // The scaling is linear, so applying it once to the mean equals scaling every sample first.
  const double mean = count > 0 ? layout.bzero + layout.bscale * (sum / count) : 0.0;
  // NaN must be caught before the clamp, which would let it through to the integer conversion in
  // BinDecamSamples. A single NaN sample makes its whole block 0.
  return std::isnan(mean) ? 0.0 : std::clamp(mean, 0.0, 65535.0);
}

bool WriteOutput(const std::string& path, std::span<const unsigned char> header,
                 std::span<const unsigned char> data) {
  std::vector<unsigned char> out(header.begin(), header.end());
  out.insert(out.end(), data.begin(), data.end());
  out.resize(Padded(out.size()), 0);
  // WriteWholeFile returns a value on failure, hence the negation.
  return !WriteWholeFile(path, std::span<const unsigned char>(out), "x").has_value();
}

bool MakeFolder(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories returns false for a folder that already exists, so the result is taken from
  // what is on disk.
  return fs::is_directory(path, ec);
}

// Montage inputs left from earlier runs: only the files this splitter names "<stem>_<EXT>.fits".
void ClearMontageFolder(const std::string& folder, const DecamLog& log) {
  std::error_code ec;
  // If the folder cannot be opened, the error code overload yields an end iterator and the loop
  // does nothing.
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file(ec) || e.is_symlink(ec)) continue;
    if (name.find('_') == std::string::npos || !name.ends_with(".fits")) continue;
    if (fs::remove(e.path(), ec)) log("Removed '" + e.path().string() + "'");
  }
}

}  // namespace

// Walks the cards from start to END, reading each value before its card is overwritten. Only the
// bytes in memory change, and they may be partly rewritten when nullopt is returned, so the caller
// must not use the header then.
std::optional<DecamExtensionLayout> RewriteDecamHeader(std::span<unsigned char> bytes,
                                                       std::size_t start, int bin, bool montage) {
  DecamExtensionLayout layout;
  layout.headerStart = start;
  std::optional<int> depth, width, height;
  bool ended = false;
  std::size_t at = start;
  for (; at + kCard <= bytes.size(); at += kCard) {
    unsigned char* card = bytes.data() + at;
    const std::string key = Keyword(card);
    const std::string value = Value(card);
    if (key == "XTENSION") {
      PutCard(card, "SIMPLE  =                    T");
    } else if (key == "BITPIX  ") {
      depth = ReadInt(value);
      if (!montage) PutCard(card, IntCard("BITPIX", 16));
    } else if (key == "NAXIS1  ") {
      width = ReadInt(value);
      // Whole division drops leftover columns, as 2046 / 4 = 511 does. BinDecamSamples must divide
      // the same way, or header and data would disagree in size.
      if (!montage && width && bin > 0) PutCard(card, IntCard("NAXIS1", *width / bin));
    } else if (key == "NAXIS2  ") {
      height = ReadInt(value);
      if (!montage && height && bin > 0) PutCard(card, IntCard("NAXIS2", *height / bin));
    } else if (key == "PCOUNT  ") {
      // PCOUNT and GCOUNT belong to extensions, so their two cards are free to carry the scaling
      // of the binned data. Montage output keeps its samples and its own BSCALE and BZERO, and
      // gets filler here instead.
      PutCard(card, montage
                        ? kBlankHistory
                        : "BSCALE  =   1.0000000000000000 /physical = BZERO + BSCALE*array_value");
    } else if (key == "GCOUNT  ") {
      PutCard(card, montage
                        ? kBlankHistory
                        : "BZERO   =   32768.000000000000 /physical = BZERO + BSCALE*array_value");
    } else if (key == "CHECKSUM" || key == "DATASUM ") {
      // The sums were taken over the original cards and no longer match once these are rewritten.
      PutCard(card, kBlankHistory);
    } else if (key == "BSCALE  " || key == "BZERO   ") {
      (key == "BZERO   " ? layout.bzero : layout.bscale) =
          ReadDouble(value).value_or(key == "BZERO   " ? 0.0 : 1.0);
      if (!montage) PutCard(card, kBlankHistory);  // the binned data carry the scaling above
    } else if (key == "EXTNAME ") {
      layout.name = value;
    } else if (key == "END     ") {
      ended = true;
      break;
    }
  }
  if (!ended || !depth || !width || !height || *width <= 0 || *height <= 0) return std::nullopt;
  // The name becomes part of an output path, so it has to be a plain file name. Only 16-bit
  // integer and 32-bit float samples can be decoded here.
  if ((*depth != 16 && *depth != -32) || !IsPlainFileName(layout.name)) return std::nullopt;
  layout.depth = *depth;
  layout.width = *width;
  layout.height = *height;
  // At this point at is the offset of the END card. If END is the 40th card, 3200 bytes are
  // rounded up to 5760.
  layout.headerBytes = Padded(at + kCard - start);
  // Multiplying in 64 bits keeps large dimensions from overflowing before the comparison with the
  // file size.
  const std::uint64_t dataBytes = std::uint64_t(layout.width) * std::uint64_t(layout.height) *
                                  std::uint64_t(std::abs(*depth) / 8);
  // Rejecting samples that run past the end keeps the caller's spans inside the buffer.
  if (start + layout.headerBytes + dataBytes > bytes.size()) return std::nullopt;
  return layout;
}

// Each output sample is a block mean stored as a big-endian 16-bit value offset by 32768, matching
// the BZERO card written by RewriteDecamHeader. bin must be at least 1.
std::vector<unsigned char> BinDecamSamples(std::span<const unsigned char> data,
                                           const DecamExtensionLayout& layout, int bin) {
  const int w = layout.width / bin;
  const int h = layout.height / bin;
  // The border is about 32 source pixels wide but at least 4 output pixels: bin 4 gives 8, bin 10
  // gives 4.
  const int margin = std::max(4, 32 / bin);
  std::vector<unsigned char> out(std::size_t(w) * std::size_t(h) * 2);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // As a signed value this is -32768, which reads back as physical 0. Border samples of float
      // images keep it; 16-bit images are binned right up to the edge.
      std::uint16_t stored = 0x8000;
      const bool border = x < margin || x >= w - margin || y < margin || y >= h - margin;
      if (layout.depth == 16 || !border) {
        const double physical = BlockPhysical(data, layout, bin, x, y);
        // Physical 0 becomes -32768 and 65535 becomes 32767. Truncation after the subtraction
        // rounds towards 32768: 100.7 gives -32667, which reads back as 101.
        stored =
            static_cast<std::uint16_t>(static_cast<std::int32_t>(std::trunc(physical - 32768.0)));
      }
      unsigned char* o = out.data() + (std::size_t(y) * w + x) * 2;
      o[0] = static_cast<unsigned char>(stored >> 8);
      o[1] = static_cast<unsigned char>(stored & 0xff);
    }
  }
  return out;
}

// Returns the number of files written. A bad extension or a failed write ends this exposure, but
// files already written stay.
int SplitDecamExposure(const DecamSettings& s, const std::string& path, const std::string& folder,
                       const std::string& fileName, bool firstOfRun, const DecamLog& log) {
  log("Loading '" + path + "'");
  auto file = ReadWholeFile(path, kMaxExposureBytes);
  if (!file) {
    Error("Failed to open '" + path + "'");
    return 0;
  }
  log("Loaded: '" + path + "'");
  std::vector<unsigned char>& bytes = *file;
  const std::string root = folder + "/DECam";
  int written = 0;
  bool first = true;
  std::size_t from = 0;
  static constexpr char kTag[] = "XTENSION";
  for (;;) {
    // The tag array also holds a terminating zero, so the search is limited to its 8 letters.
    const auto it = std::search(bytes.begin() + std::ptrdiff_t(from), bytes.end(), kTag, kTag + 8);
    if (it == bytes.end()) break;
    const std::size_t at = std::size_t(it - bytes.begin());
    // Blocks are 36 cards long, so a real header starts on a multiple of 80. A match elsewhere is
    // chance text or pixel data and is passed over.
    if (at % kCard != 0) {
      from = at + 8;
      continue;
    }
    const auto layout = RewriteDecamHeader(bytes, at, s.binAmount, s.useMontage);
    if (!layout) {
      Error("Encountered an invalid extension");
      break;
    }
    // This views the loaded bytes, so it already shows the rewritten cards.
    const std::span<const unsigned char> header(bytes.data() + at, layout->headerBytes);
    const std::size_t dataBytes =
        std::size_t(layout->width) * layout->height * std::size_t(std::abs(layout->depth) / 8);
    const std::span<const unsigned char> data(bytes.data() + at + layout->headerBytes, dataBytes);
    std::string outPath;
    bool ok = false;
    if (!s.useMontage) {
      const std::string dir = root + "/" + layout->name;
      outPath = dir + "/" + fileName;
      if (MakeFolder(dir)) {
        const auto binned = BinDecamSamples(data, *layout, s.binAmount);
        ok = WriteOutput(outPath, header, binned);
        if (layout->depth != 16) {
          char text[320];
          std::snprintf(text, sizeof text, "ExtName='%s', %f, %f", layout->name.c_str(), 0.0, 1.0);
          log(text);
        }
      }
    } else {
      const std::string dir = root + "/Kimages";
      // All extensions share this folder, so the extension name goes into the file name: x.fits
      // with S29 becomes x_S29.fits.
      outPath = dir + "/" + RemoveExtension(fileName) + "_" + layout->name + ".fits";
      if (MakeFolder(dir)) {
        // Clearing happens just once, before the first file of the run; doing it later would
        // delete the output of extensions or exposures already split.
        if (first && firstOfRun) ClearMontageFolder(dir, log);
        ok = WriteOutput(outPath, header, data);
      }
    }
    if (!ok) {
      Error("Unable to open '" + outPath + "' for writing");
      break;
    }
    ++written;
    first = false;
    from = at + layout->headerBytes + Padded(dataBytes);
  }
  log("Total num extensions=" + std::to_string(written));
  log("Finished: '" + path + "'");
  return written;
}

void SplitDecamExposures(const DecamSettings& s, const DecamLog& log) {
  const std::string folder = GetDirectoryPart(s.imagePath);
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? "." : folder, ec);
  if (ec) {
    Error("Unable to open directory");
    return;
  }
  std::vector<std::string> names;
  for (const auto& e : it) {
    // Subfolders are skipped, among them the DECam output folder that earlier runs created here.
    if (e.is_directory(ec)) continue;
    names.push_back(e.path().filename().string());
  }
  // Directory order is unspecified; sorting makes the processing order repeatable.
  std::sort(names.begin(), names.end());
  int processed = 0;
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    // The comparison is on the exact text, so the selected path must be spelled as folder, slash
    // and name.
    if (!s.processAll && path != s.imagePath) continue;
    SplitDecamExposure(s, path, folder, name, processed == 0, log);
    // Counts exposures attempted, including ones that failed, so the closing error appears only
    // when no file was selected.
    ++processed;
  }
  log("Finished All.");
  if (processed == 0) Error("No images processed; check filename");
}
