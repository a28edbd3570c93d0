/*
 * Converts the settings between EvalImagesSettings and a fixed byte layout, and keeps that record
 * in a file of the data folder. Decode and Encode walk the same fields in the same order, padding
 * included, so a change to one needs the same change in the other. Load falls back to the defaults
 * as a whole, never to a partly read record.
 */
#include "tracker/eval_images_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {
constexpr const char* kFileName = "/settings_eval_images.dat";
constexpr double kMinTargetSnr = 1e-5;
constexpr std::size_t kPadAfterFlags = 3;
constexpr std::size_t kPadAfterThreads = 4;
}  // namespace

std::optional<EvalImagesSettings> DecodeEvalImagesSettings(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  // The size is checked once, after the version word is consumed, which lets the reads below
  // dereference their results unchecked: 48 + 5 + 3 + 4 + 4 + 8 + 48 = 120 bytes.
  if (r.Int32() != kEvalImagesSettingsVersion || r.remaining() < kEvalImagesSettingsBytes)
    return std::nullopt;
  EvalImagesSettings s;
  for (double* limit : {&s.T1_PS, &s.T2_PS, &s.T1_SM, &s.T2_SM, &s.T1_IS, &s.T2_IS})
    *limit = *r.Double();
  for (bool* flag : {&s.Update_FITS_Header, &s.Allow_Abort, &s.Abort_PS, &s.Abort_SM, &s.Abort_IS})
    *flag = *r.Byte() != 0;
  r.Skip(kPadAfterFlags);
  s.numThreads = *r.Int32();
  r.Skip(kPadAfterThreads);
  s.Target_SNR = *r.Double();
  r.Bytes(s.reserved);
  // A target of 1e-6 loads as 10.0, while 7.5 is kept.
  if (s.Target_SNR < kMinTargetSnr) s.Target_SNR = 10.0;
  return s;
}

std::vector<unsigned char> EncodeEvalImagesSettings(const EvalImagesSettings& s) {
  ByteWriter w;
  w.Int32(kEvalImagesSettingsVersion);
  for (double limit : {s.T1_PS, s.T2_PS, s.T1_SM, s.T2_SM, s.T1_IS, s.T2_IS}) w.Double(limit);
  for (bool flag : {s.Update_FITS_Header, s.Allow_Abort, s.Abort_PS, s.Abort_SM, s.Abort_IS})
    w.Byte(flag ? 1 : 0);
  w.Zeros(kPadAfterFlags);
  w.Int32(s.numThreads);
  w.Zeros(kPadAfterThreads);
  w.Double(s.Target_SNR);
  w.Bytes(s.reserved);
  return w.Take();
}

EvalImagesSettings LoadEvalImagesSettings() {
  auto bytes = ReadFileHead(DataFolderFile(kFileName), 4 + kEvalImagesSettingsBytes);
  if (!bytes) return {};
  return DecodeEvalImagesSettings(*bytes).value_or(EvalImagesSettings{});
}

bool SaveEvalImagesSettings(const EvalImagesSettings& settings) {
  return WriteFileAtomic(DataFolderFile(kFileName), EncodeEvalImagesSettings(settings));
}
