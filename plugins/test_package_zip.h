#pragma once
// Real zip archives for the package tests, written with libzip.

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The entries (name, content) in order; a name ending in "@" is stored as a symbolic link to
// the content, one ending in "!" uncompressed.
inline void MakeZip(const std::filesystem::path& path,
                    const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(z, nullptr);
  for (const auto& [rawName, content] : entries) {
    const char mark = rawName.empty() ? '\0' : rawName.back();
    const bool marked = mark == '@' || mark == '!';
    const std::string name = marked ? rawName.substr(0, rawName.size() - 1) : rawName;
    zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
    const zip_int64_t index = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << name;
    const auto at = static_cast<zip_uint64_t>(index);
    if (mark == '@') zip_file_set_external_attributes(z, at, 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
    if (mark == '!') zip_set_file_compression(z, at, ZIP_CM_STORE, 0);
  }
  ASSERT_EQ(zip_close(z), 0);
}

inline std::string Manifest(const std::string& name, int id, const std::string& version = "1.0") {
  return "<plugin_version>" + version +
         "</plugin_version><min_varnu_version>0</min_varnu_version><plugin_name>" + name +
         "</plugin_name><plugin_id>" + std::to_string(id) +
         "</plugin_id><plugin_author>a</plugin_author><plugin_url>u</plugin_url>"
         "<plugin_desc>d</plugin_desc><enabled>1</enabled>";
}
