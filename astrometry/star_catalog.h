#pragma once
// The reference stars of the current image set and the settings that chose them. One lives in
// the main dialog for the program's run; the image statistics window builds its own.

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string_view>
#include <vector>

#include "astrometry/catalog_star.h"
#include "astrometry/star_catalog_settings.h"

class ImgFrame;
class RunFramesPort;
class RunStatusPort;

// Owning, in load order; elements keep their address while they stay in the list.
using CatalogStarList = std::list<CatalogStar>;
// Stars of an owning list picked by their flags, in its order.
using CatalogStarRefs = std::vector<CatalogStar*>;

// What a loader is asked for: the stars of the first frame's field.
struct CatalogQuery {
  const ImgFrame* frame = nullptr;
  double ra = 0.0;  // centre of the frame, degrees
  double dec = 0.0;
  double fieldSize = 0.0;  // degrees: twice the largest distance from the centre
  double yearsSinceEpoch = 0.0;
  double minMagnitude = 0.0;
  double maxMagnitude = 0.0;
};

struct NearestCatalogStar {
  CatalogStar* star = nullptr;
  double distance = 1e9;  // pixels
};

class StarCatalog {
 public:
  // status takes the loaders' boxes and log lines; frames give the first frame of the field.
  StarCatalog(RunStatusPort* status, RunFramesPort* frames);
  // A catalog of no run.
  explicit StarCatalog(std::nullptr_t) {}

  CatalogStar& AddStar(std::string_view id, std::string_view id2, double ra, double dec,
                       double magnitude, const BandMagnitudes& bands, std::int16_t kind,
                       std::uint16_t flags);
  // The magnitude of bandIndex for the kind becomes the generic one (with 0x0002) when it lies
  // in [min, max], else fallback; U is left 0.
  CatalogStar& AddStarForBand(double ra, double dec, double min, double max, double fallback,
                              const BandMagnitudes& bands, int bandIndex, std::int16_t kind);
  // The photometry (0x0002) and usable (0x0001) lists from the stars.
  void RebuildLists();
  void Clear();
  // The nearest star of stars to a pixel of the first frame, within 5 pixels through its plate
  // solution, and its pixel distance (1e9 when there is none).
  NearestCatalogStar FindNearestStarToPixel(const CatalogStarRefs& stars, double x, double y) const;
  NearestCatalogStar FindNearestStarToPixel(CatalogStarList& stars, double x, double y) const;

  RunStatusPort* status = nullptr;
  RunFramesPort* frames = nullptr;
  StarCatalogSettings settings;
  bool gaiaColour = false;  // the Gaia EDR3 tiles last read carry BP and RP
  CatalogStarList stars;
  CatalogStarRefs photometryStars;
  CatalogStarRefs usableStars;
};
