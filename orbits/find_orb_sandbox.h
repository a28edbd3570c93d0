#pragma once
// The folders of parallel orbit-program runs: "findorb_thread_%03i" in the data folder, each
// holding a copy of the executable and its data files. They stay on disk between runs.

#include <string>
#include <string_view>

// Empty when the data folder cannot be determined.
std::string GetFindOrbSandboxFolder(int index);

// Creates the sandbox (an existing one is reused) and, with copyFiles, copies the executable
// and its data files from the executable's folder, replacing older copies; the ephemeris file
// is copied only once. Missing files are skipped. False when the folder cannot be made.
bool PrepareFindOrbSandbox(bool copyFiles, std::string_view executable, int index);
