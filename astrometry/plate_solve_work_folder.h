#pragma once
// The folder of this process's online plate-solve attempts: <data folder>/ops/p<process id>,
// and the names of the files it holds.

#include <string>
#include <string_view>

inline constexpr std::string_view kXYListFile = "plate_solve_online_xy_list";
inline constexpr std::string_view kUploadResponseFile = "response_plate_solve_online.txt";
inline constexpr std::string_view kQueueResponseFile = "response_plate_solve_queue.txt";
inline constexpr std::string_view kDoneFile = "response_plate_solve_done.txt";
inline constexpr std::string_view kVerificationFile = "response_plate_solve_verify_solution.txt";
inline constexpr std::string_view kSolutionFile = "response_plate_solve_solution.wcs";
inline constexpr std::string_view kSolvedIndexFile = "response_solved_index_filename.txt";
inline constexpr std::string_view kCombinedSolutionArchive =
    "response_plate_solve_combined_solution.gz";
inline constexpr std::string_view kCombinedSolutionFile = "response_plate_solve_combined_solution";

// Empty when the data folder is unknown.
std::string PlateSolveWorkFolder();
// name inside the work folder; empty when the data folder is unknown.
std::string PlateSolveWorkPath(std::string_view name);

// An existing folder is no error.
bool CreateOpsFolder();
// The work folder with everything in it.
bool DeleteOpsFolder();
