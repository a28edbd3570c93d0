#pragma once
// Posts a Horizons request file to the service and keeps a 200 answer in the response file.
// Blocks; run it on a worker thread.

#include <functional>
#include <string>
#include <string_view>

// The Horizons service of the settings: scheme and host, https (or http on loopback).
std::string HorizonsServer();

// A log line; append adds the text unchanged, without a time stamp.
using HorizonsLog = std::function<void(std::string_view text, bool append)>;

// True when the answer was written to responsePath; every failure is logged.
bool PostHorizonsRequest(std::string_view server, std::string_view requestPath,
                         std::string_view responsePath, const HorizonsLog& log);
