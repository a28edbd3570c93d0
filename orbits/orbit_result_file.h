#pragma once
// Reading an orbit computation's result file: the orbit of the last accepted block, the
// observations of every block, and the two element texts that come with it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "orbits/orbit_result.h"

class ResultFileReader;

inline constexpr std::int32_t kOrbitResultKind = 400;
inline constexpr std::int32_t kMpcFormatTag = 337;
inline constexpr std::int32_t kElementsTag = 667;

// A progress-log line.
using ResultLog = std::function<void(std::string_view text)>;

// Reads path into result (the residual list emptied first) and writes received_mpc_fmt.txt and
// received_elements.txt into dataFolder. False for a missing file, a bad head or block, or an
// error block (whose text goes to log); result may then hold the blocks read before.
bool ReadOrbitResultFile(std::string_view path, std::string_view dataFolder, OrbitResult& result,
                         const ResultLog& log);

// The work folder's result file, the texts into the program's data folder.
bool ProcessOrbitFile(OrbitResult& result, const ResultLog& log);

// Copies the tagged file at the reader's position to target (deleted first); a different tag,
// a size out of range or beyond the file leave no target, or an empty one.
void ExtractTaggedFile(ResultFileReader& reader, std::string_view target, std::int32_t expectedTag);
