/*
 * Turns the labelled samples of the raw data file into a scored text file and three libsvm
 * training files, and also archives and counts the raw file. GenerateConfidenceFiles drives the
 * main path: LoadConfidenceSamples reads the file line by line through ParseConfidenceLine,
 * ScoredLine writes the classifier's answer beside each sample, and WriteSvmTrainingFiles orders
 * the same vector and splits it by label. The scored file has to be built first, because the
 * ordering step rearranges the vector in place. Failures to load or write end in a message box,
 * not in an exception.
 */
#include "legacy/confidence_training.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "foundation/checked_file_write.h"
#include "platform/message_box.h"
#include "tracker/confidence_models.h"
#include "tracker/svm_classifier.h"

namespace {

// The last field of a raw line must hold this number; a line with any other mark is skipped, so
// its values never land in the wrong features.
constexpr int kLayoutMark = 131071;
// A longer line is cut here before parsing, which normally costs it the closing mark and so gets
// it rejected.
constexpr std::size_t kMaxLine = 4095;

std::string RawPath(const std::string& folder) {
  return folder + "/conf-info-raw.dat";
}

void Error(std::string_view text) {
  platform::MessageBox({}, text, "Error", platform::MB_OK | platform::MB_ICONERROR);
}

// The position in this list is the position in the raw line: v[0] comes from field 3 and v[23]
// from field 26. Features lists the members in the same order, and the two lists must change
// together.
void SetFeatures(ConfidenceFeatures& f, const std::array<double, 24>& v) {
  double* fields[] = {
      &f.PeakFull,        &f.PeakHalfMin,     &f.PeakHalfMax,       &f.PeakHalfRatio,
      &f.PeakThirdMin,    &f.PeakThirdMid,    &f.PeakThirdMax,      &f.AnnulusThirdMin,
      &f.AnnulusThirdMid, &f.AnnulusThirdMax, &f.PeakOrAnnulusMin,  &f.TrackPeak,
      &f.FwhmThirdMin,    &f.FwhmThirdMid,    &f.FwhmThirdMax,      &f.BlobCountMin,
      &f.BlobCountMid,    &f.BlobCountMax,    &f.LinearityResidual, &f.Travel,
      &f.MeasuredRate,    &f.RingCountMin,    &f.RingCountMid,      &f.RingCountMax};
  for (std::size_t i = 0; i < v.size(); ++i) *fields[i] = v[i];
}

std::array<double, 24> Features(const ConfidenceFeatures& f) {
  return {f.PeakFull,        f.PeakHalfMin,     f.PeakHalfMax,       f.PeakHalfRatio,
          f.PeakThirdMin,    f.PeakThirdMid,    f.PeakThirdMax,      f.AnnulusThirdMin,
          f.AnnulusThirdMid, f.AnnulusThirdMax, f.PeakOrAnnulusMin,  f.TrackPeak,
          f.FwhmThirdMin,    f.FwhmThirdMid,    f.FwhmThirdMax,      f.BlobCountMin,
          f.BlobCountMid,    f.BlobCountMax,    f.LinearityResidual, f.Travel,
          f.MeasuredRate,    f.RingCountMin,    f.RingCountMid,      f.RingCountMax};
}

// One label, 24 values and the classifier's result make 26 fields, so a line has 25 commas.
std::string ScoredLine(const ConfidenceSample& s) {
  std::string line = std::to_string(s.features.Label);
  char text[64];
  for (double v : Features(s.features)) {
    std::snprintf(text, sizeof text, ",%.2f", v);
    line += text;
  }
  return line + "," + std::to_string(ClassifyModel2(s.features)) + "\r\n";
}

bool WriteSvmTrainingFiles(const std::string& folder, std::vector<ConfidenceSample>& samples) {
  std::string combined, truths, falses;
  std::mt19937 random{std::random_device{}()};
  for (ConfidenceSample& s : samples) {
    const int label = s.features.Label;
    // Labels 0 and 2 get the fixed key 0, the others a random key from 0 to 999 that differs from
    // run to run.
    s.sortKey = label == 0 || label == 2 ? 0 : static_cast<int>(random() % 1000);
  }
  // The sort has to be stable so that samples with equal keys, among them those labelled 0 and 2,
  // stay in file order.
  std::stable_sort(samples.begin(), samples.end(),
                   [](const auto& a, const auto& b) { return a.sortKey < b.sortKey; });
  for (const ConfidenceSample& s : samples) {
    const std::string line = SvmTrainingLine(s);
    combined += line;
    (s.features.Label < 2 ? truths : falses) += line;
  }
  for (const auto& [name, text] :
       {std::pair{"/svm-data-combined.txt", &combined}, std::pair{"/svm-data-true.txt", &truths},
        std::pair{"/svm-data-false.txt", &falses}}) {
    // A set result means failure. The first one ends the loop, and files written before it stay on
    // disk.
    if (WriteWholeFile(folder + name, *text, "x")) {
      Error("Unable to open file for writing");
      return false;
    }
  }
  return true;
}

}  // namespace

bool ParseConfidenceLine(std::string_view line, std::vector<ConfidenceSample>& samples) {
  // Lines are read in binary mode and still carry their '\r'. When there is no line end,
  // find_first_of gives npos and min turns that into the full length.
  line = line.substr(0, std::min(line.find_first_of("\r\n"), line.size()));
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    // After the last comma the length is computed from npos and is far too large; substr cuts it
    // at the end of the line. An empty field still counts as a field.
    fields.emplace_back(line.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // The 28 fields are the image path, the track number, the label, 24 values and the mark. A comma
  // inside the path would shift the count and lose the sample.
  if (fields.size() != 28 || std::atoi(fields[27].c_str()) != kLayoutMark) return false;
  ConfidenceSample s;
  s.imagePath = fields[0];
  s.trackNumber = std::atoi(fields[1].c_str());
  s.features.Label = std::atoi(fields[2].c_str());
  std::array<double, 24> values{};
  // Text that is not a number reads as 0 and does not reject the line.
  for (std::size_t i = 0; i < 24; ++i) values[i] = std::atof(fields[3 + i].c_str());
  SetFeatures(s.features, values);
  samples.push_back(std::move(s));
  return true;
}

bool LoadConfidenceSamples(const std::string& folder, std::vector<ConfidenceSample>& samples) {
  samples.clear();
  std::ifstream in(RawPath(folder), std::ios::binary);
  // A missing file is reported only by the return value; the box below is for a file without one
  // usable line.
  if (!in) return false;
  for (std::string line; std::getline(in, line);)
    ParseConfidenceLine(std::string_view(line).substr(0, kMaxLine), samples);
  if (!samples.empty()) return true;
  Error("Unsupported object file version");
  return false;
}

std::string SvmTrainingLine(const ConfidenceSample& sample) {
  // The tables are built anew for each sample. If they do not have 16 entries, the sample adds
  // nothing to the training files.
  const FeatureScaleTables tables = BuildFeatureScaleTables();
  if (tables.upperBounds.size() != 16) return {};
  return SvmInputLine(sample.features, tables);
}

void GenerateConfidenceFiles(const std::string& folder) {
  std::vector<ConfidenceSample> samples;
  if (!LoadConfidenceSamples(folder, samples)) {
    Error("Unable to load object file");
    return;
  }
  std::string scored;
  for (const ConfidenceSample& s : samples) scored += ScoredLine(s);
  // A failure here is shown, but the training files are still attempted.
  if (WriteWholeFile(folder + "/conf-info-scored.txt", scored, "x"))
    Error("Unable to open file for writing");
  WriteSvmTrainingFiles(folder, samples);
}

bool StartNewConfidenceDataFile(const std::string& folder, std::int64_t now) {
  namespace fs = std::filesystem;
  const std::string target = folder + "/conf-info-raw_" + std::to_string(now) + ".dat";
  std::error_code ec;
  // The target is checked first because rename may replace an existing file, which would lose an
  // earlier archive.
  if (!fs::exists(RawPath(folder), ec) || fs::exists(target, ec)) return false;
  fs::rename(RawPath(folder), target, ec);
  return !ec;
}

int CountConfidenceSamples(const std::string& folder) {
  std::ifstream in(RawPath(folder), std::ios::binary);
  int count = 0;
  // A stream that failed to open ends the loop at once, which gives 0 for a missing file.
  for (std::string line; std::getline(in, line);) ++count;
  return count;
}

std::string ConfidenceSampleCountText(int count) {
  return count == 0 ? "<empty>" : "[" + std::to_string(count) + "] objects stored";
}
