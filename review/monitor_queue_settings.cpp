#include "review/monitor_queue_settings.h"

#include "foundation/binary_io.h"
#include "foundation/paths.h"

namespace review {

namespace {

constexpr std::size_t kPathBytes = 4096;
constexpr std::size_t kPadding = 2;
constexpr std::size_t kFirstReserved = 36;
constexpr std::size_t kLastReserved = 23;

bool ReadFlag(ByteReader& r) {
  return *r.Byte() != 0;
}

void DecodeCurrent(ByteReader& r, MonitorQueueSettings& s) {
  ReadTextField(r, kPathBytes, s.watchedFolder);
  ReadTextField(r, kPathBytes, s.luaScript);
  s.ignoreSmall = ReadFlag(r);
  s.splitLarge = ReadFlag(r);
  r.Skip(kPadding);
  s.mode = *r.Int32();
  s.minimumImages = *r.Int32();
  s.splitThreshold = *r.Int32();
  s.imagesPerPart = *r.Int32();
  s.readyDelay = *r.Int32();
  s.timerPeriod = *r.Int32();
  r.Skip(kFirstReserved);
  s.background = ReadFlag(r);
}

void DecodeEarlier(ByteReader& r, MonitorQueueSettings& s) {
  ReadTextField(r, kPathBytes, s.watchedFolder);
  s.ignoreSmall = ReadFlag(r);
  s.splitLarge = ReadFlag(r);
  r.Skip(kPadding);
  s.minimumImages = *r.Int32();
  s.splitThreshold = *r.Int32();
  s.imagesPerPart = *r.Int32();
  s.readyDelay = *r.Int32();
  s.timerPeriod = *r.Int32();
  s.mode = 0;
  s.luaScript.clear();
  s.background = false;
}

}  // namespace

void ApplyMonitorQueueDefaults(MonitorQueueSettings& s) {
  const MonitorQueueSettings d;
  s.mode = d.mode;
  s.ignoreSmall = d.ignoreSmall;
  s.splitLarge = d.splitLarge;
  s.minimumImages = d.minimumImages;
  s.splitThreshold = d.splitThreshold;
  s.imagesPerPart = d.imagesPerPart;
  s.timerPeriod = d.timerPeriod;
  s.readyDelay = d.readyDelay;
}

std::vector<unsigned char> EncodeMonitorQueueSettings(const MonitorQueueSettings& s) {
  ByteWriter w;
  w.Int32(kMonitorQueueSettingsVersion);
  WriteTextField(w, s.watchedFolder, kPathBytes);
  WriteTextField(w, s.luaScript, kPathBytes);
  w.Byte(s.ignoreSmall ? 1 : 0);
  w.Byte(s.splitLarge ? 1 : 0);
  w.Zeros(kPadding);
  for (std::int32_t v :
       {s.mode, s.minimumImages, s.splitThreshold, s.imagesPerPart, s.readyDelay, s.timerPeriod})
    w.Int32(v);
  w.Zeros(kFirstReserved);
  w.Byte(s.background ? 1 : 0);
  w.Zeros(kLastReserved);
  return w.Take();
}

bool DecodeMonitorQueueSettings(std::span<const unsigned char> bytes, MonitorQueueSettings& s) {
  s = MonitorQueueSettings{};
  ByteReader r(bytes);
  const std::optional<std::int32_t> version = r.Int32();
  MonitorQueueSettings read;
  if (version == kMonitorQueueSettingsVersion && r.remaining() >= kMonitorQueueRecordBytes)
    DecodeCurrent(r, read);
  else if (version == kMonitorQueueEarlierVersion &&
           r.remaining() >= kMonitorQueueEarlierRecordBytes)
    DecodeEarlier(r, read);
  else
    return false;
  s = std::move(read);
  return true;
}

bool LoadMonitorQueueSettings(MonitorQueueSettings& s) {
  s = MonitorQueueSettings{};
  const auto bytes =
      ReadFileHead(DataFolderFile(kMonitorQueueSettingsFile), 4 + kMonitorQueueRecordBytes);
  return bytes && DecodeMonitorQueueSettings(*bytes, s);
}

bool SaveMonitorQueueSettings(const MonitorQueueSettings& s) {
  return WriteFileAtomic(DataFolderFile(kMonitorQueueSettingsFile), EncodeMonitorQueueSettings(s));
}

std::vector<std::string> MonitorRunArguments(const MonitorQueueSettings& s,
                                             const std::string& dataset) {
  if (s.mode == 0) return {"1", dataset};
  return {"17", s.background ? "1" : "0", s.luaScript, dataset};
}

}  // namespace review
