#include "tracker/eval_thresholds_records.h"

#include <cstdio>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::int32_t kVersion = 0x1ffff;
constexpr std::size_t kLabelBytes = 100;
constexpr std::size_t kSlotInfoBytes = 504;
constexpr int kSlotCount = 5;
constexpr const char* kSlotInfoFile = "/eval_slot_info.dat";

std::string SlotPath(int slot) {
  char name[64];
  std::snprintf(name, sizeof name, "/eval_thresholds_slot%i.dat", slot + 1);
  return DataFolderFile(name);
}

// The record after the version word of a file, or nothing for a missing file, another version
// word or a record cut short.
std::optional<std::vector<unsigned char>> ReadVersionedRecord(const std::string& path,
                                                              std::size_t recordBytes) {
  auto bytes = ReadFileHead(path, 4 + recordBytes);
  if (!bytes || bytes->size() < 4 + recordBytes) return std::nullopt;
  ByteReader r(*bytes);
  if (r.Int32() != kVersion) return std::nullopt;
  bytes->erase(bytes->begin(), bytes->begin() + 4);
  return bytes;
}

bool WriteVersionedRecord(const std::string& path, std::span<const unsigned char> record) {
  ByteWriter w;
  w.Int32(kVersion);
  w.Bytes(record);
  return WriteFileAtomic(path, w.bytes());
}

bool ValidSlot(int slot) {
  return slot >= 0 && slot < kSlotCount;
}

}  // namespace

std::vector<unsigned char> EncodeEvalThresholdsSettings(const EvalThresholdsSettings& s) {
  ByteWriter w;
  for (double v : {s.injectedSpeed, s.injectedPA, s.fwhmStart, s.fwhmStop, s.fwhmStep, s.snrStart,
                   s.snrStop, s.snrStep})
    w.Double(v);
  for (std::int32_t v : {s.sensitivityStart, s.sensitivityStop, s.sensitivityStep,
                         s.granularityStart, s.granularityStop, s.granularityStep})
    w.Int32(v);
  w.Byte(s.fwhmUnit);
  w.Byte(s.computeMagnitude);
  w.Zeros(kEvalThresholdsSettingsBytes - 90);
  return w.Take();
}

std::optional<EvalThresholdsSettings> DecodeEvalThresholdsSettings(
    std::span<const unsigned char> record) {
  if (record.size() < kEvalThresholdsSettingsBytes) return std::nullopt;
  ByteReader r(record);
  EvalThresholdsSettings s;
  for (double* v : {&s.injectedSpeed, &s.injectedPA, &s.fwhmStart, &s.fwhmStop, &s.fwhmStep,
                    &s.snrStart, &s.snrStop, &s.snrStep})
    *v = *r.Double();
  for (std::int32_t* v : {&s.sensitivityStart, &s.sensitivityStop, &s.sensitivityStep,
                          &s.granularityStart, &s.granularityStop, &s.granularityStep})
    *v = *r.Int32();
  s.fwhmUnit = *r.Byte();
  s.computeMagnitude = *r.Byte();
  return s;
}

std::vector<unsigned char> EncodeThresholdStepResult(const ThresholdStepResult& r) {
  ByteWriter w;
  w.Double(r.fwhm);
  w.Double(r.snr);
  w.Double(r.magnitude);
  w.Byte(r.fwhmUnit);
  w.Byte(r.magnitudeComputed);
  w.Zeros(2);
  w.Int32(r.sensitivity);
  w.Int32(r.granularity);
  w.Zeros(4);
  w.Double(r.percentDetected);
  w.Double(r.timeMs);
  w.Int32(r.numTracks);
  w.Zeros(kThresholdStepResultBytes - 60);
  return w.Take();
}

std::optional<ThresholdStepResult> DecodeThresholdStepResult(
    std::span<const unsigned char> record) {
  if (record.size() < kThresholdStepResultBytes) return std::nullopt;
  ByteReader r(record);
  ThresholdStepResult s;
  s.fwhm = *r.Double();
  s.snr = *r.Double();
  s.magnitude = *r.Double();
  s.fwhmUnit = *r.Byte();
  s.magnitudeComputed = *r.Byte();
  r.Skip(2);
  s.sensitivity = *r.Int32();
  s.granularity = *r.Int32();
  r.Skip(4);
  s.percentDetected = *r.Double();
  s.timeMs = *r.Double();
  s.numTracks = *r.Int32();
  return s;
}

std::vector<unsigned char> EncodeEvalThresholdsSummary(const EvalThresholdsSummary& s) {
  ByteWriter w;
  w.Int64(s.startTime);
  w.Int64(s.endTime);
  w.Byte(s.started);
  w.Zeros(3);
  w.Int32(s.iterations);
  w.Zeros(kEvalThresholdsSummaryBytes - 24);
  return w.Take();
}

std::optional<EvalThresholdsSummary> DecodeEvalThresholdsSummary(
    std::span<const unsigned char> record) {
  if (record.size() < kEvalThresholdsSummaryBytes) return std::nullopt;
  ByteReader r(record);
  EvalThresholdsSummary s;
  s.startTime = *r.Int64();
  s.endTime = *r.Int64();
  s.started = *r.Byte();
  r.Skip(3);
  s.iterations = *r.Int32();
  return s;
}

bool LoadEvalThresholdsSlot(int slot, EvalThresholdsSettings& settings) {
  if (!ValidSlot(slot)) return false;
  auto record = ReadVersionedRecord(SlotPath(slot), kEvalThresholdsSettingsBytes);
  if (!record) return false;
  settings = *DecodeEvalThresholdsSettings(*record);
  return true;
}

bool SaveEvalThresholdsSlot(int slot, const EvalThresholdsSettings& settings) {
  return ValidSlot(slot) &&
         WriteVersionedRecord(SlotPath(slot), EncodeEvalThresholdsSettings(settings));
}

bool LoadEvalSlotInfo(EvalSlotInfo& info) {
  auto record = ReadVersionedRecord(DataFolderFile(kSlotInfoFile), kSlotInfoBytes);
  if (!record) return false;
  ByteReader r(*record);
  EvalSlotInfo read;
  for (std::string& label : read.labels) ReadTextField(r, kLabelBytes, label);
  const std::int32_t slot = *r.Int32();
  read.currentSlot = ValidSlot(slot) ? slot : 0;
  info = read;
  return true;
}

bool SaveEvalSlotInfo(const EvalSlotInfo& info) {
  ByteWriter w;
  for (const std::string& label : info.labels) WriteTextField(w, label, kLabelBytes);
  w.Int32(ValidSlot(info.currentSlot) ? info.currentSlot : 0);
  return WriteVersionedRecord(DataFolderFile(kSlotInfoFile), w.bytes());
}
