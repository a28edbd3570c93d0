// Draws the graphs' artwork into every folder named on the command line: the plot-symbol strips
// symbols1.png (64 symbols), symbols2.png (32 outlined), symbols3.png (6 symbols), the six
// axis-range arrows and the satellite viewer's icons in artsat/. Pure magenta is the transparent
// colour. Usage: varnu_chart_artwork FOLDER..., or --help.

#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/tool_command_line.h"

namespace {

constexpr const char* kProgram = "varnu_chart_artwork";
constexpr const char* kUsage =
    "usage: varnu_chart_artwork FOLDER...\n"
    "       varnu_chart_artwork --help\n"
    "Draws the graphs' plot symbols, axis-range arrows and the satellite viewer's icons into\n"
    "each FOLDER (made when missing).\n";

struct Rgb {
  std::uint8_t r, g, b;
};

constexpr Rgb kKey{255, 0, 255};
constexpr Rgb kInk{0, 0, 0};
constexpr int kCell = 32;
constexpr int kRows = 9;
constexpr int kSizes[kRows] = {3, 5, 7, 9, 11, 13, 3, 5, 7};
constexpr int kFilledRows = 6;

struct Picture {
  int width, height;
  std::vector<Rgb> pixels;
  Picture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, kKey) {}
  void Set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < width && y < height)
      pixels[static_cast<std::size_t>(y) * width + x] = c;
  }
};

bool WritePng(const Picture& p, const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(p.width);
  image.height = static_cast<png_uint_32>(p.height);
  image.format = PNG_FORMAT_RGB;
  const std::string temp = path + ".part";
  if (!png_image_write_to_file(&image, temp.c_str(), 0, p.pixels.data(), p.width * 3, nullptr)) {
    std::fprintf(stderr, "varnu_chart_artwork: cannot write %s: %s\n", path.c_str(), image.message);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

// Shapes by a signed inside test on the offset from the cell centre, half size r.
enum Shape { kSquare, kDiamond, kCircle, kTriangleUp, kTriangleDown, kPlus, kCross, kStar };

bool Inside(Shape shape, double dx, double dy, double r) {
  const double ax = std::fabs(dx), ay = std::fabs(dy);
  switch (shape) {
    case kSquare:
      return ax <= r && ay <= r;
    case kDiamond:
      return ax + ay <= r;
    case kCircle:
      return dx * dx + dy * dy <= (r + 0.5) * (r + 0.5);
    case kTriangleUp:
      return dy <= r && dy >= -r && ax <= (dy + r) / 2.0 + 0.5;
    case kTriangleDown:
      return dy <= r && dy >= -r && ax <= (r - dy) / 2.0 + 0.5;
    case kPlus:
      return (ax <= r / 3.0 + 0.5 && ay <= r) || (ay <= r / 3.0 + 0.5 && ax <= r);
    case kCross:
      return ax <= r && ay <= r && std::fabs(ax - ay) <= r / 3.0 + 0.5;
    case kStar:
      return (ax + ay <= r) || (ax <= 0.5 && ay <= r) || (ay <= 0.5 && ax <= r);
  }
  return false;
}

// One cell: solid (fill inside, ink rim) or hollow (rim only, the inside stays transparent).
void DrawCell(Picture& p, int column, int row, Shape shape, Rgb fill, bool solid) {
  const double r = (kSizes[row] - 1) / 2.0;
  const int cx = column * kCell + kCell / 2, cy = row * kCell + kCell / 2;
  for (int y = -kCell / 2; y < kCell / 2; ++y) {
    for (int x = -kCell / 2; x < kCell / 2; ++x) {
      if (!Inside(shape, x, y, r)) continue;
      const bool rim = !Inside(shape, x - 1, y, r) || !Inside(shape, x + 1, y, r) ||
                       !Inside(shape, x, y - 1, r) || !Inside(shape, x, y + 1, r);
      if (rim)
        p.Set(cx + x, cy + y, solid ? kInk : fill);
      else if (solid)
        p.Set(cx + x, cy + y, fill);
    }
  }
}

// 64 symbols: eight shapes in eight colours; filled rows solid, outline rows hollow.
Picture SymbolStrip64() {
  const Rgb colours[8] = {{220, 30, 30},  {30, 90, 200}, {20, 150, 60}, {230, 140, 20},
                          {140, 50, 180}, {0, 160, 170}, {120, 80, 40}, {90, 90, 90}};
  Picture p(64 * kCell, kRows * kCell);
  for (int i = 0; i < 64; ++i)
    for (int row = 0; row < kRows; ++row)
      DrawCell(p, i, row, static_cast<Shape>(i % 8), colours[i / 8], row < kFilledRows);
  return p;
}

// 32 symbols of the outlined plot style: eight shapes in four colours, every row hollow.
Picture SymbolStrip32() {
  const Rgb colours[4] = {{128, 0, 0}, {0, 128, 0}, {0, 0, 128}, {128, 0, 128}};
  Picture p(32 * kCell, kRows * kCell);
  for (int i = 0; i < 32; ++i)
    for (int row = 0; row < kRows; ++row)
      DrawCell(p, i, row, static_cast<Shape>(i % 8), colours[i / 8], false);
  return p;
}

// 6 symbols: rectangle, diamond and circle see-through, then the same three opaque.
Picture SymbolStrip6() {
  const Shape shapes[3] = {kSquare, kDiamond, kCircle};
  const Rgb blue{30, 90, 200};
  Picture p(6 * kCell, kRows * kCell);
  for (int i = 0; i < 6; ++i) {
    const bool opaque = i >= 3;
    for (int row = 0; row < kRows; ++row) {
      const bool filledRow = row < kFilledRows;
      DrawCell(p, i, row, shapes[i % 3], blue, opaque && filledRow);
    }
  }
  return p;
}

// An arrow 11 x 14 pointing up (tip row 0), or its transpose pointing left.
Picture Arrow(bool up, Rgb fill) {
  constexpr int kWide = 11, kLong = 14, kHead = 6;
  Picture p(up ? kWide : kLong, up ? kLong : kWide);
  auto inside = [&](int across, int along) {
    if (across < 0 || across >= kWide || along < 0 || along >= kLong) return false;
    const int half = kWide / 2;
    if (along < kHead) return std::abs(across - half) <= along;
    return across >= 2 && across <= kWide - 3;
  };
  for (int along = 0; along < kLong; ++along) {
    for (int across = 0; across < kWide; ++across) {
      if (!inside(across, along)) continue;
      const bool rim = !inside(across - 1, along) || !inside(across + 1, along) ||
                       !inside(across, along - 1) || !inside(across, along + 1);
      const Rgb c = rim ? kInk : fill;
      if (up)
        p.Set(across, along, c);
      else
        p.Set(along, across, c);
    }
  }
  return p;
}

// The satellite viewer's icons: a satellite with two panels, a house, and the Sun with rays.
Picture SatelliteIcon() {
  Picture p(17, 17);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 17; ++x) {
      const int dx = x - 8, dy = y - 8;
      if (std::abs(dx) <= 2 && std::abs(dy) <= 2) p.Set(x, y, {250, 250, 250});
      if (std::abs(dx) >= 4 && std::abs(dx) <= 8 && std::abs(dy) <= 3) p.Set(x, y, {40, 110, 230});
      if (std::abs(dx) == 3 && dy == 0) p.Set(x, y, {200, 200, 200});
    }
  return p;
}

Picture HomeIcon() {
  Picture p(17, 17);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 17; ++x) {
      const int dx = std::abs(x - 8);
      if (y <= 7 && dx <= y) p.Set(x, y, {200, 40, 40});
      if (y > 7 && y <= 15 && dx <= 6) p.Set(x, y, {240, 240, 240});
      if (y >= 11 && y <= 15 && dx <= 1) p.Set(x, y, {110, 70, 30});
    }
  return p;
}

Picture SunIcon() {
  Picture p(25, 25);
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 25; ++x) {
      const double dx = x - 12, dy = y - 12, r = std::sqrt(dx * dx + dy * dy);
      const bool ray = r <= 12 && (std::fabs(dx) < 1 || std::fabs(dy) < 1 ||
                                   std::fabs(std::fabs(dx) - std::fabs(dy)) < 1);
      if (r <= 6.5)
        p.Set(x, y, {255, 220, 30});
      else if (ray)
        p.Set(x, y, {255, 170, 0});
    }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> folders(argv + 1, argv + argc);
  if (AsksForUsage(folders)) return PrintUsage(kUsage);
  if (folders.empty()) return RefuseCommandLine(kProgram, "no folder given", kUsage);
  for (const std::string& folder : folders) {
    if (folder.empty()) return RefuseCommandLine(kProgram, "an empty folder name", kUsage);
    if (folder.starts_with('-'))
      return RefuseCommandLine(kProgram, "unknown option " + folder, kUsage);
  }
  const Rgb plain{170, 170, 170}, highlight{110, 170, 240}, grabbed{30, 90, 200};
  const std::vector<std::pair<std::string, Picture>> files = {
      {"symbols1.png", SymbolStrip64()},
      {"symbols2.png", SymbolStrip32()},
      {"symbols3.png", SymbolStrip6()},
      {"res_axis_range_arrow_up.png", Arrow(true, plain)},
      {"res_axis_range_arrow_up_highlight.png", Arrow(true, highlight)},
      {"res_axis_range_arrow_up_grabbed.png", Arrow(true, grabbed)},
      {"res_axis_range_arrow_left.png", Arrow(false, plain)},
      {"res_axis_range_arrow_left_highlight.png", Arrow(false, highlight)},
      {"res_axis_range_arrow_left_grabbed.png", Arrow(false, grabbed)},
      {"artsat/artsat1.png", SatelliteIcon()},
      {"artsat/home1.png", HomeIcon()},
      {"artsat/sol.png", SunIcon()},
  };
  for (const std::string& folder : folders) {
    std::error_code ec;
    std::filesystem::create_directories(folder + "/artsat", ec);
    for (const auto& [name, picture] : files)
      if (!WritePng(picture, folder + "/" + name)) return 1;
  }
  return 0;
}
