#pragma once
// What the image manager says about files that cannot take part in a run as they are: files
// it cannot read (with the reader's reason), files without an observation time, and files of
// another size than the rest of the set.

#include <string>
#include <vector>

#include "imagemodel/image_manager_entry.h"

// Log lines after a refresh: one per newly unreadable file, then one naming the entries not yet
// announced that lack an observation time, and one naming those whose size differs from the
// most common size of the set. Marks every entry announced.
std::vector<std::string> TakeImageSetWarnings(EntryList& entries, const EntryRefreshResult& result);
