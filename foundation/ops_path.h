#pragma once
// The work folder of this process's compute requests: <data folder>/ops/f<process id>.

#include <string>
#include <string_view>

// Empty when the data folder is unknown; creates nothing and shows nothing.
std::string OpsFolder();
// name inside the work folder; empty when the data folder is unknown.
std::string GetOpsPath(std::string_view name);
// Creates the data folder's ops and the work folder (existing ones are no error).
bool CreateComputeWorkFolder();
