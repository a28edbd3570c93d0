#include "review/export_file_name.h"

namespace review {

std::string WithExportExtension(std::string path, std::string_view extension) {
  const std::size_t at = path.find(extension);
  if (at == std::string::npos || at + extension.size() != path.size()) path += extension;
  return path;
}

}  // namespace review
