#include "imagemodel/image_file_extensions.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>

#include "foundation/paths.h"

namespace {

constexpr std::array<std::string_view, 18> kFolderExtensions = {
    "fits", "fit", "fts", "fz",  "ari", "arw", "cri", "crw", "cr2",
    "cr3",  "mrw", "nrw", "orf", "raw", "rwl", "rw2", "sr2", "srw"};

constexpr std::array<std::string_view, 43> kRawExtensions = {
    "3fr", "ari", "arw", "bay", "braw", "cap", "cri", "crw", "cr2", "cr3", "dcs",
    "dcr", "dng", "drf", "eip", "erf",  "fff", "gpr", "iiq", "jxs", "k25", "kdc",
    "mdc", "mef", "mos", "mrw", "nef",  "nrw", "orf", "pef", "ptx", "pxn", "r3d",
    "raf", "raw", "rwl", "rw2", "rwz",  "srf", "sr2", "srw", "tco", "x3f"};

constexpr std::array<std::string_view, 4> kFitsPatterns = {"*.fit", "*.fits", "*.fts", "*.fz"};
constexpr std::array<std::string_view, 43> kRawPatterns = {
    "*.3fr", "*.ari", "*.arw", "*.bay", "*.braw", "*.cap", "*.cri", "*.crw", "*.cr2",
    "*.cr3", "*.dcs", "*.dcr", "*.dng", "*.drf",  "*.eip", "*.erf", "*.fff", "*.gpr",
    "*.iiq", "*.jxs", "*.k25", "*.kdc", "*.mdc",  "*.mef", "*.mos", "*.mrw", "*.nef",
    "*.nrw", "*.orf", "*.pef", "*.ptx", "*.pxn",  "*.r3d", "*.raf", "*.raw", "*.rwl",
    "*.rw2", "*.rwz", "*.srf", "*.sr2", "*.srw",  "*.tco", "*.x3f"};

constexpr std::array<std::string_view, 47> MakeAllPatterns() {
  std::array<std::string_view, 47> all{};
  std::size_t n = 0;
  for (auto p : kFitsPatterns) all[n++] = p;
  for (auto p : kRawPatterns) all[n++] = p;
  return all;
}
constexpr std::array<std::string_view, 47> kAllPatterns = MakeAllPatterns();
constexpr std::array<std::string_view, 1> kAnyPattern = {"*.*"};

const std::array<FileDialogFilter, 4> kFilters = {{
    {"All formats ", kAllPatterns},
    {"FITS Files (*.fit;*.fits;*.fts;*.fz)", kFitsPatterns},
    {"RAW Files ", kRawPatterns},
    {"All Files (*.*)", kAnyPattern},
}};

std::string ToLower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return lower;
}

}  // namespace

std::span<const std::string_view> ImageFolderExtensions() {
  return kFolderExtensions;
}
std::span<const std::string_view> RawExtensions() {
  return kRawExtensions;
}

bool IsImageFileName(std::string_view path) {
  std::string extension = ToLower(GetExtension(path));
  return std::find(kFolderExtensions.begin(), kFolderExtensions.end(), extension) !=
         kFolderExtensions.end();
}

bool IsFitsFileName(std::string_view path) {
  const std::string extension = ToLower(GetExtension(path));
  return extension == "fit" || extension == "fits" || extension == "fts";
}

bool IsRawExtension(std::string_view extension) {
  static const std::unordered_set<std::string_view> table(kRawExtensions.begin(),
                                                          kRawExtensions.end());
  return table.contains(ToLower(extension));
}

std::span<const FileDialogFilter> AddImagesDialogFilters() {
  return kFilters;
}
