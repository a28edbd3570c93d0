#pragma once
// Where a plate-solve run writes its solutions: into the images' own files (the Plate Solve
// window), or into copies of the images in a working folder of the run, the images only read
// (the express chain).

#include <optional>
#include <span>
#include <string>
#include <string_view>

class RunStatusPort;
struct RunImageEntry;

// The file the solution of the image at imagePath goes into: the image itself without a
// folder, else the copy of the same name in folder.
std::string SolutionTarget(std::string_view imagePath, std::string_view folder);

// Copies every image into folder (created when missing). Refuses a copy that would land on an
// image of the set and two images of one name. Nothing when all are copied; else the failure
// naming the file, also sent as a plate-solve log line.
std::optional<std::string> CopyImagesToSolutionFolder(const RunStatusPort& status,
                                                      std::span<const RunImageEntry> entries,
                                                      std::string_view folder);
