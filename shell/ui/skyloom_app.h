#pragma once
// The application object: prepares the process and runs the main dialog until it closes.

#include "shell/command_line.h"

class CSkyloomApp {
 public:
  // Runs the program; the result is the process exit code.
  int InitInstance(const shell::CommandLine& commandLine);
};

// Sets the locale so that every printf- and scanf-style conversion uses the point.
void SetProgramLocale();
