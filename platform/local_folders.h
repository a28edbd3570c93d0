#pragma once
// Where the program keeps its own files on this machine.

#include <optional>
#include <string>

namespace platform {

// The program's data folder, without a trailing separator: $VARNU_DATA_DIR as it stands when
// set and non-empty, else "$XDG_DATA_HOME/Varnu" (an absolute $XDG_DATA_HOME only), else
// "$HOME/.local/share/Varnu". Empty when $HOME is not set either. Creates nothing.
std::optional<std::string> ProgramDataFolder();

// The folder of the running executable (/proc/self/exe), without a trailing separator; empty
// when the link cannot be read.
std::string ExecutableFolder();

// The user's home folder ($HOME, else the password database); empty when unknown.
std::string HomeFolder();

}  // namespace platform
