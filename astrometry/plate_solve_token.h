#pragma once
// The token the plate-solve service gave this client at its last good login. Sent with each
// upload, it lets the client past the hold that a flood of wrong passwords under its account
// puts on everyone else. Kept in the data folder, readable by its owner only.

#include <string>
#include <string_view>

inline constexpr std::string_view kPlateSolveTokenHeader = "X-Client-Token";

std::string PlateSolveTokenPath();
// Empty when there is none, or when the file is not this user's own private file.
std::string LoadPlateSolveToken();
// Keeps the token of a service's answer: hexadecimal digits, at most 64. False when it is
// not one or cannot be written.
bool SavePlateSolveToken(std::string_view token);
