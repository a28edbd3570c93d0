#include "tracker/svm_classifier.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <utility>

#include "foundation/binary_io.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/printf_text.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "tracker/numbered_file.h"
#include "tracker/svm_settings.h"

namespace {

constexpr std::size_t kFeatureCount = 16;
constexpr std::size_t kMaxOutputLine = 1023;
constexpr int kCompatibleModelLines = 3;

constexpr const char* kNoProgramText =
    "Path to 'svm-predict.exe' not specified\r\nPlease go to Settings->Tracker and specify its "
    "path.";
constexpr const char* kProgramMissingText =
    "'svm-predict.exe' is not accessible at the specified path.";
constexpr const char* kNoModelText = "Please specify an SVM .model file\r\nGo to Settings->Tracker";
constexpr const char* kModelMissingText =
    "SVM .model file is not accessible at the specified path.";
constexpr const char* kIncompatibleModelText =
    "The specified SVM .model file is not compatible with current version.\r\nPlease recreate "
    "training data to generate compatible model, or use the\r\ndefault confidence model "
    "available in Settings->Tracker";
constexpr const char* kInputMissingText = "SVM input file missing from installation folder";

void ShowError(std::string_view text) {
  platform::MessageBox(platform::WindowHandle{}, text, "Error", platform::MB_OK);
}

std::array<double, kFeatureCount> FeatureVector(const ConfidenceFeatures& f) {
  return {f.PeakFull,        f.PeakHalfMin,  f.PeakHalfMax,     f.PeakThirdMin,
          f.PeakThirdMid,    f.PeakThirdMax, f.AnnulusThirdMin, f.AnnulusThirdMid,
          f.AnnulusThirdMax, f.TrackPeak,    f.BlobCountMin,    f.BlobCountMid,
          f.BlobCountMax,    f.RingCountMin, f.RingCountMid,    f.RingCountMax};
}

bool TablesFit(const FeatureScaleTables& t) {
  return t.lowerBounds.size() == kFeatureCount && t.upperBounds.size() == kFeatureCount &&
         t.divisors.size() == kFeatureCount;
}

// Fewer than three lines naming feature 16 means the model was trained on another vector.
bool IsCompatibleModel(const std::string& path) {
  const auto bytes = ReadWholeFile(path, std::numeric_limits<std::uint64_t>::max());
  if (!bytes) return false;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  int found = 0;
  std::size_t start = 0;
  while (start < text.size() && found < kCompatibleModelLines) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (text.substr(start, end - start).find("16:") != std::string_view::npos) ++found;
    start = end + 1;
  }
  return found >= kCompatibleModelLines;
}

// The first refusal of the stored settings, or nothing with the model path in model.
std::optional<std::string_view> SettingsRefusal(const SvmSettings& s, std::string& model) {
  if (s.svmPredictPath.empty()) return kNoProgramText;
  if (!FileExists(s.svmPredictPath)) return kProgramMissingText;
  model = s.modelFileChoice == 0 ? s.primaryModelPath : s.secondaryModelPath;
  if (model.empty()) return kNoModelText;
  if (!FileExists(model)) return kModelMissingText;
  if (!IsCompatibleModel(model)) return kIncompatibleModelText;
  return std::nullopt;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.string();
}

std::optional<std::string> WriteInputFile(std::span<const ConfidenceFeatures> records) {
  const std::string folder = DataFolder();
  if (folder.empty()) return std::nullopt;
  std::optional<NumberedFile> file = CreateNumberedFile(folder, "svm-input-%06i.txt");
  if (!file) return std::nullopt;
  std::vector<ConfidenceFeatures> sorted(records.begin(), records.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.TrackIndex < b.TrackIndex; });
  const FeatureScaleTables tables = BuildFeatureScaleTables();
  std::string text;
  for (const ConfidenceFeatures& record : sorted) text += SvmInputLine(record, tables);
  if (!WriteAllText(file->fd.get(), text) || !file->fd.Close()) {
    std::filesystem::remove(file->path);
    return std::nullopt;
  }
  return file->path;
}

std::optional<std::vector<double>> ReadOutputFile(const std::string& path) {
  const auto bytes = ReadWholeFile(path, std::numeric_limits<std::uint64_t>::max());
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (!bytes) return std::nullopt;
  return ParseSvmOutput({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
}

}  // namespace

FeatureScaleTables BuildFeatureScaleTables() {
  FeatureScaleTables t;
  t.lowerBounds.assign(kFeatureCount, 0.0);
  t.upperBounds.assign(kFeatureCount, 3.0);
  t.divisors.assign(kFeatureCount, 3.0);
  return t;
}

std::string SvmInputLine(const ConfidenceFeatures& features, const FeatureScaleTables& tables) {
  std::string line = features.Label > 1 ? "-1" : "+1";
  if (TablesFit(tables)) {
    const std::array<double, kFeatureCount> values = FeatureVector(features);
    for (std::size_t i = 0; i < kFeatureCount; ++i) {
      double v = std::clamp(values[i], tables.lowerBounds[i], tables.upperBounds[i]);
      if (tables.divisors[i] > 0.0) v /= tables.divisors[i];
      line += PrintfText(" %i:%f", static_cast<int>(i + 1), v);
    }
  }
  return line + "\r\n";
}

std::vector<double> ParseSvmOutput(std::string_view text) {
  std::vector<double> values;
  bool first = true;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::string_view line = text.substr(0, std::min(end, kMaxOutputLine));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (std::exchange(first, false)) continue;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) continue;
    const std::string_view rest = line.substr(space + 1);
    values.push_back(ReadLeadingDouble(rest.substr(0, rest.find(' '))));
  }
  return values;
}

std::optional<std::string> RunSvmPredict(std::string_view inputPath, const SvmRunOptions& options) {
  SvmSettings settings;
  LoadTrackerSettings3(settings, options.autoRunActive, options.overrides);
  std::string model;
  if (const auto refusal = SettingsRefusal(settings, model)) {
    ShowError(*refusal);
    return std::nullopt;
  }
  if (!FileExists(inputPath)) {
    ShowError(kInputMissingText);
    return std::nullopt;
  }
  const std::string folder = DataFolder();
  std::optional<NumberedFile> output =
      folder.empty() ? std::nullopt : CreateNumberedFile(folder, "svm-output-%06i.txt");
  if (!output) return std::nullopt;
  output->fd.Close();

  const std::filesystem::path program(AbsolutePath(settings.svmPredictPath));
  const std::vector<std::string> args{"-b", "1", AbsolutePath(std::string(inputPath)),
                                      AbsolutePath(model), output->path};
  platform::ProcessOptions where;
  where.workingFolder = program.parent_path();
  const platform::ProcessResult run = platform::RunProcess(program, args, where, options.timeoutMs);
  if (!run.started || run.timedOut) {
    std::error_code ec;
    std::filesystem::remove(output->path, ec);
    ShowError(run.started ? "Timeout exceeded" : kProgramMissingText);
    return std::nullopt;
  }
  return output->path;
}

std::optional<std::vector<double>> ClassifyTracksSvm(std::span<const ConfidenceFeatures> records,
                                                     const SvmRunOptions& options) {
  const std::optional<std::string> input = WriteInputFile(records);
  if (!input) {
    ShowError("Unable to create SVM input file");
    return std::nullopt;
  }
  const std::optional<std::string> output = RunSvmPredict(*input, options);
  std::error_code ec;
  std::filesystem::remove(*input, ec);
  std::optional<std::vector<double>> probabilities =
      output ? ReadOutputFile(*output) : std::nullopt;
  // A run that stopped early leaves fewer lines than tracks.
  if (!probabilities || probabilities->size() != records.size()) {
    ShowError("Unable to load SVM output file");
    return std::nullopt;
  }
  return probabilities;
}
