/*
 * Registers a series of exposures on a common reference pixel and copies time cards from
 * compressed originals into the files derived from them. DecamSeriesFiles supplies the file list
 * for each task. For registration, GetMedianCrpix finds the typical reference pixel of the series,
 * and its result has to be in the settings before AlignDecamImages runs, because AlignDecamImage
 * measures each shift against those values. Images are moved by whole pixels, as raw bytes without
 * resampling. InsertDecamTimeKeywords works independently of the alignment and rewrites the
 * derived files in place.
 */
#include "legacy/decam_registration.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/binary_io.h"
#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "imagemodel/fits_file.h"
#include "platform/atomic_file_writer.h"
#include "platform/message_box.h"

namespace fs = std::filesystem;

namespace {

void Error(const std::string& text) {
  platform::MessageBox({}, text, "Error", platform::MB_OK | platform::MB_ICONERROR);
}

template <typename... Args>
std::string Printf(const char* format, Args... args) {
  // Longer messages are cut at 1199 characters, which can shorten a long path.
  char text[1200];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsImageName(const std::string& name) {
  const std::string ext = Lower(GetExtension(name));
  return ext == "fits" || ext == "fit" || ext == "fts";
}

// Drops the fraction, so 1024.5 gives 1024. A missing card counts as 0 and cannot be told from a
// real 0.
int IntegerCard(const FitsFile& f, const char* key) {
  double v = 0;
  if (!f.GetDouble(key, v)) return 0;
  return static_cast<int>(v);
}

// Rounds up to whole FITS blocks: 2880 stays 2880, and 2881 becomes 5760.
std::size_t Padded(std::size_t n) {
  return (n + 2879) / 2880 * 2880;
}

// The card of the compressed file's primary header, else of its first extension that has it
// (the compressed image's own header).
bool SourceCard(const FitsFile& f, const char* key, FitsCard& card) {
  if (f.GetCard(key, card)) return true;
  for (const FitsFile& e : f.extensions())
    if (e.GetCard(key, card)) return true;
  return false;
}

}  // namespace

// Gives full paths in sorted order, so the numbering in the log is repeatable. An empty result has
// already been reported in a message box, and callers simply loop over nothing.
std::vector<std::string> DecamSeriesFiles(const DecamSettings& s, bool compressed) {
  const std::string folder = GetDirectoryPart(s.imagePath);
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    Error("Unable to open directory");
    return {};
  }
  std::vector<std::string> files;
  for (const auto& e : it) {
    if (e.is_directory(ec)) continue;
    const std::string name = e.path().filename().string();
    const std::string path = folder + "/" + name;
    // The comparison is exact, including case and separator, so imagePath must be spelled as
    // folder, "/" and name.
    if (!s.processAll && path != s.imagePath) continue;
    // Compressed files are recognised by ".fits.fz" anywhere in the name and in lower case only;
    // plain images by their extension in any case.
    if (compressed ? name.find(".fits.fz") != std::string::npos : IsImageName(name))
      files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) Error("No eligible files; check filename");
  return files;
}

// The median keeps a few badly pointed frames from moving the reference. Each axis is sorted on
// its own, so the two results may come from different files. Unreadable files are left out, but a
// file without the cards counts with 0.
std::pair<int, int> GetMedianCrpix(const DecamSettings& s, const DecamLog& log) {
  const auto files = DecamSeriesFiles(s, false);
  std::vector<int> c1, c2;
  const int n = static_cast<int>(files.size());
  for (int i = 0; i < n; ++i) {
    FitsFile f;
    if (!f.Read(files[std::size_t(i)], false)) {
      log("Error: Could not read FITS header");
      continue;
    }
    const int p1 = IntegerCard(f, "CRPIX1");
    const int p2 = IntegerCard(f, "CRPIX2");
    log(Printf("[%i/%i]: %i, %i", i + 1, n, p1, p2));
    c1.push_back(p1);
    c2.push_back(p2);
  }
  std::sort(c1.begin(), c1.end());
  std::sort(c2.begin(), c2.end());
  // For an even count this takes the upper middle value; without any readable file the result is
  // 0.
  const int m1 = c1.empty() ? 0 : c1[c1.size() / 2];
  const int m2 = c2.empty() ? 0 : c2[c2.size() / 2];
  log("Finished");
  log(Printf("Median CRPix1='%i'", m1));
  log(Printf("Median CRPix2='%i'", m2));
  return {m1, m2};
}

// Gives the offset from an output pixel to its source pixel: source x = output x + dx. With p1 =
// 1010, the median c = 1000, w = 2000 and a canvas width of 2200, dx = 1010 - 100 - 1000 = -90.
// Source pixel 1010 then lands at 1100, which is the median position plus the 100 pixels of border
// that centre the image.
std::pair<int, int> DecamAlignmentShift(int p1, int p2, int w, int h, int c, int r,
                                        DecamCanvasSize size) {
  return {p1 + (w - size.width) / 2 - c, p2 + (h - size.height) / 2 - r};
}

// Copies one image, shifted, into a canvas of the requested size. The input is checked completely
// before the output file is opened, so a bad input creates no output.
bool AlignDecamImage(const std::string& path, const std::string& outPath, int i, int n,
                     const DecamSettings& s, DecamCanvasSize size, const DecamLog& log) {
  FitsFile header;
  if (!header.Read(path, false)) {
    log("Error: Could not read FITS header");
    return false;
  }
  std::int32_t depth = 0, w = 0, h = 0;
  header.GetInt("BITPIX", depth);
  header.GetInt("NAXIS1", w);
  header.GetInt("NAXIS2", h);
  // Only 32-bit float images are accepted, because the copying below assumes 4 bytes per pixel.
  if (depth != -32) {
    log(Printf("Error: nBpp='%i'; expected '%i'", depth, -32));
    return false;
  }
  if (w <= 0 || h <= 0) {
    log("Error: Could not read FITS header");
    return false;
  }
  // Calculated in 64 bits, since a large image would overflow an int.
  const long long bytes = static_cast<long long>(w) * h * 4;
  log(Printf("[%i/%i] bytes_per_pixel=%i, nWidth=%i, nHeight=%i", i, n, 4, w, h));
  log(Printf("[%i/%i]: Allocating %lld bytes (%lld MB)", i, n, bytes, bytes / 1048576));
  log(Printf("[%i/%i]: Reading image data from file...", i, n));
  const auto file =
      ReadWholeFile(path, std::uint64_t(header.headerSize()) + std::uint64_t(bytes) + (1u << 20));
  if (!file) {
    log("Error: Unable to open file for reading");
    return false;
  }
  const long long available = static_cast<long long>(file->size()) - header.headerSize();
  // The row copies below rely on this check, as they do not test the source length again.
  if (available < bytes) {
    log(Printf("Error: nBytesRead != data_num_bytes (%lld != %lld)", std::max(0LL, available),
               bytes));
    return false;
  }
  const unsigned char* source = file->data() + header.headerSize();
  log(Printf("[%i/%i]: Read OK", i, n));
  const int p1 = IntegerCard(header, "CRPIX1");
  const int p2 = IntegerCard(header, "CRPIX2");
  const auto [dx, dy] = DecamAlignmentShift(p1, p2, w, h, s.medianCrpix1, s.medianCrpix2, size);
  log(Printf("[%i/%i]: Creating output file", i, n));
  AtomicFileWriter out;
  if (!out.Open(outPath, std::nullopt, AtomicFileWriter::Flush::kWhenReplacing)) {
    log(Printf("Error: Unable to open '%s' for writing", outPath.c_str()));
    return false;
  }
  header.SetCard(FitsValue::Integer(size.width), "NAXIS1", "", true, -1);
  header.SetCard(FitsValue::Integer(size.height), "NAXIS2", "", true, -1);
  // The pixels move by (dx, dy): the reference pixel moves with them.
  for (const auto& [key, shift] : {std::pair{"CRPIX1", dx}, std::pair{"CRPIX2", dy}}) {
    // The whole-pixel shift is subtracted from the full value, so a fractional reference pixel
    // keeps its fraction. A file without the card does not gain one.
    double v = 0;
    if (header.GetDouble(key, v)) header.SetCard(FitsValue::Real(v - shift), key, "", false, -1);
  }
  log(Printf("[%i/%i]: Saving FITS header to output file", i, n));
  std::vector<unsigned char> head;
  header.WriteHeader(head);
  bool ok = out.Write(std::span<const unsigned char>(head));
  log(Printf("[%i/%i]: Allocating memory for output file", i, n));
  log(Printf("[%i/%i]: Performing alignment...", i, n));
  log(Printf("[%i/%i]: Saving image data to output file...", i, n));
  // One output row is reused for the whole image, so the canvas is never held in memory. The bytes
  // keep the order they have in the file.
  std::vector<unsigned char> row(std::size_t(size.width) * 4);
  for (int y = 0; y < size.height && ok; ++y) {
    // Clearing the row each time makes everything outside the source image 0 and removes what the
    // previous row left behind.
    std::fill(row.begin(), row.end(), 0);
    const int sy = y + dy;
    if (sy >= 0 && sy < h) {
      // The range of output columns whose source column x + dx lies inside the image. With dx =
      // -90, w = 2000 and a width of 2200 it runs from 90 up to, but not including, 2090, which is
      // the full 2000 columns.
      const int x0 = std::max(0, -dx);
      const int x1 = std::min(size.width, w - dx);
      // A shift larger than the image leaves no overlap, and the row stays 0.
      if (x1 > x0)
        std::copy_n(source + (std::size_t(sy) * w + std::size_t(x0 + dx)) * 4,
                    std::size_t(x1 - x0) * 4, row.begin() + std::ptrdiff_t(x0) * 4);
    }
    ok = out.Write(std::span<const unsigned char>(row));
  }
  const std::size_t dataBytes = std::size_t(size.width) * std::size_t(size.height) * 4;
  const std::vector<unsigned char> fill(Padded(dataBytes) - dataBytes, 0);
  // Commit is reached only when the header, all rows and the padding were written; any earlier
  // failure skips it.
  ok = ok && out.Write(std::span<const unsigned char>(fill)) && out.Commit();
  if (!ok) {
    log(Printf("Error: Unable to open '%s' for writing", outPath.c_str()));
    return false;
  }
  log(Printf("[%i/%i]: Save OK", i, n));
  return true;
}

void AlignDecamImages(const DecamSettings& s, const DecamLog& log, DecamCanvasSize size) {
  // The results go to a folder beside the source folder, with "_a" added to its name, so a later
  // run does not pick them up as input.
  const std::string folder = GetDirectoryPart(s.imagePath) + "_a";
  const auto files = DecamSeriesFiles(s, false);
  std::error_code ec;
  fs::create_directories(folder, ec);
  const int n = static_cast<int>(files.size());
  for (int i = 0; i < n; ++i) {
    const std::string& path = files[std::size_t(i)];
    log(Printf("[%i/%i] %s", i + 1, n, path.c_str()));
    // The result is not checked: a failed image has logged its reason, and the series goes on.
    AlignDecamImage(path, folder + "/REG_" + GetFileNamePart(path), i + 1, n, s, size, log);
  }
  log("Finished All.");
}

// Removes two extensions because the compressed name ends in ".fits.fz".
std::string DerivedDecamFile(const std::string& compressedPath) {
  return RemoveExtension(RemoveExtension(compressedPath)) + "m4.fits";
}

void InsertDecamTimeKeywords(const DecamSettings& s, const DecamLog& log) {
  const auto files = DecamSeriesFiles(s, true);
  const int n = static_cast<int>(files.size());
  for (int i = 0; i < n; ++i) {
    const std::string& compressed = files[std::size_t(i)];
    const std::string derived = DerivedDecamFile(compressed);
    FitsFile source, target;
    // Pairs are skipped without a message when either file cannot be read, for example when no
    // derived file was made.
    if (!source.Read(compressed, false) || !target.Read(derived, false)) continue;
    log(Printf("[%i/%i] %s", i + 1, n, compressed.c_str()));
    const auto bytes = ReadWholeFile(derived, std::uint64_t{64} << 30);
    if (!bytes || bytes->size() < std::size_t(target.headerSize())) continue;
    for (const char* key : {"DATE-OBS", "EXPTIME"}) {
      FitsCard card;
      // Tested before the old card is removed, so a key that the source lacks leaves the derived
      // file's own card in place.
      if (!SourceCard(source, key, card)) continue;
      while (target.GetCard(key, card)) target.RemoveCard(key);  // a second run replaces them
      // Fetched a second time because the loop above reads the target's old card into the same
      // variable.
      SourceCard(source, key, card);
      target.AppendCardCopy(card);
    }
    std::vector<unsigned char> out;
    target.WriteHeader(out);
    // Only the header is rebuilt; the bytes from headerSize onward are appended unchanged.
    out.insert(out.end(), bytes->begin() + target.headerSize(), bytes->end());
    // A failed write is logged and the next file is still processed.
    if (const auto failure = WriteWholeFile(derived, std::span<const unsigned char>(out), "x"))
      log("Error: " + CouldNotWriteText(derived));
  }
  log("Finished All.");
}
