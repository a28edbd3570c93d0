#pragma once
// Run mode 21: the plate-solved frames of the run dropped onto one lattice of the reference
// frame (optionally twice as fine) and combined into one image per filter, or one of all.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ImgFrame;
class RunFramesPort;
class RunStatusPort;
struct DrizzleCallerRequest;
struct DrizzleRunRequest;

// The run's reference among the solved frames' indexes: reference 1 the first, 3 the last,
// any other value the one at position count / 2; -1 when none is solved.
std::int32_t DrizzleReferenceIndex(std::span<const std::int32_t> solved, std::int32_t reference);
// The frame's filter name; "C" when its header has no filter keyword or an empty value.
std::string DrizzleFilterName(const ImgFrame& frame);
// "out_all.fit" in mode 1, else "out_<group>.fit".
std::string DrizzleOutputName(std::int32_t mode, std::string_view group);
// Removes what an earlier drizzle left in folder: regular files named "out_*.fit" that are
// none of keep (the run's own images). Returns the removed paths.
std::vector<std::string> RemoveDrizzleOutputs(std::string_view folder,
                                              std::span<const std::string> keep);

// Over the run's loaded frames; false when no frame has a plate solution (nothing is then
// written or removed), when an output could not be written or when the run was aborted.
// The request's count of processed frames is set as the run goes.
bool Drizzle(const RunFramesPort& frames, const RunStatusPort& status, DrizzleRunRequest& request,
             const DrizzleCallerRequest* caller = nullptr);
