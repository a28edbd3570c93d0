/*
 * Writes a frame's pixels as a FITS file: header first, then big-endian 16-bit data, then zeros up
 * to a whole block. Saving by request and writing to a given path both go through WriteFitsData,
 * which gives back an empty optional on success and a reason otherwise; the bool forms negate
 * that. Building the header also changes the frame: its scaling is reset and its calibration flags
 * can gain values from the source's CALSTAT. The pixels are encoded with the frame's scaling, so
 * the header has to be built first.
 */
#include "imagemodel/img_frame_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "imagemodel/img_frame_time.h"
#include "imagemodel/wcs_keywords.h"
#include "platform/atomic_file_writer.h"

namespace {

// The same file, also when reached through another path, a link or a hard link.
bool IsSameFile(std::string_view a, std::string_view b) {
  // The overload with an error code does not throw. A target that does not exist yet gives false,
  // so a new file counts as different from the source.
  std::error_code error;
  return !b.empty() &&
         std::filesystem::equivalent(std::filesystem::path(a), std::filesystem::path(b), error);
}

// Lowercases its own copy, so the caller still holds the extension as spelled and a.FITS keeps its
// capitals in the output name.
bool IsFitsExtension(std::string extension) {
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".fits" || extension == ".fit" || extension == ".fts";
}

void SetReal(FitsFile& header, std::string_view keyword, double value) {
  header.SetCard(FitsValue::Real(value), keyword, {}, true, -1);
}
void SetInteger(FitsFile& header, std::string_view keyword, std::int32_t value) {
  header.SetCard(FitsValue::Integer(value), keyword, {}, true, -1);
}
void SetString(FitsFile& header, std::string_view keyword, std::string_view value) {
  header.SetCard(FitsValue::String(value), keyword, {}, true, -1);
}

// Each time goes into two cards from the same value. The UT cards hold the time of day alone; the
// date is in the DATE card beside them.
void AddExtraTimes(FitsFile& header, const FitsExtraCards& extras) {
  if (extras.obsTime) {
    SetString(header, "DATE-OBS", FormatUtcDateTime(*extras.obsTime));
    SetString(header, "GPS_SUTC", FormatUtcDateTime(*extras.obsTime));
  }
  if (extras.beginTime) {
    SetString(header, "DATE-BEG", FormatUtcDateTime(*extras.beginTime));
    SetString(header, "UT-BEG", FormatUtcTimeOfDay(*extras.beginTime));
  }
  if (extras.endTime) {
    SetString(header, "DATE-END", FormatUtcDateTime(*extras.endTime));
    SetString(header, "UT-END", FormatUtcTimeOfDay(*extras.endTime));
  }
}

void AddExtras(FitsFile& header, const FitsExtraCards& extras) {
  if (extras.exposure) {
    SetReal(header, "EXPTIME", *extras.exposure);
    SetReal(header, "EXPOSURE", *extras.exposure);
  }
  AddExtraTimes(header, extras);
  // The keyword is the caller's choice, so filterKeyword must be filled in whenever filterValue
  // is.
  if (extras.filterValue) SetString(header, extras.filterKeyword, *extras.filterValue);
  if (extras.airmassValue) SetString(header, "AIRMASS", *extras.airmassValue);
  if (extras.objectPositionPresent) {
    SetInteger(header, "OBJPOSX", extras.objectX);
    SetInteger(header, "OBJPOSY", extras.objectY);
  }
  if (extras.zeroPoint) SetReal(header, "MZERO", *extras.zeroPoint);
  if (extras.stacked) {
    SetString(header, "STACK", "T");
    SetInteger(header, "SUBFRMS", extras.subFrameCount);
  }
  if (extras.cdelt1) SetReal(header, "CDELT1", *extras.cdelt1);
  if (extras.cdelt2) SetReal(header, "CDELT2", *extras.cdelt2);
  if (extras.crota1) SetReal(header, "CROTA1", *extras.crota1);
  if (extras.crota2) SetReal(header, "CROTA2", *extras.crota2);
}

int CardIndex(const FitsFile& header, std::string_view keyword) {
  const std::string padded = PadFitsKeyword(keyword);
  const std::vector<FitsCard>& cards = header.cards();
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (FitsKeywordMatches(cards[i], padded)) return static_cast<int>(i);
  }
  // With -1 for a missing card, the caller's index plus one is 0, the front of the header.
  return -1;
}

// The axis number of an NAXISn keyword; 0 for any other keyword.
int AxisNumber(std::string_view keyword) {
  while (!keyword.empty() && keyword.back() == ' ') keyword.remove_suffix(1);
  // Needs one to three characters after NAXIS, so NAXIS itself gives 0 and the number stays at 999
  // or below, with no overflow.
  if (keyword.size() <= 5 || keyword.size() > 8) return 0;
  for (std::size_t i = 0; i < 5; ++i) {
    if (std::toupper(static_cast<unsigned char>(keyword[i])) != "NAXIS"[i]) return 0;
  }
  int number = 0;
  for (char c : keyword.substr(5)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

// Changed in place, or inserted right after the card named after (at the front without it).
void SetAxisCard(FitsFile& header, std::string_view keyword, std::int32_t value,
                 std::string_view after) {
  if (header.SetCard(FitsValue::Integer(value), keyword, {}, false, -1)) return;
  header.InsertCard(FitsValue::Integer(value), keyword, {}, CardIndex(header, after) + 1);
}

// The axes of the data that is written: width, height and, with more than one plane, planes.
void SetAxes(FitsFile& header, std::int32_t planes, std::int32_t width, std::int32_t height) {
  const int axes = planes > 1 ? 3 : 2;
  // Keywords are copied out first because removing cards while looping over them would invalidate
  // the loop. With two axes, a source's NAXIS3 and NAXIS4 are collected here.
  std::vector<std::string> extra;
  for (const FitsCard& card : header.cards()) {
    if (AxisNumber(card.keyword) > axes) extra.push_back(card.keyword);
  }
  for (const std::string& keyword : extra) header.RemoveCard(keyword);
  // The mandatory cards in the fixed format, whatever the source header had.
  header.SetCard(FitsValue::Logical(true), "SIMPLE", {}, true, 0);
  header.SetCard(FitsValue::Integer(16), "BITPIX", {}, true, 1);
  // The order matters: each card missing from the source is inserted behind the one set just
  // before it, giving BITPIX, NAXIS, NAXIS1, NAXIS2 and then NAXIS3.
  SetAxisCard(header, "NAXIS", axes, "BITPIX");
  SetAxisCard(header, "NAXIS1", width, "NAXIS");
  SetAxisCard(header, "NAXIS2", height, "NAXIS1");
  if (planes > 1) SetAxisCard(header, "NAXIS3", planes, "NAXIS2");
}

constexpr const char* kSourceReason = "it is one of the loaded images";

// v - 32768 as a big-endian 16-bit two's complement word is v with its top bit flipped, bytes
// swapped; the build's -O2 leaves this loop, the cost of every save, scalar.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("O3")))
#endif
void EncodeOffsetSixteenBit(unsigned char* __restrict to, const std::uint16_t* __restrict from,
                            std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // After the swap the top bit of v sits in bit 7, hence 0x80. On a little-endian machine 32768
    // (0x8000) swaps to 0x0080 and becomes 0, stored as 00 00; 0 becomes 0x0080, stored as 80 00,
    // which reads back as -32768.
    const auto word = static_cast<std::uint16_t>(__builtin_bswap16(from[i]) ^ 0x80u);
    // memcpy puts no alignment demand on the byte buffer.
    std::memcpy(to + 2 * i, &word, 2);
  }
}

std::string SystemText(int error) {
  // A failure that left no error number is reported as an I/O error, so the text never says
  // success.
  return std::error_code(error != 0 ? error : EIO, std::generic_category()).message();
}

// Nothing when the file was written whole; else why not.
std::optional<std::string> WriteFitsData(ImgFrame& frame, std::string_view path,
                                         std::span<const std::uint16_t> pixels, std::int32_t width,
                                         std::int32_t height, bool stripPlateSolution,
                                         const FitsExtraCards* extras,
                                         const FitsWriteOptions& options) {
  // Widened to 64 bits before multiplying, so large sizes do not overflow; a negative side counts
  // as 0.
  const std::uint64_t count = static_cast<std::uint64_t>(std::max(width, 0)) *
                              static_cast<std::uint64_t>(std::max(height, 0));
  // Both refusals come before the header is built, so a refused write leaves the frame's scaling
  // and flags unchanged. This one also keeps the subspan calls below within the pixels.
  if (pixels.size() < count) return "fewer pixels than the image holds";
  if (IsSameFile(path, frame.path())) return kSourceReason;
  // Must come before the encoding loop: it sets the frame's scaling to the 1 and 32768 the header
  // states, and the loop reads the scaling back from the frame.
  const FitsFile header =
      BuildFitsHeader(frame, 1, width, height, stripPlateSolution, extras, options);
  std::vector<unsigned char> bytes;
  header.WriteHeader(bytes);
  AtomicFileWriter file;
  if (!file.Open(path, std::nullopt, AtomicFileWriter::Flush::kWhenReplacing) || !file.Write(bytes))
    return SystemText(file.error());
  // The data go out in pieces through one buffer, so a frame never needs a second copy of
  // itself in memory.
  constexpr std::size_t kPiecePixels = std::size_t{1} << 19;
  // The header's buffer is reused, sized for one piece (524288 pixels, 1 MiB) or for the whole
  // image if that is smaller. An image of 1000000 pixels goes out as 524288 and then 475712.
  bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kPiecePixels, count)) * 2);
  for (std::uint64_t done = 0; done < count; done += kPiecePixels) {
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(kPiecePixels, count - done));
    const std::span<unsigned char> piece = std::span(bytes).first(n * 2);
    EncodePixels16(piece, pixels.subspan(done, n), frame.bzero(), frame.bscale());
    if (!file.Write(piece)) return SystemText(file.error());
  }
  const std::uint64_t data = count * 2;
  // The outer remainder gives no padding when the data already end on a block. With FITS blocks of
  // 2880 bytes, a 100 x 100 image has 20000 bytes, 2720 of them in the last block, so 160 zeros
  // follow.
  bytes.assign(static_cast<std::size_t>((kFitsBlockSize - data % kFitsBlockSize) % kFitsBlockSize),
               0);
  // Commit comes last, after header, data and padding are written; an earlier failure returns
  // without reaching it.
  if (!file.Write(bytes) || !file.Commit()) return SystemText(file.error());
  return std::nullopt;
}

}  // namespace

// With prefix s_ and suffix _c, /d/a.fits gives /d/s_a_c.fits when the extension is kept and
// /d/s_a_c.fit when it is not. An output folder takes the place of the source's folder, and the
// prefix is then left out.
std::string SaveFitsPath(const ImgFrame& frame, std::string_view prefix, bool keepExtension,
                         std::string_view suffix) {
  const std::filesystem::path source(frame.path());
  const std::string extension = source.extension().string();
  std::string name;
  if (keepExtension && IsFitsExtension(extension)) {
    name = source.stem().string() + std::string(suffix) + extension;
  } else if (keepExtension) {
    // The whole file name stays in front, so a.png and a.tif give different outputs, a.png.fit and
    // a.tif.fit.
    name = source.filename().string() + std::string(suffix) + ".fit";
  } else {
    name = source.stem().string() + std::string(suffix) + ".fit";
  }
  if (!frame.outputFolder.empty()) return frame.outputFolder + "/" + name;
  return source.parent_path().string() + "/" + std::string(prefix) + name;
}

bool SaveFits(ImgFrame& frame, const SaveFitsRequest& request) {
  // An empty optional means the file was written, so the answer is its negation.
  return !SaveFitsFailure(frame, request);
}

std::optional<std::string> SaveFitsFailure(ImgFrame& frame, const SaveFitsRequest& request) {
  if (!frame.savingEnabled && !request.force) return "saving is off for this frame";
  if (!frame.outputFolder.empty()) {
    // The folder is emptied before the new file is written, so a later write failure does not
    // bring the old contents back.
    if (request.clearOutputFolder)
      DeleteFolderContents(frame.outputFolder, false, request.protectedFolders);
    std::error_code error;
    // The error is not examined here; a folder that could not be made shows up when the file is
    // opened.
    std::filesystem::create_directories(frame.outputFolder, error);
  }
  const std::string path =
      SaveFitsPath(frame, request.prefix, request.keepExtension, request.suffix);
  // The request's width and height count only together with its own pixels; without those, the
  // frame supplies all three.
  const bool own = request.pixels.empty();
  std::span<const std::uint16_t> pixels = own ? frame.pixels() : request.pixels;
  const std::int32_t width = own ? frame.width() : request.width;
  const std::int32_t height = own ? frame.height() : request.height;
  return WriteFitsData(frame, path, pixels, width, height, request.stripPlateSolution, nullptr,
                       request.options);
}

bool WriteFitsFile(ImgFrame& frame, std::string_view path, std::span<const std::uint16_t> pixels,
                   std::int32_t width, std::int32_t height, bool stripPlateSolution,
                   const FitsExtraCards* extras, const FitsWriteOptions& options) {
  return !WriteFitsData(frame, path, pixels, width, height, stripPlateSolution, extras, options);
}

std::optional<std::string> WriteFitsFileFailure(ImgFrame& frame, std::string_view path,
                                                std::span<const std::uint16_t> pixels,
                                                std::int32_t width, std::int32_t height,
                                                bool stripPlateSolution,
                                                const FitsWriteOptions& options) {
  return WriteFitsData(frame, path, pixels, width, height, stripPlateSolution, nullptr, options);
}

std::optional<std::string> SaveFitsFileBeside(std::span<const std::string> sources, ImgFrame& frame,
                                              std::string_view path,
                                              std::span<const std::uint16_t> pixels,
                                              std::int32_t width, std::int32_t height,
                                              const FitsExtraCards* extras) {
  std::optional<std::string> reason;
  // The whole loaded set is checked before anything is built or opened. WriteFitsData itself
  // compares the path with this frame's source alone.
  if (std::any_of(sources.begin(), sources.end(),
                  [&](const std::string& source) { return IsSameFile(path, source); }))
    reason = kSourceReason;
  else
    reason = WriteFitsData(frame, path, pixels, width, height, false, extras, {});
  if (!reason) return std::nullopt;
  return "Failed to save '" + std::string(path) + "': " + *reason;
}

// Works on a copy of the source's cards, so the frame's stored header is not edited, though its
// scaling and calibration flags are. Without a source header the result starts empty. Later steps
// override the copied cards, so they must follow the copy.
FitsFile BuildFitsHeader(ImgFrame& frame, std::int32_t planes, std::int32_t width,
                         std::int32_t height, bool stripPlateSolution, const FitsExtraCards* extras,
                         const FitsWriteOptions& options) {
  FitsFile header;
  if (frame.header()) {
    for (const FitsCard& card : frame.header()->cards()) header.AppendCardCopy(card);
  }
  frame.SetScaling(1.0, 32768.0);
  SetReal(header, "BSCALE", 1.0);
  SetReal(header, "BZERO", 32768.0);
  if (options.applyQFactor) SetReal(header, "Q_FACTOR", options.qFactor);
  SetAxes(header, planes, width, height);
  if (extras) AddExtras(header, *extras);
  // The source's checksums do not describe the bytes written here.
  header.RemoveCard("CHECKSUM");
  header.RemoveCard("DATASUM");
  // Debayered pixels no longer form a colour mosaic, so the pattern card would mislead a reader.
  if (frame.debayered) header.RemoveCard("BAYERPAT");
  // DATE-OBS now holds the full new time, and the source's separate time card could contradict it.
  if (extras && extras->obsTime) header.RemoveCard("TIME-OBS");
  // Runs after the extras, so it sees the cards they added as well as the source's.
  if (stripPlateSolution) RemoveWCSKeywords(header);
  SetCalStat(frame, header);
  return header;
}

// Merges the steps recorded in the source with those flagged on the frame, and stores the union in
// both. A source value of bd on a frame with flatApplied gives BDF. Letters other than these three
// are not carried over, and with no step applied the card holds an empty string.
void SetCalStat(ImgFrame& frame, FitsFile& header) {
  if (!frame.calstatWanted) return;
  if (const auto value = header.Lookup("CALSTAT")) {
    for (char c : ParseFitsValue(*value)) {
      const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // Or-assignment lets a flag be set here but never cleared, so steps the frame already
      // recorded survive a source that lacks their letter.
      frame.biasApplied |= upper == 'B';
      frame.darkApplied |= upper == 'D';
      frame.flatApplied |= upper == 'F';
    }
  }
  std::string letters;
  if (frame.biasApplied) letters += 'B';
  if (frame.darkApplied) letters += 'D';
  if (frame.flatApplied) letters += 'F';
  SetString(header, "CALSTAT", letters);
}

void AppendPixels16(std::vector<unsigned char>& out, std::span<const std::uint16_t> pixels,
                    double bzero, double bscale) {
  // The old size is taken before growing, so existing bytes stay and the encoded values start
  // right after them.
  const std::size_t start = out.size();
  out.resize(start + pixels.size() * 2);
  EncodePixels16(std::span(out).subspan(start), pixels, bzero, bscale);
}

void EncodePixels16(std::span<unsigned char> out, std::span<const std::uint16_t> pixels,
                    double bzero, double bscale) {
  unsigned char* to = out.data();
  // The shorter side sets the count, so neither span is overrun; an odd last byte of out is left
  // as it was.
  const std::size_t n = std::min(pixels.size(), out.size() / 2);
  // The scaling BuildFitsHeader sets takes this integer path, where every 16-bit value fits and no
  // clamping is needed.
  if (bzero == 32768.0 && bscale == 1.0) return EncodeOffsetSixteenBit(to, pixels.data(), n);
  for (std::size_t i = 0; i < n; ++i) {
    // The fraction is cut toward zero and a zero bscale counts as 1. With bzero 32768 and bscale
    // 2, pixel 32771 gives 1.5 and so 1; with bzero 0 and bscale 1, pixel 40000 is clamped to
    // 32767.
    const double scaled = std::trunc((pixels[i] - bzero) / (bscale != 0.0 ? bscale : 1.0));
    // Goes through a signed integer because converting a negative double straight to an unsigned
    // type is undefined; -1 becomes 0xFFFF.
    const auto word = static_cast<std::uint16_t>(
        static_cast<std::int32_t>(std::clamp(scaled, -32768.0, 32767.0)));
    to[2 * i] = static_cast<unsigned char>(word >> 8);
    to[2 * i + 1] = static_cast<unsigned char>(word & 0xFF);
  }
}
