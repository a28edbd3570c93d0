#pragma once
// Settings files kept once per observatory: the flag file "obs_<name>" says whether <name> is
// read from the copy of the observatory in force.

#include <string>
#include <string_view>

// The observatory whose settings files are used: the image set's own when it names one, else the
// active one of the list; -1 for none. The program that holds the image set installs the source
// before it reads any settings; without one, -1.
using ObservatoryIdSource = int (*)();
void SetObservatoryIdSource(ObservatoryIdSource source);
int SettingsObservatoryId();
int ReadObsFlag(std::string_view name);
void WriteObsFlag(std::string_view name, int value);
// "<data>/<name>" or, per observatory, "<data>/obs<id>_<name>"; empty without a data folder.
std::string GetObsDataPath(std::string_view name, bool perObservatory);
// The file a reader takes: the observatory's copy when the name's flag is set and that copy
// exists, else the common file.
std::string ResolveObsDataPath(std::string_view name);
