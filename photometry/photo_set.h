#pragma once
// One observing session of one object: its ALCDEF metadata, its entries and the values derived
// from them, and the session record that holds every set of the Photometry Sets window.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lightcurves/alcdef_metadata.h"
#include "photometry/photo_entry.h"

struct Observatory;
struct ReportPersons;

inline constexpr std::size_t kPhotoObjectDataBytes = 576;
inline constexpr double kDefaultGSlope = 0.15;

// The window's object data, stored whole in .pho files.
struct PhotoObjectData {
  unsigned char reserved0[512] = {};
  double gSlope = kDefaultGSlope;  // H-G slope parameter
  unsigned char reserved520[56] = {};
};
static_assert(sizeof(PhotoObjectData) == kPhotoObjectDataBytes);
static_assert(offsetof(PhotoObjectData, gSlope) == 512);

using PhotoEntryList = std::vector<std::unique_ptr<PhotoEntry>>;

struct PhotoSet {
  explicit PhotoSet(std::int32_t id = 0);

  std::optional<AlcdefMetadata> metadata;  // zeroed when built; nothing = skipped by exports
  PhotoEntryList entries;
  std::string chartId;  // AAVSO chart of the comparison stars, up to 255 characters
  std::string reservedText2, reservedText3;
  double magOffset = 0.0;
  double medianMag = 0.0;
  double medianReducedMag = 0.0;
  double reserved = 0.0;
  std::int32_t selected = 0;
  std::int32_t hasMetadata = 1;
  std::int32_t setId = 0;   // 1-based list position, given by each refresh
  bool inOpenFile = false;  // one of the sets the session's open file holds

  PhotoEntry& Add(PhotoEntry entry);
};

using PhotoSetList = std::vector<std::unique_ptr<PhotoSet>>;

// Offsets, medians, flags, a copy of the metadata (when from has one), the id and the texts;
// not the entries.
void CopySetFields(PhotoSet& to, const PhotoSet& from);

// What a set's metadata is filled from.
struct SetMetadataSources {
  const Observatory* observatory = nullptr;  // null: none defined
  bool catalogSettingsValid = true;
  const ReportPersons* persons = nullptr;
  std::optional<std::string> chartId;  // the open comparison-star window's chart
};

enum class SetMetadataResult { kFilled, kNoObservation, kNoObservatory, kCatalogSettings };

inline constexpr std::string_view kNoObservatoryText =
    "No observatory defined.  Please add one in Settings->Observatory";
inline constexpr std::string_view kCatalogSettingsText =
    "Star catalog settings need to be updated\r\nPlease go to Settings->Star Catalog";

// Zeroes the block and refills it from the settings and the first entry's observation.
SetMetadataResult InitSetMetadata(PhotoSet& set, const SetMetadataSources& sources);

// Session date, time and Julian Date, OBJECTRA, OBJECTDEC, PHASE, PABL and PABB from the first
// and last entries. The RA is their circular mean, so 359 and 1 degrees give 0.
void UpdateSetSession(PhotoSet& set);
// medianMag and medianReducedMag: rank n / 2 of the values (upper middle for even n).
void UpdateSetMedians(PhotoSet& set);
// Stable sort by jd, then elapsed and delta minutes from the first and previous entries.
void SortEntriesAndTimes(PhotoSet& set);

// "hh:mm.m" of an RA, "+dd mm" of a Dec, as OBJECTRA and OBJECTDEC.
std::string ObjectRaText(double raDegrees);
std::string ObjectDecText(double decDegrees);
// The mean of angles on the circle, in [0, 360); the plain mean when they cancel out.
double CircularMeanDegrees(std::span<const double> angles);
double CircularMeanDegrees(double a, double b);

// The session of the Photometry Sets window: every set, the current one, the object data and
// the file the window last loaded or saved.
struct PhotometryOpenFile {
  std::string path;
  std::string name;
  bool isOpen = false;
  std::int32_t id = 0;  // repository number; 300 for a file the user chose
};

struct PhotometrySession {
  PhotoSetList sets;
  PhotoSet* current = nullptr;
  PhotoObjectData objectData;
  PhotometryOpenFile openFile;

  // setId 1..n, session values and medians of every set.
  void Renumber();
  // The first set, or none.
  void MakeFirstCurrent();
  PhotoSet* Find(const PhotoSet* set) const;
};
