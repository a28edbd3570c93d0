#pragma once
// Which observatory of this data folder's list a night's reports go under: the id its done.txt
// names, as long as that id still means the site the night carries.

#include <optional>
#include <string>

#include "reports/observatory.h"
#include "review/dataset_entry.h"

namespace review {

// The unique id the night's done file names; 0 when it names none.
int NightObservatoryId(const DatasetEntry& entry);

// The list's entry of the id when it is the carried site, else the first entry at that site;
// nothing when the list holds neither.
std::optional<Observatory> LocalObservatoryAt(const NightSite& site, int uniqueId);

// The id of this list's entry the night goes under; 0 when it names none or the list holds
// none at its site.
int LocalObservatoryId(const DatasetEntry& entry);

struct NightObservatoryChoice {
  bool inForce = false;  // the night names nothing, or the observatory in force is its own
  std::optional<Observatory> other;
  std::string missing;  // why neither can be used
};

// inForce may be null when no observatory is in force.
NightObservatoryChoice ChooseNightObservatory(const DatasetEntry& entry,
                                              const Observatory* inForce);

}  // namespace review
