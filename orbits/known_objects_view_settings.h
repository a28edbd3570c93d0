#pragma once
// What the Known Objects window shows and how: its display settings (48 bytes stored whole in
// settings_known_objects.dat), the texts of its list and CSV files, its sort order and the
// filter flags of its records.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/orbit_record.h"
#include "orbits/known_object_filter.h"

inline constexpr std::int32_t kKnownObjectsViewVersion = 0x1ffff;
inline constexpr const char* kKnownObjectsViewFile = "/settings_known_objects.dat";

struct KnownObjectsViewSettings {
  std::uint8_t overlay = 1;
  std::uint8_t designation = 1;
  std::uint8_t magnitude = 0;
  std::uint8_t distance = 0;
  std::uint8_t speed = 0;
  std::uint8_t positionAngle = 0;
  std::uint8_t endpoints = 1;
  std::uint8_t currentPos = 1;
  std::uint8_t lines = 1;
  std::uint8_t applyFilter = 1;
  std::uint8_t padding10[2]{};
  std::uint32_t labelOffset = 5;  // pixels
  std::uint8_t reserved16[16]{};
  std::uint8_t autoStack = 0;    // selecting a row stacks along the object's motion
  std::uint8_t plainPaSort = 0;  // 0: the PA column sorts by distance from 0 degrees
  std::uint8_t padding34[2]{};
  std::int32_t stackOptions = 0;  // bit 0: stack only the image manager's selected frames
  std::uint8_t reserved40[8]{};
};
static_assert(sizeof(KnownObjectsViewSettings) == 48);
static_assert(offsetof(KnownObjectsViewSettings, labelOffset) == 12);
static_assert(offsetof(KnownObjectsViewSettings, autoStack) == 32);
static_assert(offsetof(KnownObjectsViewSettings, stackOptions) == 36);

inline constexpr std::uint32_t kLabelOffsets[] = {5, 10, 15, 20, 30, 60, 120, 240};

std::vector<unsigned char> EncodeKnownObjectsViewFile(const KnownObjectsViewSettings& settings);
// False, settings untouched, for another version word or a short file.
bool DecodeKnownObjectsViewFile(std::span<const unsigned char> bytes,
                                KnownObjectsViewSettings& settings);
// Over what settings holds; false when the file is missing or foreign.
bool LoadKnownObjectsViewSettings(KnownObjectsViewSettings& settings);
bool SaveKnownObjectsViewSettings(const KnownObjectsViewSettings& settings);

// The window's flags in OrbitRecord::displayFlags.
inline constexpr std::uint32_t kKnownListIndexMask = 0x00ffffff;  // place in the record list
inline constexpr std::uint32_t kKnownFilteredOut = 1u << 24;
inline constexpr std::uint32_t kKnownToggled = 1u << 25;

// "hh mm ss.ss" of a right ascension in degrees; "+dd mm ss.s" of a declination.
std::string KnownObjectRaText(double ra);
std::string KnownObjectDecText(double dec);
// "%.1f", or "---" above 100.
std::string KnownObjectMagnitudeText(double magnitude);
// "%.3f", or "---" when 0.
std::string KnownObjectDistanceText(double distance);

inline constexpr int kKnownListColumns = 11;
struct KnownListColumn {
  const char* heading;
  int width;
};
extern const std::array<KnownListColumn, kKnownListColumns> kKnownListColumnTable;

// The cells of a list row; item counts from 1.
std::array<std::string, kKnownListColumns> KnownObjectRowTexts(const OrbitRecord& record, int item);

inline constexpr const char* kKnownObjectsRequestedCsvHeader =
    "Item,Speed,PA,Mag,Dist(AU),Number,Name,X,Y,RA,DE\r\n";
inline constexpr const char* kKnownObjectsExportCsvHeader =
    "Speed,PA,Mag,Dist(AU),Number,Name,X,Y,RA,DEC\r\n";
// A line of the CSV that a command-line job or a script asks for.
std::string KnownObjectRequestedCsvRow(const OrbitRecord& record, int item);
// A line of "Export to CSV": empty fields for no magnitude or distance, texts quoted.
std::string KnownObjectExportCsvRow(const OrbitRecord& record);

// Ascending order of a column: < 0, 0 or > 0. A null record sorts after a present one.
int CompareKnownObjects(const OrbitRecord* a, const OrbitRecord* b, int column, bool plainPaSort);

// Sets the filtered-out flag of each record by the filter, or clears every one without it.
void MarkFilteredKnownObjects(std::span<OrbitRecord> records, const KnownObjectFilter* filter);
