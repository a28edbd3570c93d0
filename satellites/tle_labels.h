#pragma once
// The labels of the TLE store as the propagator's two label combos list them.

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "satellites/tle_text_file.h"

// Every non-empty label with the number of records carrying it, in byte order.
std::map<std::string, int> CountTleLabels(std::span<const TLERecord> store);

// "LABEL (3)"; the label of such an entry is everything before its last " (".
std::string LabelEntryText(std::string_view label, int count);
std::string LabelOfEntryText(std::string_view entry);
