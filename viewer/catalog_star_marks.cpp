#include "viewer/catalog_star_marks.h"

#include "foundation/printf_text.h"
#include "imagemodel/wcs_solution.h"
#include "viewer/star_color_table.h"

namespace {

constexpr double kEdgeMargin = 30.0;

}  // namespace

std::vector<OverlayStar> BuildCatalogStarMarks(const WCSSolution& solution, std::int32_t width,
                                               std::int32_t height, const CatalogStarList& stars,
                                               const StarColorTable& colours) {
  std::vector<OverlayStar> marks;
  for (const CatalogStar& star : stars) {
    const PixelPosition p = solution.SkyToPixel(star.ra, star.dec);
    if (!(p.x >= 0.0 && p.x < width && p.y >= 0.0 && p.y < height)) continue;
    OverlayStar mark{p.x, p.y, star.flags, 0};
    if (star.flags & kStarHasBV)
      mark.colour = colours.ColorOf(star.Band(kSlotB) - star.Band(kSlotV));
    marks.push_back(mark);
  }
  return marks;
}

std::string CoordinateFileText(const WCSSolution& solution, std::int32_t width, std::int32_t height,
                               const CatalogStarList& stars) {
  std::string text;
  for (const CatalogStar& star : stars) {
    const PixelPosition p = solution.SkyToPixel(star.ra, star.dec);
    const bool inside = p.x >= kEdgeMargin && p.x < width - kEdgeMargin && p.y >= kEdgeMargin &&
                        p.y < height - kEdgeMargin;
    if (inside && star.magnitude >= 0.0 && star.magnitude <= 99.0)
      text += PrintfText("%i, %i\r\n", static_cast<int>(p.x), static_cast<int>(p.y));
  }
  return text;
}
