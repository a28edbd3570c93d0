#pragma once
// The channel selector's six channels: "Raw" (the viewer's own image), "Composite" (the LRGB
// composite) and the stored "Luminance", "Red", "Green" and "Blue" images, with the texts of
// their list rows and what the view's colour composite reads of them.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "viewer/image_render_composite.h"

constexpr int kChannelRaw = 0;
constexpr int kChannelComposite = 1;
constexpr int kFirstStoredChannel = 2;  // L, then R, G, B
constexpr int kChannelImageCount = 6;

struct ChannelImage {
  std::string name;
  std::vector<std::uint16_t> pixels;  // width x height; empty while nothing is stored
  double mean = 0.0;
  double standardDeviation = 0.0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t channelIndex = 0;

  bool HasPixels() const { return !pixels.empty(); }
};

// The six channels in their fixed order, empty.
std::vector<ChannelImage> MakeChannelImages();

// A copy of width x height pixels with its background mean and deviation from 512 samples.
// False, with nothing changed, for a channel that is never stored or a buffer smaller than its
// size.
bool StoreChannelImage(ChannelImage& channel, std::span<const std::uint16_t> pixels,
                       std::int32_t width, std::int32_t height);
void ClearChannelImage(ChannelImage& channel);

// The list columns "Channel", "Data", "State", "Avg" and "Std" of channel index.
std::array<std::string, 5> ChannelRowTexts(std::span<const ChannelImage> channels, int index,
                                           int activeChannel);

// The composite's view of the stored channels (L, R, G, B).
ChannelSelectorView MakeChannelSelectorView(std::span<const ChannelImage> channels,
                                            int activeChannel,
                                            const std::array<double, 4>& channelWeights,
                                            bool autoWhiteBalance);
