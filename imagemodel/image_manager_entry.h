#pragma once
// ImgMgrEntry: one image file of the image manager's set, and the refresh of the set from the
// files' headers (reading, ordering by time, derived columns).

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/time_conversions.h"

struct EphemerisPoint;

constexpr int kEntryFlagRemove = 0x1;

struct ImgMgrEntry {
  std::shared_ptr<EphemerisPoint> ephemeris;
  std::string path;
  double exposure = 0.0;
  double obsTime = 0.0;
  std::string dateText;
  std::string mpcDateText;
  std::string filter;
  double deltaTime = 0.0;
  double totalElapsed = 0.0;
  bool removed = false;
  bool plateSolved = false;
  bool unreadable = false;  // the last refresh could not read the header
  std::string readFailure;  // and why, in words that follow the file's name
  bool hasObsTime = false;  // the header gave an observation time
  bool announced = false;   // its problems have been named in the log
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t bitpix = 0;
  std::int32_t position = 0;
  std::int32_t flags = 0;
};

using EntryList = std::vector<std::unique_ptr<ImgMgrEntry>>;

struct EntryRefreshResult {
  bool sameBitpix = true;
  bool anyStacked = false;
  // Files whose header could not be read by this refresh and could by the one before (or that
  // are new), in vector order before the sort.
  std::vector<std::string> newlyUnreadable;
};

// Rewrites every entry but its path, flags and ephemeris point from its file's header, orders
// the entries by time and fills position, delta time and total elapsed. A file whose header
// cannot be read keeps its time and is marked unreadable; its other values read as blank or
// zero.
EntryRefreshResult RefreshEntryList(EntryList& entries, const ObservationTiming& timing);

bool CompareEntriesByTime(const ImgMgrEntry& a, const ImgMgrEntry& b);
// Position, delta time and total elapsed of entries already in time order; the same-BITPIX flag.
bool ComputeDerivedColumns(EntryList& entries);

void FreeEntries(EntryList& entries);
// Deletes the entries marked removed, keeping the order of the rest.
void PurgeRemovedEntries(EntryList& entries);

constexpr int kEntryTextColumns = 11;
// The texts of list columns 0 to 10 of the entry in row.
std::array<std::string, kEntryTextColumns> EntryColumnTexts(const ImgMgrEntry& entry, int row);
