#pragma once
// Loading every frame of a set into its own slice of the set's host buffer.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imagemodel/img_frame.h"

inline constexpr int kMaxFrameLoadThreads = 6;

// Frame i is loaded from paths[i] into slice i on up to threadCount (at most six) threads.
// A loaded frame also takes the plate solution of its file. Returns each frame's load code; a
// missing path gives ImgFrame::kNoHeader.
std::vector<std::int32_t> LoadImgFrameSet(std::span<ImgFrame* const> frames,
                                          std::span<const std::string> paths,
                                          const ImgFrameLoadOptions& options, int threadCount);

// What a run says when a frame's load gave code.
std::string FrameLoadErrorText(std::int32_t code, std::string_view path);

// The first frame gets one slot per frame, filled from the loaded frames.
void FillFrameSlots(std::span<ImgFrame* const> frames);
