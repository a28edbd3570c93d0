#pragma once
// The fixed-record observatory lists of earlier releases (list_observatories_conf2.dat and its
// predecessor list_observatories_conf.dat), read only to migrate them into the text list.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "reports/observatory_list.h"

inline constexpr std::string_view kFixedObservatoryListName = "list_observatories_conf2.dat";
inline constexpr std::string_view kOldFixedObservatoryListName = "list_observatories_conf.dat";
inline constexpr std::int32_t kMaxFixedObservatoryCount = 99999;

// Fills list from a fixed-record list: entries without a unique id get the next ones, the
// stored position names the active entry. False, the list left empty, for an unknown version,
// a count outside 1 to kMaxFixedObservatoryCount or bytes that end before the count's entries.
bool ParseFixedObservatoryList(std::span<const unsigned char> bytes, ObservatoryList& list);

// Reads the data folder's list_observatories_conf2.dat, or list_observatories_conf.dat when
// only that one exists. Nothing is written; the text list is first written at the next save.
bool MigrateFixedObservatoryList(ObservatoryList& list);
