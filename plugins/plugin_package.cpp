#include "plugins/plugin_package.h"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <zip.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

#include "foundation/paths.h"
#include "foundation/utf16_text.h"
#include "plugins/local_plugin_map.h"
#include "plugins/tagged_text.h"

namespace {

bool UnsafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return true;
  if (name.size() > 1 && name[1] == ':') return true;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

bool IsLinkEntry(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

}  // namespace

std::optional<std::vector<OnlinePluginEntry>> ParseOnlinePluginList(std::string_view text) {
  const std::vector<XmlElement> elements = ReadXmlElements(text, 65536);
  bool versioned = false;
  for (const XmlElement& e : elements)
    if (e.name == "version") versioned = TaggedInt(Utf8ToUtf16(e.text)) == 131071;
  if (!versioned) return std::nullopt;
  std::vector<OnlinePluginEntry> entries;
  for (const XmlElement& e : elements) {
    if (e.name != "plugin") continue;
    OnlinePluginEntry entry;
    for (const XmlElement& f : ReadXmlElements(e.text, 4095)) {
      if (f.name == "plugin_version")
        entry.version = f.text;
      else if (f.name == "min_varnu_version")
        entry.minVersion = TaggedInt(Utf8ToUtf16(f.text));
      else if (f.name == "plugin_name")
        entry.name = f.text;
      else if (f.name == "plugin_author")
        entry.author = f.text;
      else if (f.name == "plugin_url")
        entry.url = f.text;
      else if (f.name == "plugin_desc")
        entry.description = f.text;
      else if (f.name == "plugin_file")
        entry.file = f.text;
      else if (f.name == "plugin_sha256")
        entry.sha256 = f.text;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string OnlinePluginListPath() {
  return DataFolderFile("/plugins/plugin_list_online.txt");
}

bool IsPackageFileName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string FileSha256(std::string_view path) {
  std::ifstream in{std::string(path), std::ios::binary};
  if (!in) return {};
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return {};
  std::array<char, 65536> buffer{};
  while (in) {
    in.read(buffer.data(), buffer.size());
    if (in.gcount() > 0)
      EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<std::size_t>(in.gcount()));
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

bool ExtractPluginZip(std::string_view archivePath, std::string_view destination,
                      std::string* failedTarget) {
  int error = 0;
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
      zip_open(std::string(archivePath).c_str(), ZIP_RDONLY, &error), zip_discard);
  if (!archive) return false;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    if (zip_stat_index(archive.get(), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
    const std::string name = st.name;
    const std::string target = std::string(destination) + "/" + name;
    auto fail = [&] {
      if (failedTarget) *failedTarget = target;
      return false;
    };
    if (UnsafeEntryName(name) || IsLinkEntry(archive.get(), index)) return fail();
    if (name.back() == '/') continue;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
    // A folder on the way that is a link would lead out of the destination.
    const auto real = std::filesystem::weakly_canonical(std::filesystem::path(target), ec);
    const auto root = std::filesystem::weakly_canonical(std::filesystem::path(destination), ec);
    const auto rel = real.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") return fail();
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
        zip_fopen_index(archive.get(), index, 0), zip_fclose);
    if (!file) return fail();
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return fail();
    std::array<char, 65536> buffer{};
    zip_int64_t n = 0;
    while ((n = zip_fread(file.get(), buffer.data(), buffer.size())) > 0)
      out.write(buffer.data(), n);
    if (n < 0 || !out.flush()) return fail();
  }
  return true;
}
