#pragma once
// The track stages of the SOHO comet search: seeds from detections of consecutive frames in the
// speed range, each extended, refitted, checked and scored against the month's expected motion
// of a Kreutz comet, the best merged where they share detections, marked into the frames and
// written as result lines.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "comets/soho_search.h"
#include "comets/soho_track.h"

std::vector<SohoTrack> SohoSeedTracks(const SohoSearch& search, const SohoDetections& d);
// False when the track is to be dropped.
bool SohoEvaluateTrack(const SohoSearch& search, const SohoDetections& d, SohoTrack& track);
void SohoScoreTrack(const SohoSearch& search, SohoTrack& track, std::size_t frames);
// The 50 best, merged where they share detections, then the best maxTracks.
std::vector<SohoTrack> SohoReduceTracks(const SohoSearch& search, std::vector<SohoTrack> tracks,
                                        std::size_t frames);
// Every frame 0 but 1 where a kept track is on it.
void SohoMarkTracks(SohoFrames& frames, std::span<const SohoTrack> tracks);
// Seeding, evaluation, reduction and marking; the kept tracks, best first.
std::vector<SohoTrack> SohoRunTrackStages(const SohoSearch& search, const SohoDetections& d,
                                          SohoFrames& frames);

// "<dataset>,Kreutz,..." ended by "\n"; fileNames by frame.
std::string SohoTrackLine(const SohoTrack& track, std::string_view dataset,
                          std::span<const std::string> fileNames);
