#pragma once
// What the automatic run keeps between its stages besides its settings.

#include <string>

struct AutoRunRunState {
  int commandLineMode = -1;  // 1, 101 or 201; -1 for any other command line
  std::string inputFolder;   // quotes and trailing separators removed, made absolute
  bool awaitingCatalog = false;
  bool trackerStarted = false;
  // 0 none, 1 orbit computation started, 2 ephemeris attached, 3 stage 1 posted again.
  int obsFileState = 0;
  bool observatorySelectionInForce = false;
  // Command-line modes 5 and 6 finish through stages 7 and 8 with the "-cm" names.
  bool trackFileJob = false;
  // The stage whose line the terminal shows last: a stage posted again with its result goes on.
  int announcedStage = 0;
};
