#pragma once
// The extension tables of the image add: image files of a folder, camera raw files, and the
// filter of the Add Images file dialog. Extensions are compared without regard to case.

#include <span>
#include <string_view>

// The extensions a folder add takes (18).
std::span<const std::string_view> ImageFolderExtensions();
// The camera raw extensions the raw decoder is given (43), lower case.
std::span<const std::string_view> RawExtensions();

// path's extension (the text after its last '.') is one of ImageFolderExtensions.
bool IsImageFileName(std::string_view path);
// path's extension is fit, fits or fts (any case).
bool IsFitsFileName(std::string_view path);
// extension (without the dot) is one of RawExtensions.
bool IsRawExtension(std::string_view extension);

struct FileDialogFilter {
  std::string_view name;
  std::span<const std::string_view> patterns;  // "*.fits" ...
};
// "All formats ", "FITS Files (*.fit;*.fits;*.fts;*.fz)", "RAW Files ", "All Files (*.*)".
std::span<const FileDialogFilter> AddImagesDialogFilters();
