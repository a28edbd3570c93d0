#pragma once
// The column orders of the plug-in windows' lists: a number, texts in byte order, a flag.

#include "plugins/plugin.h"
#include "plugins/plugin_package.h"

// Negative, zero or positive as a sorts before, with or after b in column (0 Num, 1 Name,
// 2 Version, 3 Enabled).
int ComparePluginRows(const PluginInfo& a, const PluginInfo& b, int column);
// Columns 0 Num, 1 Name, 2 Version, 3 Installed.
int CompareOnlineRows(const OnlinePluginEntry& a, const OnlinePluginEntry& b, int column);
