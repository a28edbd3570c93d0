#pragma once
// The installation of a downloaded package as one plug-in folder of the plugins folder.

#include <string_view>

#include "plugins/plugin_package.h"

// Unpacks the package (rules.folder names its plug-in folder) into a staging folder beside
// the plug-ins, checks that its manifest reads and claims no id or folder of another plug-in,
// and only then replaces pluginsFolder/<folder>; a refused package leaves everything as it was.
PackageResult InstallPluginPackage(std::string_view archive, std::string_view pluginsFolder,
                                   const PackageRules& rules);
