#include "tracker/eval_images_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {
constexpr const char* kFileName = "/settings_eval_images.dat";
constexpr double kMinTargetSnr = 1e-5;
}  // namespace

std::optional<EvalImagesSettings> DecodeEvalImagesSettings(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  if (r.Int32() != kEvalImagesSettingsVersion || r.remaining() < kEvalImagesSettingsBytes)
    return std::nullopt;
  EvalImagesSettings s;
  for (double* limit : {&s.T1_PS, &s.T2_PS, &s.T1_SM, &s.T2_SM, &s.T1_IS, &s.T2_IS})
    *limit = *r.Double();
  for (bool* flag : {&s.Update_FITS_Header, &s.Allow_Abort, &s.Abort_PS, &s.Abort_SM, &s.Abort_IS})
    *flag = *r.Byte() != 0;
  r.Skip(3);
  s.numThreads = *r.Int32();
  r.Skip(4);
  s.Target_SNR = *r.Double();
  if (s.Target_SNR < kMinTargetSnr) s.Target_SNR = 10.0;
  return s;
}

EvalImagesSettings LoadEvalImagesSettings() {
  auto bytes = ReadFileHead(DataFolderFile(kFileName), 4 + kEvalImagesSettingsBytes);
  if (!bytes) return {};
  return DecodeEvalImagesSettings(*bytes).value_or(EvalImagesSettings{});
}
