/*
 * Builds the name of a window's placement file and converts the record to and from its bytes.
 * Reading and writing go through the decoder and encoder, which have to list the fields in the
 * same order. The version word is passed in by the caller, and a file written under another one
 * reads as if there were none.
 */
#include "foundation/window_placement_file.h"

#include <cstdio>
#include <filesystem>

#include "foundation/binary_io.h"
#include "foundation/paths.h"

std::string WindowPlacementFilePath(int templateId, std::string_view instanceName,
                                    bool createFolder) {
  if (!instanceName.empty() && !IsPlainFileName(instanceName)) return {};
  std::string folder = DataFolderFile("/window_pos");
  if (folder.empty()) return {};
  if (createFolder) {
    // With an error code the call does not throw. A failure is not reported here, and the path is
    // returned all the same.
    std::error_code ec;
    std::filesystem::create_directory(folder, ec);
  }
  char name[32];
  // Template 442 gives "/wnd_00442"; an instance named "b" makes it "/wnd_00442_b" before the
  // extension.
  std::snprintf(name, sizeof name, "/wnd_%05i", templateId);
  std::string path = folder + name;
  if (!instanceName.empty()) path.append("_").append(instanceName);
  return path + ".dat";
}

std::vector<unsigned char> EncodeWindowPlacementFile(const WindowPlacement& p,
                                                     std::int32_t versionWord) {
  ByteWriter w;
  w.Int32(kPlacementFileMagic);
  w.Int32(versionWord);
  // The third word is the constant, not p.showCmd, so a record read back carries kShowCmdShow
  // whatever the window's state was.
  for (std::int32_t field :
       {p.length, p.flags, kShowCmdShow, p.minPosition.x, p.minPosition.y, p.maxPosition.x,
        p.maxPosition.y, p.normalPosition.left, p.normalPosition.top, p.normalPosition.right,
        p.normalPosition.bottom}) {
    w.Int32(field);
  }
  w.Int32(kPlacementFileTrailer);
  return w.Take();
}

std::optional<WindowPlacement> DecodeWindowPlacementFile(std::span<const unsigned char> bytes,
                                                         std::int32_t versionWord) {
  // The exact size is what allows the loop below to dereference each Int32 without a test: 56
  // bytes hold 14 words, two before the record, 11 in it and one after.
  if (bytes.size() != kPlacementFileSize) return std::nullopt;
  ByteReader r(bytes);
  if (r.Int32() != kPlacementFileMagic || r.Int32() != versionWord) return std::nullopt;
  WindowPlacement p;
  for (std::int32_t* field :
       {&p.length, &p.flags, &p.showCmd, &p.minPosition.x, &p.minPosition.y, &p.maxPosition.x,
        &p.maxPosition.y, &p.normalPosition.left, &p.normalPosition.top, &p.normalPosition.right,
        &p.normalPosition.bottom}) {
    *field = *r.Int32();
  }
  if (r.Int32() != kPlacementFileTrailer) return std::nullopt;
  return p;
}

std::optional<WindowPlacement> ReadWindowPlacementFile(std::string_view path,
                                                       std::int32_t versionWord) {
  // One byte more than needed is requested, so a file that is too long arrives with 57 bytes and
  // fails the size test instead of passing as its first 56.
  auto bytes = ReadFileHead(path, kPlacementFileSize + 1);
  if (!bytes) return std::nullopt;
  return DecodeWindowPlacementFile(*bytes, versionWord);
}

bool WriteWindowPlacementFile(std::string_view path, const WindowPlacement& placement,
                              std::int32_t versionWord) {
  return WriteFileAtomic(path, EncodeWindowPlacementFile(placement, versionWord));
}
