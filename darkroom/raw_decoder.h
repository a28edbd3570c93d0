#pragma once

namespace darkroom {

// The whole program: decodes argv[1] and writes the FITS mosaic to argv[2]; returns the exit
// code (0 when the file was written, 1 otherwise). An output that is no regular file or is the
// input is refused before anything is decoded.
int RunDarkroom(int argc, char** argv);

}  // namespace darkroom
