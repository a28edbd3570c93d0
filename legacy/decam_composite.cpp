/*
 * Builds one mosaic per exposure from the files that the detectors' folders hold for it.
 * CreateDecamComposites picks the file names from one detector's folder and hands each to
 * CreateCombineImage, which looks for the same name in the sibling folders, loads the pixels into
 * the shared layout, levels the backgrounds, places the detectors on a canvas, crops it if asked
 * and saves it. The layout vector is the state that passes through all these steps: an empty pixel
 * vector means that a detector has no data, and the later steps skip it. Pixels are physical
 * values in memory and are converted back to stored values only when saving.
 */
#include "legacy/decam_composite.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"
#include "improc/background_samplers.h"
#include "platform/message_box.h"

namespace fs = std::filesystem;

namespace {

// Distances between neighbouring layout columns and rows in unbinned pixels; PlaceDetectors
// divides them by the bin.
constexpr double kColumnPixels = 4152;
constexpr double kRowPixels = 2196;
// The canvas before binning. A bin of 10 gives 2891 x 2615, as the integer division drops the
// remainder.
constexpr int kCanvasWidth = 28912;
constexpr int kCanvasHeight = 26156;

// Each tuple holds the name, the column, the column adjustment and the row adjustment, in that
// order; the columns may be halves.
struct LayoutRow {
  double row;
  std::vector<std::tuple<const char*, double, double, double>> detectors;
};

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // plain char can hold for non-ASCII bytes.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void Error(const std::string& text) {
  platform::MessageBox({}, text, "Error", platform::MB_OK | platform::MB_ICONERROR);
}

std::string Printf(const char* format, const std::string& name, double a, double b) {
  char text[400];
  std::snprintf(text, sizeof text, format, name.c_str(), a, b);
  return text;
}

double Background(const DecamDetector& d) {
  return EstimateBackgroundMedian(PixelFrame{d.pixels, d.width, d.height});
}

// Searches the folder for the name without regard to case, because the caller passes it in lower
// case and a direct open could miss the file on a case-sensitive file system. If several names
// match, the last one that can be read stays. Without a readable match the detector keeps the
// empty pixels the caller gave it.
void AddDetectorData(const std::string& detectorFolder, const std::string& fileName,
                     DecamDetector& detector) {
  std::error_code ec;
  fs::directory_iterator it(detectorFolder, ec);
  if (ec) {
    Error(
        "AddDetectorData: FindFirstFile(...) returned INVALID_HANDLE_VALUE for detector "
        "directory");
    return;
  }
  for (const auto& e : it) {
    const std::string name = e.path().filename().string();
    if (Lower(name) != Lower(fileName)) continue;
    if (ReadDetectorImage(detectorFolder + "/" + name, detector))
      detector.background = Background(detector);
  }
}

bool SaveComposite(const std::vector<DecamDetector>& layout, const std::string& path,
                   const DecamCanvas& canvas) {
  // The first detector with data, in layout order, lends its header to the mosaic. With no data at
  // all there is nothing to save.
  const auto source = std::find_if(layout.begin(), layout.end(),
                                   [](const DecamDetector& d) { return !d.pixels.empty(); });
  if (source == layout.end() || !source->header) return false;
  // Works on a copy, so the new image size does not reach the detector's own header.
  FitsFile header = *source->header;
  double scale = 1, zero = 0;
  // The scale is a divisor below, so a missing or zero BSCALE becomes 1.
  if (!header.GetDouble("BSCALE", scale) || scale == 0) scale = 1;
  if (!header.GetDouble("BZERO", zero)) zero = 0;
  header.SetCard(FitsValue::Integer(canvas.width), "NAXIS1", "", true, -1);
  header.SetCard(FitsValue::Integer(canvas.height), "NAXIS2", "", true, -1);
  std::vector<unsigned char> out;
  header.WriteHeader(out);
  out.reserve(out.size() + canvas.pixels.size() * 2 + 2880);
  for (std::uint16_t v : canvas.pixels) {
    // Reverses the conversion of ReadDetectorImage. With BZERO 32768 and BSCALE 1, a pixel of 2000
    // becomes -30768, stored as the bytes 87 D0 in hex. The step through int32 is needed because
    // converting a negative double straight to an unsigned type is undefined.
    const auto s = static_cast<std::uint16_t>(
        static_cast<std::int32_t>(std::clamp(std::trunc((v - zero) / scale), -32768.0, 65535.0)));
    // FITS stores the high byte first.
    out.push_back(static_cast<unsigned char>(s >> 8));
    out.push_back(static_cast<unsigned char>(s & 0xff));
  }
  // FITS data must fill whole blocks of 2880 bytes; rounding up adds nothing when the size already
  // fits.
  out.resize((out.size() + 2879) / 2880 * 2880, 0);
  return !WriteWholeFile(path, std::span<const unsigned char>(out), "x").has_value();
}

}  // namespace

// Builds the table that fixes where each detector lies. Every row is centred on column 3, so rows
// with an even number of detectors use half columns: four run from 1.5 to 4.5, seven from 0 to 6.
// The order also matters: it decides whose header the mosaic gets and which detector is drawn last
// where two overlap.
std::vector<DecamDetector> InitDetectorLayout() {
  const std::vector<LayoutRow> rows = {
      {0, {{"S31", 2, 3, 1}, {"S30", 3, 0, 0}, {"S29", 4, 1, 2}}},
      {1, {{"S28", 1.5, 3, 0}, {"S27", 2.5, 2, -1}, {"S26", 3.5, 2, 0}, {"S25", 4.5, 1, 1}}},
      {2,
       {{"S24", 1, 3, 0},
        {"S23", 2, 2, -2},
        {"S22", 3, 2, -2},
        {"S21", 4, 1, -1},
        {"S20", 5, 1, 0}}},
      {3,
       {{"S19", 0.5, 4, 0},
        {"S18", 1.5, 2, -2},
        {"S17", 2.5, 1, -2},
        {"S16", 3.5, 2, -2},
        {"S15", 4.5, 3, -1},
        {"S14", 5.5, 2, 1}}},
      {4,
       {{"S13", 0.5, 3, 0},
        {"S12", 1.5, 0, -2},
        {"S11", 2.5, 0, -2},
        {"S10", 3.5, 2, -2},
        {"S9", 4.5, 3, 0},
        {"S8", 5.5, 2, 1}}},
      {5,
       {{"S7", 0, 4, 0},
        {"S6", 1, 0, 0},
        {"S5", 2, 0, -1},
        {"S4", 3, 0, -2},
        {"S3", 4, 2, 0},
        {"S2", 5, 3, -1},
        {"S1", 6, 2, 0}}},
      {6,
       {{"N7", 0, 5, 1},
        {"N6", 1, 2, 0},
        {"N5", 2, 1, 0},
        {"N4", 3, 1, 0},
        {"N3", 4, 3, 0},
        {"N2", 5, 4, 0},
        {"N1", 6, 2, 0}}},
      {7,
       {{"N13", 0.5, 4, 2},
        {"N12", 1.5, 0, 1},
        {"N11", 2.5, 0, 1},
        {"N10", 3.5, 3, 0},
        {"N9", 4.5, 4, 0},
        {"N8", 5.5, 3, 0}}},
      {8,
       {{"N19", 0.5, 4, 0},
        {"N18", 1.5, 1, 1},
        {"N17", 2.5, 1, 2},
        {"N16", 3.5, 2, 1},
        {"N15", 4.5, 4, 0},
        {"N14", 5.5, 3, -1}}},
      {9,
       {{"N24", 1, 3, 0}, {"N23", 2, 2, 1}, {"N22", 3, 1, 2}, {"N21", 4, 2, 1}, {"N20", 5, 2, -1}}},
      {10, {{"N28", 1.5, 3, 0}, {"N27", 2.5, 2, 2}, {"N26", 3.5, 3, 0}, {"N25", 4.5, 2, -1}}},
      {11, {{"N31", 2, 3, 0}, {"N30", 3, 0, 0}, {"N29", 4, 1, -1}}},
  };
  std::vector<DecamDetector> layout;
  for (const LayoutRow& r : rows) {
    for (const auto& [name, column, columnAdj, rowAdj] : r.detectors) {
      DecamDetector d;
      d.name = name;
      d.column = column;
      d.row = r.row;
      d.columnAdjustment = columnAdj;
      d.rowAdjustment = rowAdj;
      layout.push_back(std::move(d));
    }
  }
  return layout;
}

// All checks come before the first write to the detector, so a failed read leaves it as it was;
// CreateCombineImage therefore clears the pixels beforehand.
bool ReadDetectorImage(const std::string& path, DecamDetector& detector) {
  FitsFile file;
  if (!file.Read(path, true)) return false;
  std::int32_t depth = 0, width = 0, height = 0;
  if (!file.GetInt("BITPIX", depth) || !file.GetInt("NAXIS1", width) ||
      !file.GetInt("NAXIS2", height) || depth != 16 || width <= 0 || height <= 0)
    return false;
  double scale = 1, zero = 0;
  if (!file.GetDouble("BSCALE", scale)) scale = 1;
  if (!file.GetDouble("BZERO", zero)) zero = 0;
  // Multiplied as size_t, since the product of two ints could overflow.
  const std::size_t count = std::size_t(width) * std::size_t(height);
  const auto data = file.data();
  if (data.size() < count * 2) return false;
  detector.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Joins two big-endian bytes into a signed value: 87 D0 in hex is -30768, and with BZERO 32768
    // it becomes the physical value 2000. Results outside 0 to 65535 are clamped.
    const auto s = static_cast<std::int16_t>((data[2 * i] << 8) | data[2 * i + 1]);
    detector.pixels[i] = static_cast<std::uint16_t>(
        static_cast<std::int32_t>(std::clamp(std::trunc(s * scale + zero), 0.0, 65535.0)));
  }
  detector.width = width;
  detector.height = height;
  // The move comes last because the pixels are read from this file's data above. SaveComposite
  // needs the header later.
  detector.header = std::move(file);
  return true;
}

void NormalizeDetectorBackgrounds(std::vector<DecamDetector>& layout, const DecamLog& log) {
  std::vector<double> levels;
  for (const DecamDetector& d : layout)
    if (!d.pixels.empty()) levels.push_back(d.background);
  std::sort(levels.begin(), levels.end());
  // For an even count this is the upper of the two middle values: 1000 and 2000 give 2000, while
  // 500, 2000 and 4000 also give 2000.
  const double reference = levels.empty() ? 0.0 : levels[levels.size() / 2];
  for (DecamDetector& d : layout) {
    if (d.pixels.empty()) {
      log("'" + d.name + "': NULL");
      continue;
    }
    const double old = d.background;
    // A background of 0 or less gives no usable factor, so such a detector keeps its pixels.
    if (old > 0) {
      const double factor = reference / old;
      // Against a reference of 2000, a detector at 500 is multiplied by 4, so a pixel of 1500
      // becomes 6000. Bright pixels stop at 65535 instead of wrapping round.
      for (std::uint16_t& p : d.pixels)
        p = static_cast<std::uint16_t>(std::min(65535.0, std::max(0.0, p * factor)));
      // Measured again, because truncation and clamping can move the median slightly off the
      // reference.
      d.background = Background(d);
    }
    log(Printf("'%s': Old bkgnd=%.0f  New bkgnd=%.0f", d.name, old, d.background));
  }
}

// Copies the detectors into the canvas in layout order; where two overlap, the later one wins. The
// bin must be at least 1, and the detector images must already be binned by that amount, because
// pixels are copied one to one.
void PlaceDetectors(const std::vector<DecamDetector>& layout, int bin, bool instCal,
                    DecamCanvas& canvas, const DecamLog& log) {
  // Width of the border left out on each side: 32 unbinned pixels, but at least 4 binned ones. A
  // bin of 4 gives 8, a bin of 10 gives 4.
  const int m = std::max(4, 32 / bin);
  const double b = bin;
  for (const DecamDetector& d : layout) {
    if (d.pixels.empty()) {
      log("'" + d.name + "': NULL");
      continue;
    }
    // The grid position is truncated before the adjustment is added, and this can matter by a
    // pixel. For S1 with a bin of 10, 415.2 * 6 = 2491.2 becomes 2491, and adding 0.8 still gives
    // 2491; without the inner step the sum would reach 2492.
    const int x0 = static_cast<int>(
        std::trunc(std::trunc(kColumnPixels / b * d.column) + 4.0 / b * d.columnAdjustment));
    const int y0 = static_cast<int>(
        std::trunc(std::trunc(kRowPixels / b * d.row) + 4.0 / b * d.rowAdjustment));
    for (int j = m; j < d.height - m; ++j) {
      for (int i = m; i < d.width - m; ++i) {
        // Normally only the rows are reversed, so row 0 of the detector lands at the bottom of its
        // area. With instCal the axes are swapped as well: detector rows run along x, reversed,
        // and detector columns along y.
        const int x = instCal ? x0 + (d.height - 1 - j) : x0 + i;
        const int y = instCal ? y0 + i : y0 + (d.height - 1 - j);
        // Detectors may reach beyond the canvas; those pixels are dropped.
        if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) continue;
        canvas.pixels[std::size_t(y) * canvas.width + x] = d.pixels[std::size_t(j) * d.width + i];
      }
    }
  }
}

// The percentage is the share of each side that is kept, and the rest is cut evenly from both
// ends. At 90 percent a width of 7228 gives trunc(722.8) / 2 = 361 per side and leaves 6506.
// Halving as an integer means an odd remainder keeps one more pixel.
DecamCanvas CropCanvas(const DecamCanvas& c, double cropPercent) {
  const double g = (100.0 - cropPercent) / 100.0;
  const int cx = static_cast<int>(std::trunc(c.width * g)) / 2;
  const int cy = static_cast<int>(std::trunc(c.height * g)) / 2;
  DecamCanvas out;
  out.width = c.width - 2 * cx;
  out.height = c.height - 2 * cy;
  out.pixels.resize(std::size_t(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    std::copy_n(c.pixels.begin() + std::ptrdiff_t(std::size_t(y + cy) * c.width + cx), out.width,
                out.pixels.begin() + std::ptrdiff_t(std::size_t(y) * out.width));
  return out;
}

// The folder is that of one detector; its siblings under the same parent supply the others. The
// layout's pixels and headers are released at the end, so the same layout can serve the next
// exposure.
bool CreateCombineImage(const DecamSettings& s, std::vector<DecamDetector>& layout,
                        const std::string& folder, const std::string& fileName,
                        const DecamLog& log) {
  const std::string root = folder + "/..";
  std::error_code ec;
  fs::directory_iterator it(root, ec);
  if (ec) {
    Error(
        "CreateCombineImage: FindFirstFile(...) returned INVALID_HANDLE_VALUE for upper "
        "directory");
    return false;
  }
  std::vector<std::string> folders;
  for (const auto& e : it)
    if (e.is_directory(ec)) folders.push_back(e.path().filename().string());
  // Directory order is unspecified; sorting makes the order of loading and logging repeatable.
  std::sort(folders.begin(), folders.end());
  for (const std::string& name : folders) {
    if (name.size() > 20) continue;
    const auto d = std::find_if(layout.begin(), layout.end(),
                                [&](const DecamDetector& x) { return x.name == Upper(name); });
    // Folders that name no detector are passed over, which includes the output folder "combined".
    if (d == layout.end()) continue;
    log("Adding detector data for '" + root + "/" + name + "' (filename='" + fileName + "')");
    // Cleared first, so that a missing or unreadable file leaves the detector empty and not with
    // pixels from a folder read earlier.
    d->pixels.clear();
    AddDetectorData(root + "/" + name, fileName, *d);
  }
  log("Normalizing images...");
  NormalizeDetectorBackgrounds(layout, log);
  log("Creating composite image...");
  // A bin of 0 or less counts as 1, as the canvas size and the placement divide by it.
  const int b = std::max(1, s.binAmount);
  DecamCanvas canvas;
  canvas.width = kCanvasWidth / b;
  canvas.height = kCanvasHeight / b;
  // Gaps between detectors and places of absent detectors stay 0.
  canvas.pixels.assign(std::size_t(canvas.width) * canvas.height, 0);
  log("Populating composite image...");
  PlaceDetectors(layout, b, s.instCal, canvas, log);
  if (s.cropPercent != 100.0) {
    log("Cropping composite image...");
    canvas = CropCanvas(canvas, s.cropPercent);
    log("Saving cropped composite image...");
  } else {
    log("Saving composite image...");
  }
  bool saved = false;
  // create_directories returns false when the folder already exists, so its presence is checked
  // separately.
  if (fs::create_directories(root + "/combined", ec) || fs::is_directory(root + "/combined", ec))
    saved = SaveComposite(layout, root + "/combined/" + fileName, canvas);
  // Frees the memory as well as the contents, since a full set of detectors is large and further
  // exposures may follow.
  for (DecamDetector& d : layout) {
    d.pixels.clear();
    d.pixels.shrink_to_fit();
    d.header.reset();
  }
  return saved;
}

void CreateDecamComposites(const DecamSettings& s, std::vector<DecamDetector>& layout,
                           const DecamLog& log) {
  const std::string folder = GetDirectoryPart(s.imagePath);
  const std::string chosen = Lower(GetFileNamePart(s.imagePath));
  std::error_code ec;
  std::vector<std::string> names;
  // If the folder cannot be opened, the iterator equals the end and the loop does not run; only
  // the closing message is logged.
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (!e.is_directory(ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string lower = Lower(name);
    // The length test excludes a file called just ".fit", which has no name before its extension.
    if (lower.size() < 5 || !(lower.ends_with(".fits") || lower.ends_with(".fit"))) continue;
    if (!s.processAll && lower != chosen) continue;
    log("Processing: '" + folder + "/" + name + "'");
    // The lower-case name is used for the search and for the output file. The result is not looked
    // at, so one failed exposure does not stop the rest.
    CreateCombineImage(s, layout, folder, lower, log);
  }
  log("All finished.");
}
