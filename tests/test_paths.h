#pragma once
// Where the build put the test programs, the program and its helpers. Kept out of the compile
// flags of the tests themselves, so that their objects do not depend on the build folder.

#include <string>

namespace varnu::test {

// The build folder: bin/ holds varnu and its helpers; screenshots go below it.
std::string BinDir();

// The source folder of the repository the tests were built from.
std::string SourceDir();

}  // namespace varnu::test
