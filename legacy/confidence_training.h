#pragma once
// The confidence training data: the labelled samples of conf-info-raw.dat in the data folder,
// and the scored text file and the three libsvm training files made from them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tracker/confidence_features.h"

struct ConfidenceSample {
  ConfidenceFeatures features;  // Label holds the sample's label
  std::string imagePath;
  std::int32_t trackNumber = 0;
  std::int32_t sortKey = 0;
};

// Appends the sample of a line of 28 fields with the layout mark 131071; false otherwise.
bool ParseConfidenceLine(std::string_view line, std::vector<ConfidenceSample>& samples);

// The samples of folder's conf-info-raw.dat; false when it is missing, and false after
// "Unsupported object file version" when no line was accepted.
bool LoadConfidenceSamples(const std::string& folder, std::vector<ConfidenceSample>& samples);

// "+1 1:... 16:...\r\n" or "-1 ...", each value clamped to its range and scaled; empty when
// the tables do not fit the vector.
std::string SvmTrainingLine(const ConfidenceSample& sample);

// "Generate Confidence Files": conf-info-scored.txt and svm-data-{combined,true,false}.txt,
// the important samples first, the others in random order.
void GenerateConfidenceFiles(const std::string& folder);

// Renames the sample file to conf-info-raw_<now>.dat unless that name is taken.
bool StartNewConfidenceDataFile(const std::string& folder, std::int64_t now);

// Lines of the sample file, valid or not; 0 without it.
int CountConfidenceSamples(const std::string& folder);
// "[%i] objects stored" or "<empty>".
std::string ConfidenceSampleCountText(int count);
