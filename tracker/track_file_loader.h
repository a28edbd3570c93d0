#pragma once
// A track file brought into the loaded image set.

#include <string>
#include <string_view>
#include <vector>

#include "tracker/track_list_sink.h"

class ImgFrame;
class RunFramesPort;
struct FrameSlot;

// False with TrackFile's error text. With imageNames the file's image names are handed over;
// with headerOnly the set is left as it is.
bool LoadTrackFileIntoSet(const RunFramesPort& frames, TrackListSink& lists, ImgFrame& first,
                          std::string_view path, std::vector<std::string>* imageNames,
                          bool headerOnly, std::string& error);

// The mid-exposure midpoint of slots first..last and their exposure-weighted mean time; false
// when the range holds no slot.
bool GetFrameRangeTimes(int first, int last, const FrameSlot* slots, int count, double& midpoint,
                        double& weightedMean);
