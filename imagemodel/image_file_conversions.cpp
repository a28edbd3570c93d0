/*
 * Turns one source file into FITS files on behalf of a worker: compressed and camera raw files go
 * through an external helper program, while three-plane colour files are split in this process.
 * Each conversion works out its output path first and takes an output that already exists as
 * finished. That is why a failure has to remove whatever was written, or the next add would use a
 * broken file. Paths are added to the results only on success.
 */
#include "imagemodel/image_file_conversions.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <new>
#include <span>
#include <thread>

#include "foundation/binary_io.h"
#include "foundation/paths.h"
#include "foundation/regular_file.h"
#include "imagemodel/fits_file.h"
#include "platform/process.h"

namespace fs = std::filesystem;

namespace {

std::string Bracketed(std::string_view prefix, std::string_view file, std::string_view suffix) {
  std::string text(prefix);
  text += '[';
  text += file;
  text += ']';
  text += suffix;
  return text;
}

// The log callback may be empty, in which case the line is dropped.
void Log(const ConversionContext& context, const std::string& text) {
  if (context.log) context.log(text);
}

// The file is often not there at all, so the error is ignored; the error_code overload keeps a
// failed removal from throwing.
void RemoveQuietly(const std::string& path) {
  std::error_code ignored;
  fs::remove(fs::path(path), ignored);
}

void Pause(const ConversionContext& context) {
  if (context.failurePauseMs > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(context.failurePauseMs));
}

// Asked before any folder is created or file copied. An error while looking at the path counts as
// missing too.
bool HelperMissing(const ConversionContext& context) {
  std::error_code error;
  if (fs::is_regular_file(fs::path(context.helperPath), error)) return false;
  Log(context, "Error: " + GetFileNamePart(context.helperPath) + " utility not found");
  return true;
}

// The code is the helper's exit code, or -1 when the helper never ran because the copy or the
// start failed.
void LogFailure(const ConversionContext& context, const std::string& file, int code) {
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, "; code=[%i]", code);
  Log(context, Bracketed("Error: Unable to extract ", file, suffix));
}

// Runs the helper; on any failure its output is removed so that a later add never takes a
// broken file as converted.
bool RunHelper(const ConversionContext& context, std::span<const std::string> args,
               const std::string& file, const std::string& output) {
  platform::Process process = platform::Process::Start(fs::path(context.helperPath), args);
  if (!process.started()) {
    LogFailure(context, file, -1);
    Pause(context);
    return false;
  }
  if (!process.Wait(context.timeoutMs)) {
    // Wait for the killed process before removing its output, since one still running could go on
    // writing it.
    process.Kill();
    process.Wait();
    RemoveQuietly(output);
    Log(context, Bracketed("Timed out: Unable to extract ", file, ""));
    Pause(context);
    return false;
  }
  const int code = process.exitCode();
  // Exit code 0 without an output file is a failure as well, and is logged as code=[0].
  if (code != 0 || !FileExists(output)) {
    RemoveQuietly(output);
    LogFailure(context, file, code);
    Pause(context);
    return false;
  }
  return true;
}

}  // namespace

// With conversion folder /out, /data/night1/x.fits.fz becomes /out/night1/x.fits.fz, and the
// folders are created on the way. Errors in creating them are ignored here and show up when the
// copy or the helper fails. Without a conversion folder the source path comes back unchanged,
// which ExtractFzFile uses to decide whether to copy.
std::string ConversionWorkPath(const std::optional<std::string>& conversionFolder,
                               std::string_view source) {
  if (!conversionFolder) return std::string(source);
  std::error_code ignored;
  fs::create_directories(fs::path(*conversionFolder), ignored);
  std::string work = *conversionFolder;
  const std::string sourceFolder = GetFileNamePart(GetDirectoryPart(source));
  if (!sourceFolder.empty()) {
    work += '/';
    work += sourceFolder;
    fs::create_directories(fs::path(work), ignored);
  }
  work += '/';
  work += GetFileNamePart(source);
  return work;
}

bool ExtractFzFile(const ConversionContext& context, const std::string& file,
                   std::vector<std::string>& results) {
  Log(context, Bracketed("Extracting ", file, "..."));
  if (HelperMissing(context)) return false;
  const std::string work = ConversionWorkPath(context.conversionFolder, file);
  // Only the last extension goes: x.fits.fz gives x.fits.
  const std::string output = RemoveExtension(work);
  if (FileExists(output)) {
    Log(context, Bracketed("Success ", file, ""));
    results.push_back(output);
    return true;
  }
  // The helper gets only its input path and writes beside it, so a file bound for the conversion
  // folder is copied there first.
  const bool copied = work != file;
  if (copied && !CopyFileNarrow(file, work, false)) {
    LogFailure(context, file, -1);
    Pause(context);
    return false;
  }
  const std::array<std::string, 1> args = {work};
  const bool ok = RunHelper(context, args, file, output);
  // Done whether or not the helper succeeded. Without the test on copied this would delete the
  // user's own file.
  if (copied) RemoveQuietly(work);
  if (!ok) return false;
  Log(context, Bracketed("Success ", file, ""));
  results.push_back(output);
  return true;
}

bool DecodeRawFile(const ConversionContext& context, const std::string& file,
                   std::vector<std::string>& results) {
  Log(context, Bracketed("Extracting ", file, "..."));
  if (HelperMissing(context)) return false;
  const std::string output =
      RemoveExtension(ConversionWorkPath(context.conversionFolder, file)) + ".fit";
  if (FileExists(output)) {
    Log(context, Bracketed("Success ", file, ""));
    results.push_back(output);
    return true;
  }
  // Unlike the extractor, the decoder is told where to write, so the source needs no copy.
  const std::array<std::string, 2> args = {file, output};
  if (!RunHelper(context, args, file, output)) return false;
  Log(context, Bracketed("Success ", file, ""));
  results.push_back(output);
  return true;
}

namespace {

// In the order of the planes in the file: one index picks the suffix, the filter and the data
// offset.
constexpr std::array<std::string_view, 3> kPlaneSuffixes = {"_r.fit", "_g.fit", "_b.fit"};
constexpr std::array<std::string_view, 3> kPlaneFilters = {"R", "G", "B"};

// Bytes of one plane when all three stand in the file after the header; nothing otherwise.
std::optional<std::uint64_t> PlaneBytes(const FitsFile& fits, std::uint64_t fileSize) {
  // A card that cannot be read leaves its zero, which the check below rejects.
  std::int32_t bitpix = 0, width = 0, height = 0;
  fits.GetInt("BITPIX", bitpix);
  fits.GetInt("NAXIS1", width);
  fits.GetInt("NAXIS2", height);
  // BITPIX is negative for floating-point samples: -64 gives 8 bytes, and 16 gives 2.
  const auto sample = static_cast<std::uint64_t>(std::abs(bitpix / 8));
  const auto header = static_cast<std::uint64_t>(fits.headerSize());
  // The header test keeps the unsigned subtraction below from wrapping round.
  if (width <= 0 || height <= 0 || sample == 0 || header > fileSize) return std::nullopt;
  const std::uint64_t samples =
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  // Divides the space instead of multiplying the samples, which could overflow. With 12 data bytes
  // and 2-byte samples there is room for 12 / 3 / 2 = 2 samples a plane, so a 2 x 2 image is
  // refused.
  if (samples > (fileSize - header) / 3 / sample) return std::nullopt;
  return samples * sample;
}

// One plane at a time: the output's memory is one plane and its header.
bool WritePlane(FitsFile header, std::string_view filter, const RegularFile& source,
                std::uint64_t offset, std::uint64_t planeBytes, const std::string& path) {
  // The header came by value, so these edits do not reach the next plane.
  header.RemoveCard("NAXIS3");
  header.SetCard(FitsValue::Integer(2), "NAXIS", "", true, -1);
  header.SetCard(FitsValue::String(filter), "FILTER", "", true, -1);
  std::vector<unsigned char> bytes;
  header.WriteHeader(bytes);
  const std::size_t dataStart = bytes.size();
  // Rounds up to whole blocks: 8 bytes become 2880, and 2880 stay 2880. The resize fills the
  // padding with zeros.
  const std::uint64_t padded = (planeBytes + kFitsBlockSize - 1) / kFitsBlockSize * kFitsBlockSize;
  try {
    bytes.resize(dataStart + static_cast<std::size_t>(padded), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const std::span plane(bytes.data() + dataStart, static_cast<std::size_t>(planeBytes));
  // A short read stops here, before anything is written.
  return ReadFullyAt(source.fd.get(), offset, plane) && WriteFileAtomic(path, bytes);
}

}  // namespace

// kNotColour means the file can be taken as it is, while kFailed means it gives nothing.
ColourSplit SplitColourFits(const std::string& file, std::vector<std::string>& results,
                            const AddLogFn& log) {
  FitsFile fits;
  std::int32_t planes = 0;
  if (!fits.Read(file, false) || !fits.GetInt("NAXIS3", planes) || planes != 3)
    return ColourSplit::kNotColour;

  const std::string stem = RemoveExtension(file);
  std::array<std::string, 3> names;
  bool allExist = true;
  for (std::size_t i = 0; i < names.size(); ++i) {
    names[i] = stem + std::string(kPlaneSuffixes[i]);
    allExist = allExist && FileExists(names[i]);
  }
  // Reuse needs all three; if one is missing, all are written again.
  if (allExist) {
    results.insert(results.end(), names.begin(), names.end());
    return ColourSplit::kSplit;
  }

  const std::optional<RegularFile> source = OpenRegularFile(file);
  const std::optional<std::uint64_t> planeBytes =
      source ? PlaneBytes(fits, source->size) : std::nullopt;
  bool ok = planeBytes.has_value();
  // The planes lie back to back after the header: with a 2880-byte header and 8-byte planes they
  // start at 2880, 2888 and 2896. The first failure ends the loop.
  for (std::size_t i = 0; ok && i < names.size(); ++i)
    ok = WritePlane(fits, kPlaneFilters[i], *source,
                    static_cast<std::uint64_t>(fits.headerSize()) + i * *planeBytes, *planeBytes,
                    names[i]);
  if (!ok) {
    for (const std::string& name : names) RemoveQuietly(name);
    if (log) log(Bracketed("Error: Unable to split ", file, ""));
    return ColourSplit::kFailed;
  }
  results.insert(results.end(), names.begin(), names.end());
  if (log) log(Bracketed("[ OK ] Extracted ", file, ""));
  return ColourSplit::kSplit;
}
