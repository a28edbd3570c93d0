#include "reports/settings_send_report.h"

#include <optional>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace {

constexpr std::size_t kTextBytes = 1024;
constexpr std::size_t kReservedBytes = 572;

std::string SettingsPath() {
  return DataFolderFile("/" + std::string(kSendReportSettingsFile));
}

}  // namespace

std::vector<unsigned char> EncodeSendReportSettings(const SendReportSettings& s) {
  ByteWriter w;
  w.Int32(kSendReportSettingsVersion);
  WriteTextField(w, s.ackEmail, kTextBytes);
  WriteTextField(w, s.ackMessage, kTextBytes);
  w.Int32(s.mpc1992TargetType);
  w.Int32(s.adesTargetType);
  w.Int32(static_cast<std::int32_t>(s.mode));
  w.Zeros(kReservedBytes);
  return w.Take();
}

SendReportSettings DecodeSendReportSettings(std::span<const unsigned char> bytes) {
  ByteReader r(bytes);
  if (r.Int32() != kSendReportSettingsVersion || r.remaining() < kSendReportRecordBytes) return {};
  SendReportSettings s;
  ReadTextField(r, kTextBytes, s.ackEmail);
  ReadTextField(r, kTextBytes, s.ackMessage);
  s.mpc1992TargetType = *r.Int32();
  s.adesTargetType = *r.Int32();
  s.mode = *r.Int32() == 1 ? SendMode::kTest : SendMode::kNormal;
  return s;
}

SendReportSettings LoadSendReportSettings() {
  const auto bytes = ReadFileHead(SettingsPath(), 4 + kSendReportRecordBytes);
  return bytes ? DecodeSendReportSettings(*bytes) : SendReportSettings{};
}

bool SaveSendReportSettings(const SendReportSettings& settings) {
  return WriteFileAtomic(SettingsPath(), EncodeSendReportSettings(settings));
}
