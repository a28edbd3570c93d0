#pragma once
// The offline UCAC4 copy: 900 zone files of 78-byte star records (0.2 degrees of declination
// each, sorted by right ascension) and the optional index u4index.asc of 0.25-degree RA bins.
// The records of a box go to the scratch file ucac4_extract.dat, which becomes catalog stars.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "astrometry/star_catalog.h"
#include "foundation/regular_file.h"

class AtomicFileWriter;

inline constexpr std::uint64_t kUcac4RecordBytes = 78;

// Negative results of ExtractUcac4Stars.
enum Ucac4Error : std::int64_t {
  kUcac4IndexLineUnreadable = -1,
  kUcac4RecordUnreadable = -2,
  kUcac4IndexSeek = -3,
  kUcac4IndexLineNumbers = -6,
  kUcac4OutputUnwritable = -8,
};

// "z%03d" in the current folder, then in its u4b, then the same two under path.
std::optional<RegularFile> OpenUcac4ZoneFile(int zone, std::string_view path);

// Copies to out (when given) the records with a 2MASS identifier inside [ra - width/2,
// ra + width/2] x [dec - height/2, dec + height/2] (degrees); the box may cross RA 0. Returns
// the number of records, or a Ucac4Error.
std::int64_t ExtractUcac4Stars(AtomicFileWriter* out, double ra, double dec, double width,
                               double height, std::string_view path);

// The records of the scratch file whose model magnitude lies in [min, max] and that fall on the
// first frame become the catalog's stars. False without a first frame or a readable file.
bool ReadUcac4Extract(StarCatalog& catalog, std::string_view scratchPath, double min, double max);

// The data folder's ucac4_extract.dat.
std::string Ucac4ExtractPath();

// The query's box from the copy at the settings' UCAC4 path into the catalog; the box spans the
// field's size in declination and as much RA as the field takes at its edge nearest the pole.
bool LoadUcac4Offline(StarCatalog& catalog, const CatalogQuery& query);
