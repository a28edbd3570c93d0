/*
 * Fills a star catalog from tile files on disk, for the sky around the first frame. A loader
 * checks its preconditions, collects the tile keys of that frame and hands them to one shared
 * loop, which shows progress, honours cancelling and turns each key into a corner. For each corner
 * the file path is built, the file read whole, and its records decoded and offered to the catalog
 * one by one. The first failing tile ends the load, and nothing here removes stars that earlier
 * tiles added.
 */
#include "astrometry/catalog_tile_loaders.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "astrometry/catalog_tiles.h"
#include "astrometry/generic_progress.h"
#include "astrometry/star_catalog.h"
#include "foundation/binary_io.h"
#include "foundation/run_status_port.h"
#include "imagemodel/img_frame.h"
#include "imagemodel/run_frames_port.h"
#include "platform/message_box.h"

namespace {

constexpr std::uint64_t kMaxTileBytes = std::uint64_t(1) << 30;

using TileReader = bool (*)(const RunStatusPort&, const std::string&, StarCatalog&,
                            const TileTarget&);

// What the shared loop and checks need to know about one catalog. The declination limits serve
// twice: to refuse a frame when there is a coverage text, and to skip single tiles in ReadTiles.
struct TileCatalog {
  const char* caption;
  int lowestDec, highestDec;  // the integer declinations of the tiles it has
  const char* coverageText;   // refuses frames outside that range; none: not checked
  TileReader read;
};

const TileCatalog kApass{"Loading APASS offline catalog...", -87, 87,
                         "APASS catalog only covers declinations in [-87, +87]", ReadApassTile};
const TileCatalog kAtlas{"Loading ATLAS offline catalog...", -89, 89, nullptr, ReadAtlasTile};
const TileCatalog kCmc15{"Loading CMC15 offline catalog...", -40, 50,
                         "CMC15 catalog only covers declinations in [-40, +50]", ReadCmc15Tile};
const TileCatalog kGaiaEdr3{"Loading Gaia EDR3 offline catalog...", -89, 89, nullptr,
                            ReadGaiaEdr3Tile};
const TileCatalog kGaiaDr2{"Loading DR2 offline catalog...", -89, 89, nullptr, ReadGaiaDr2Tile};

constexpr double kPoleCapRings = 87.75;  // above this abs(dec) one file holds a whole ring

// Reports the failure to the user itself, so callers just pass false up; as the loop stops at the
// first failure, one load shows this box at most once.
std::optional<std::vector<unsigned char>> OpenTile(const RunStatusPort& status,
                                                   const std::string& path) {
  auto bytes = ReadWholeFile(path, kMaxTileBytes);
  if (!bytes)
    platform::MessageBox(status.GetSafeHwnd(), "Could not open '" + path + "' for reading", "Error",
                         platform::MB_OK);
  return bytes;
}

// Whole records only: a partial record at the end is left.
template <std::size_t Size, class Record, class Add>
void ForEachRecord(std::span<const unsigned char> bytes,
                   Record (*decode)(std::span<const unsigned char, Size>), Add add) {
  // Size is deduced from the decoder's span type, so the record length is stated only there. With
  // 30-byte records, 1000 bytes give 33 records and the last 10 bytes are ignored.
  const std::size_t count = bytes.size() / Size;
  for (std::size_t k = 0; k < count; ++k) add(decode(bytes.subspan(k * Size).first<Size>()));
}

template <std::size_t Size, class Record, class Add>
bool ReadTile(const RunStatusPort& status, const std::string& path,
              Record (*decode)(std::span<const unsigned char, Size>), Add add) {
  const auto bytes = OpenTile(status, path);
  if (!bytes) return false;
  ForEachRecord(std::span<const unsigned char>(*bytes), decode, add);
  return true;
}

using KeyReader = std::function<bool(TileCorner)>;

TileLoadResult ReadTiles(const RunStatusPort& status, const std::vector<std::int32_t>& keys,
                         const TileCatalog& catalog, const KeyReader& read) {
  GenericProgress progress(status, catalog.caption, static_cast<int>(keys.size()));
  for (std::size_t k = 0; k < keys.size(); ++k) {
    // Asked once per tile, before it is opened: a tile that has been started is read to its end.
    if (progress.CancelRequested()) return kTileLoadCancelled;
    const TileCorner corner = DecodeTileKey(keys[k]);
    // The cast cuts toward zero, so with a lower limit of -87 a corner at -87.5 counts as -87 and
    // is read, while one at -88 is skipped. A skipped tile is no failure and leaves the progress
    // position alone.
    const int whole = static_cast<int>(corner.dec);
    if (whole < catalog.lowestDec || whole > catalog.highestDec) continue;
    progress.SetPosition(static_cast<int>(k));
    if (!read(corner)) return kTileLoadFailed;
  }
  return kTileLoadDone;
}

// Bundles what stars are tested against: the first frame's plate solution and size, the magnitude
// limits and the selected band. Empty when there is no frame, which the loaders turn into a
// failure without a message.
std::optional<TileTarget> FirstFrameTarget(const RunFramesPort& frames, const StarCatalog& catalog,
                                           double minMagnitude, double maxMagnitude) {
  const ImgFrame* frame = frames.FirstFrame();
  if (!frame) return std::nullopt;
  return TileTarget{frame->plateSolution(), frame->width(), frame->height(),
                    minMagnitude,           maxMagnitude,   catalog.settings.bandIndex};
}

TileLoadResult LoadDegreeTiles(RunStatusPort& status, const RunFramesPort& frames,
                               const TileCatalog& tiles, std::string_view root, double minDec,
                               double maxDec, StarCatalog& catalog, double minMagnitude,
                               double maxMagnitude) {
  if (!catalog.settings.valid) {
    status.ShowInfo(
        "Star catalog settings need to be updated\r\nPlease go to Settings->Star Catalog");
    return kTileLoadFailed;
  }
  // One edge outside is enough to refuse the load: for CMC15 a minDec of -40.2 fails even if the
  // rest of the range is covered. Catalogs without a coverage text go on, and ReadTiles skips the
  // tiles they do not have.
  if (tiles.coverageText && (minDec < tiles.lowestDec || maxDec > tiles.highestDec)) {
    platform::MessageBox(status.GetSafeHwnd(), tiles.coverageText, "Error", platform::MB_OK);
    return kTileLoadFailed;
  }
  const std::optional<TileTarget> target =
      FirstFrameTarget(frames, catalog, minMagnitude, maxMagnitude);
  // Also guards the dereference of FirstFrame() below.
  if (!target) return kTileLoadFailed;
  const std::string base(root);
  auto read = [&](TileCorner corner, bool south) {
    return tiles.read(status, DegreeTilePath(base, corner, south), catalog, *target);
  };
  return ReadTiles(status, CollectCatalogTiles(*frames.FirstFrame(), false), tiles,
                   [&](TileCorner corner) {
                     const bool south = corner.dec < 0.0;
                     // A corner at declination 0 has no sign to tell the hemispheres apart, so it
                     // is read twice, first as north and then as south. Other corners are read
                     // once, on the side their sign gives.
                     return read(corner, south) && (corner.dec != 0.0 || read(corner, !south));
                   });
}

}  // namespace

bool ReadApassTile(const RunStatusPort& status, const std::string& path, StarCatalog& catalog,
                   const TileTarget& target) {
  std::error_code error;
  // A missing APASS tile counts as an empty one and the load goes on. The error_code overload does
  // not throw; a path that cannot be examined also gives false and is passed over.
  if (!std::filesystem::exists(path, error)) return true;
  return ReadTile(status, path, DecodeApassRecord,
                  [&](const ApassRecord& r) { AddApassStar(catalog, target, r); });
}

// Has no test for existence, so a file that cannot be opened shows the box and ends the load; the
// CMC15 and Gaia readers do the same.
bool ReadAtlasTile(const RunStatusPort& status, const std::string& path, StarCatalog& catalog,
                   const TileTarget& target) {
  return ReadTile(status, path, DecodeAtlasRecord,
                  [&](const AtlasRecord& r) { AddAtlasStar(catalog, target, r); });
}

bool ReadCmc15Tile(const RunStatusPort& status, const std::string& path, StarCatalog& catalog,
                   const TileTarget& target) {
  return ReadTile(status, path, DecodeCmc15Record,
                  [&](const Cmc15Record& r) { AddCmc15Star(catalog, target, r); });
}

bool ReadGaiaEdr3Tile(const RunStatusPort& status, const std::string& path, StarCatalog& catalog,
                      const TileTarget& target) {
  const auto bytes = OpenTile(status, path);
  if (!bytes) return false;
  const std::span<const unsigned char> tile(*bytes);
  // The file's start decides the layout for all of its records. The signature must be cut off
  // before decoding, or every record would be read from shifted bytes. Files without it use the
  // other decoder, whose records have the same type but are added by a different function.
  if (HasGaiaEdr3Signature(tile)) {
    ForEachRecord(tile.subspan(kGaiaEdr3SignatureBytes), DecodeGaiaEdr3Record,
                  [&](const GaiaEdr3Record& r) { AddGaiaEdr3Star(catalog, target, r); });
  } else {
    ForEachRecord(tile, DecodeGaiaEdr3GRecord,
                  [&](const GaiaEdr3Record& r) { AddGaiaEdr3GStar(catalog, target, r); });
  }
  return true;
}

bool ReadGaiaDr2Tile(const RunStatusPort& status, const std::string& path, StarCatalog& catalog,
                     const TileTarget& target) {
  return ReadTile(status, path, DecodeGaiaDr2Record,
                  [&](const GaiaDr2Record& r) { AddGaiaDr2Star(catalog, target, r); });
}

// This loader and those for ATLAS, CMC15 and Gaia EDR3 differ only in the table entry they pass
// on; their checks and rules are in LoadDegreeTiles.
TileLoadResult LoadApassCatalog(RunStatusPort& status, const RunFramesPort& frames,
                                std::string_view root, double minDec, double maxDec,
                                StarCatalog& catalog, double minMagnitude, double maxMagnitude) {
  return LoadDegreeTiles(status, frames, kApass, root, minDec, maxDec, catalog, minMagnitude,
                         maxMagnitude);
}

TileLoadResult LoadAtlasCatalog(RunStatusPort& status, const RunFramesPort& frames,
                                std::string_view root, double minDec, double maxDec,
                                StarCatalog& catalog, double minMagnitude, double maxMagnitude) {
  return LoadDegreeTiles(status, frames, kAtlas, root, minDec, maxDec, catalog, minMagnitude,
                         maxMagnitude);
}

TileLoadResult LoadCmc15Catalog(RunStatusPort& status, const RunFramesPort& frames,
                                std::string_view root, double minDec, double maxDec,
                                StarCatalog& catalog, double minMagnitude, double maxMagnitude) {
  return LoadDegreeTiles(status, frames, kCmc15, root, minDec, maxDec, catalog, minMagnitude,
                         maxMagnitude);
}

TileLoadResult LoadGaiaEdr3Catalog(RunStatusPort& status, const RunFramesPort& frames,
                                   std::string_view root, double minDec, double maxDec,
                                   StarCatalog& catalog, double minMagnitude, double maxMagnitude) {
  return LoadDegreeTiles(status, frames, kGaiaEdr3, root, minDec, maxDec, catalog, minMagnitude,
                         maxMagnitude);
}

// Takes no declination range and goes to the tile loop as soon as a first frame is found. Up to
// the pole cap limit each corner has its own file; above it, corners with the same abs(dec) share
// one.
TileLoadResult LoadGaiaDr2Catalog(RunStatusPort& status, const RunFramesPort& frames,
                                  std::string_view root, StarCatalog& catalog, double minMagnitude,
                                  double maxMagnitude) {
  const std::optional<TileTarget> target =
      FirstFrameTarget(frames, catalog, minMagnitude, maxMagnitude);
  if (!target) return kTileLoadFailed;
  const std::string base(root);
  // The start value matches no ring, since abs(dec) is never negative, so the first cap file is
  // always read.
  double lastRing = -1.0;  // abs(dec) of the key read before
  auto read = [&](TileCorner corner, bool south) {
    const double ring = std::fabs(corner.dec);
    // A corner at 87.75 still has its own tile; one at 88 uses the cap file.
    if (ring <= kPoleCapRings)
      return ReadGaiaDr2Tile(status, GaiaDr2TilePath(base, corner, south), catalog, *target);
    // Reading a cap file again would offer its stars twice, so a repeated ring counts as done.
    // Corners at 88, 88 and 88.25 read a file, skip, and read the next. This relies on keys of one
    // ring following each other, as only the previous one is remembered.
    return ring == lastRing ||
           ReadGaiaDr2Tile(status, GaiaDr2PoleCapPath(base, corner, south), catalog, *target);
  };
  return ReadTiles(
      status, CollectCatalogTiles(*frames.FirstFrame(), true), kGaiaDr2, [&](TileCorner corner) {
        const bool south = corner.dec < 0.0;
        const bool ok = read(corner, south) && (corner.dec != 0.0 || read(corner, !south));
        // Must be set after the reads: set earlier, it would equal the current ring and no cap
        // file would ever be opened.
        lastRing = std::fabs(corner.dec);
        return ok;
      });
}
