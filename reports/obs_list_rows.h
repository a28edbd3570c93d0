#pragma once
// What the observation list window shows of the sorted list: its columns, each record's object
// number and the texts of a row.

#include <array>
#include <string>
#include <vector>

#include "foundation/time_conversions.h"
#include "reports/obs_record.h"

inline constexpr int kObsListColumnCount = 11;

struct ObsListColumn {
  const char* title;
  int width;  // pixels
};

const std::array<ObsListColumn, kObsListColumnCount>& ObsListColumns();

// Counts from 0, one up whenever a record's object key differs from the one before it (the key
// before the first record is empty).
std::vector<int> ObsObjectNumbers(const ObsRecordList& list);

// row is 1-based.
std::array<std::string, kObsListColumnCount> ObsListRowTexts(const ObsRecord& record, int row,
                                                             int object,
                                                             const ObservationTiming& timing,
                                                             bool stackedSet);
