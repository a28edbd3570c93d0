#include "foundation/obs_data_path.h"

#include "foundation/paths.h"

#include <atomic>
#include <span>

#include "foundation/binary_io.h"
#include "platform/atomic_file_writer.h"

namespace {

std::atomic<ObservatoryIdSource> observatoryIdSource{nullptr};

}  // namespace

void SetObservatoryIdSource(ObservatoryIdSource source) {
  observatoryIdSource.store(source);
}

int SettingsObservatoryId() {
  const ObservatoryIdSource source = observatoryIdSource.load();
  return source ? source() : -1;
}

int ReadObsFlag(std::string_view name) {
  std::string path = DataFolderFile("/obs_" + std::string(name));
  auto bytes = ReadFileHead(path, 1);
  return bytes && !bytes->empty() ? (*bytes)[0] : 0;
}

void WriteObsFlag(std::string_view name, int value) {
  std::string path = DataFolderFile("/obs_" + std::string(name));
  const unsigned char byte = static_cast<unsigned char>(value);
  WriteFileAtomic(path, std::span(&byte, 1));
}

std::string GetObsDataPath(std::string_view name, bool perObservatory) {
  std::string file(name);
  if (perObservatory) file = "obs" + std::to_string(SettingsObservatoryId()) + "_" + file;
  return DataFolderFile("/" + file);
}

std::string ResolveObsDataPath(std::string_view name) {
  const bool perObservatory = ReadObsFlag(name) != 0;
  std::string path = GetObsDataPath(name, perObservatory);
  if (perObservatory && !FileExists(path)) path = GetObsDataPath(name, false);
  return path;
}
