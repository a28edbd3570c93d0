#pragma once
// The name an export writes to, from the name chosen in a save dialog.

#include <string>
#include <string_view>

namespace review {

// The extension (".csv", ".trk") is appended unless the name's first occurrence of it ends the
// name: "a.csv" stays, "a" and "a.csv.old" get it.
std::string WithExportExtension(std::string path, std::string_view extension);

}  // namespace review
