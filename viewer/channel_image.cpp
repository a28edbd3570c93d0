#include "viewer/channel_image.h"

#include <cstdio>

#include "improc/background_samplers.h"

namespace {

constexpr std::array<const char*, kChannelImageCount> kNames = {"Raw", "Composite", "Luminance",
                                                                "Red", "Green",     "Blue"};
constexpr std::array<char, 4> kLetters = {'L', 'R', 'G', 'B'};
constexpr const char* kNone = "---";

bool Storable(const ChannelImage& channel) {
  return channel.channelIndex >= kFirstStoredChannel && channel.channelIndex < kChannelImageCount;
}

std::string Printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string CompositeData(std::span<const ChannelImage> channels) {
  std::string letters;
  for (int c = kFirstStoredChannel; c < kChannelImageCount && c < int(channels.size()); ++c)
    if (channels[c].HasPixels()) letters += kLetters[c - kFirstStoredChannel];
  return letters.empty() ? kNone : letters;
}

}  // namespace

std::vector<ChannelImage> MakeChannelImages() {
  std::vector<ChannelImage> channels(kChannelImageCount);
  for (int c = 0; c < kChannelImageCount; ++c) {
    channels[c].name = kNames[c];
    channels[c].channelIndex = c;
  }
  return channels;
}

bool StoreChannelImage(ChannelImage& channel, std::span<const std::uint16_t> pixels,
                       std::int32_t width, std::int32_t height) {
  if (!Storable(channel) || width <= 0 || height <= 0) return false;
  const std::size_t count = std::size_t(width) * std::size_t(height);
  if (pixels.size() < count) return false;
  channel.pixels.assign(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(count));
  channel.width = width;
  channel.height = height;
  const MeanDeviation background = SampleBackground512(PixelFrame{channel.pixels, width, height});
  channel.mean = background.mean;
  channel.standardDeviation = background.deviation;
  return true;
}

void ClearChannelImage(ChannelImage& channel) {
  channel.pixels = {};
  channel.mean = 0.0;
  channel.standardDeviation = 0.0;
}

std::array<std::string, 5> ChannelRowTexts(std::span<const ChannelImage> channels, int index,
                                           int activeChannel) {
  const ChannelImage& channel = channels[static_cast<std::size_t>(index)];
  std::string data = "OK";
  if (index == kChannelComposite) data = CompositeData(channels);
  if (index >= kFirstStoredChannel && !channel.HasPixels()) data = kNone;
  return {channel.name, data, index == activeChannel ? "Active" : kNone,
          Printed("%.1f", channel.mean), Printed("%.3f", channel.standardDeviation)};
}

ChannelSelectorView MakeChannelSelectorView(std::span<const ChannelImage> channels,
                                            int activeChannel,
                                            const std::array<double, 4>& channelWeights,
                                            bool autoWhiteBalance) {
  ChannelSelectorView view;
  view.activeChannel = activeChannel;
  view.channelWeights = channelWeights;
  view.autoWhiteBalance = autoWhiteBalance;
  for (int c = kFirstStoredChannel; c < kChannelImageCount && c < int(channels.size()); ++c) {
    const ChannelImage& channel = channels[c];
    view.channels[c - kFirstStoredChannel] = ChannelImageView{
        channel.pixels, channel.width, channel.height, channel.mean, channel.standardDeviation};
  }
  return view;
}
