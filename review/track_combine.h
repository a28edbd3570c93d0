#pragma once
// The Track - Combine window's engine: its settings file, where its close-up is centred, which
// stack it shows and how the stack becomes the 256 x 256 grey picture.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "imagemodel/frame_geometry.h"
#include "imagemodel/frame_slot.h"
#include "review/track_positions.h"

inline constexpr std::int32_t kTrackCombineSettingsVersion = 0x20000;
inline constexpr const char* kTrackCombineSettingsFile = "/track_combine_conf.dat";
inline constexpr std::int32_t kCombineSide = 256;
inline constexpr double kCombineDisplayOffset = -130.0;

struct TrackCombineSettings {
  std::int32_t zoom = 2;       // 1, 2, 4, 8 or 16
  std::int32_t contrast = 0;   // -1000 .. 1000
  std::int32_t intensity = 0;  // -1000 .. 1000
  std::int32_t motion = 1;     // 0 Zero, 1 Tracked
  std::int32_t viewMode = 1;   // 0 Maximum, 1 Median, 2 Average
  std::array<unsigned char, 16> reserved{};

  bool operator==(const TrackCombineSettings&) const = default;
};

std::vector<unsigned char> EncodeTrackCombineSettingsFile(const TrackCombineSettings& settings);
// False (and the defaults) for another version or a short file.
bool DecodeTrackCombineSettingsFile(std::span<const unsigned char> bytes,
                                    TrackCombineSettings& settings);
bool LoadTrackCombineSettings(TrackCombineSettings& settings);
void SaveTrackCombineSettings(const TrackCombineSettings& settings);

// The close-up's centre: the track's start moved to the stacks' reference time (0 first image,
// 1 the middle of the set, 2 the last image).
FramePixel CombineStartPosition(const TrackStart& track, std::span<const FrameSlot> slots,
                                std::int32_t referenceTime);

// The stack kernel of the motion and view mode; Tracked Median is the above-background stack.
std::int32_t CombineKernel(const TrackCombineSettings& settings);
inline constexpr std::int32_t kAboveBackgroundStackKernel = 104;

// The 256 x 256 grey picture (0x00RRGGBB words, rows top down) of the stack around (cx, cy) at
// the settings' zoom, contrast and intensity over the background level and spread.
std::vector<std::uint32_t> RenderCombineBitmap(std::span<const std::uint16_t> stack,
                                               std::int32_t width, std::int32_t height,
                                               std::int32_t cx, std::int32_t cy,
                                               const TrackCombineSettings& settings, double level,
                                               double spread);
