#pragma once
// The image viewer's commands for the tool windows the main window keeps for it.

constexpr int kCmdFrameValues = 33244;
constexpr int kCmdDisplayStretch = 33859;
constexpr int kCmdChannelSelector = 33862;
