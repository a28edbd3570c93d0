/*
 * Handles plug-in packages from the online list to the unpacked folder: it parses the list, checks
 * file names and SHA-256 digests, and extracts zip archives. Extraction has two passes:
 * PlanEntries judges the whole directory against the rules, then WriteEntry creates the files one
 * by one. The digest comparison is a separate call that extraction does not make. Failures travel
 * as a PackageResult with a reason and, where one file is concerned, its target path.
 */
#include "plugins/plugin_package.h"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "foundation/paths.h"
#include "foundation/utf16_text.h"
#include "plugins/local_plugin_map.h"
#include "plugins/tagged_text.h"

namespace {

// Splits at both kinds of slash and compares whole parts: "a/../b" is refused, "a..b" is not. A
// colon in second place marks a drive, as in "C:x".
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
  // For entries made on Unix the upper 16 bits of the attributes hold the file mode, which is
  // where a link shows.
  return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

bool IsFolderEntry(zip_t* archive, zip_uint64_t index, std::string_view name) {
  // The name must not be empty here; EntryFault has refused empty ones before this is called.
  if (name.back() == '/') return true;
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  // 0x10 is the DOS directory attribute, for archives that mark folders without a trailing slash.
  return zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 &&
         (attributes & 0x10) != 0;
}

// The slash test keeps "demo2/a" out of folder "demo", while "demo/a" passes. An empty folder
// admits every name.
bool BelowFolder(std::string_view name, std::string_view folder) {
  return folder.empty() ||
         (name.size() > folder.size() && name.starts_with(folder) && name[folder.size()] == '/');
}

PackageResult Refused(std::string reason, std::string target = {}) {
  return {false, std::move(reason), std::move(target)};
}

// What the first pass learned about an entry. The index reopens the same entry later, and size is
// the directory's claim, to which CopyEntry holds the data.
struct PlannedEntry {
  zip_uint64_t index = 0;
  std::string name;
  std::uint64_t size = 0;
  bool folder = false;
};

// bytes sums the file sizes and serves as the total for progress.
struct PackagePlan {
  std::vector<PlannedEntry> entries;
  std::uint64_t bytes = 0;
};

// Gives the reason to refuse an entry, or nullopt if there is none.
std::optional<std::string> EntryFault(zip_t* archive, const PlannedEntry& entry,
                                      std::string_view folder) {
  const std::string quoted = "The package entry [" + entry.name + "]";
  if (UnsafeEntryName(entry.name)) return quoted + " has an absolute name or a \"..\" part.";
  if (IsLinkEntry(archive, entry.index)) return quoted + " is a symbolic link.";
  if (!BelowFolder(entry.name, folder))
    return quoted + " lies outside the package's folder \"" + std::string(folder) + "/\".";
  return std::nullopt;
}

// The whole directory, before anything is written.
PackageResult PlanEntries(zip_t* archive, const PackageRules& rules, PackagePlan& plan) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) return Refused("The package's directory cannot be read.");
  // Checked before the loop, so the plan cannot grow past maxEntries.
  if (static_cast<std::uint64_t>(count) > rules.maxEntries)
    return Refused("The package holds " + std::to_string(count) + " entries; at most " +
                   std::to_string(rules.maxEntries) + " are allowed.");
  for (zip_int64_t i = 0; i < count; ++i) {
    PlannedEntry entry;
    entry.index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    // libzip marks in valid which fields it filled in, so name and size may be read only after
    // this test.
    if (zip_stat_index(archive, entry.index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE))
      return Refused("The package's entry " + std::to_string(i + 1) + " cannot be read.");
    entry.name = st.name;
    entry.size = st.size;
    if (auto fault = EntryFault(archive, entry, rules.folder)) return Refused(*fault);
    entry.folder = IsFolderEntry(archive, entry.index, entry.name);
    // The cap keeps the sum from wrapping. With maxBytes 100 and 90 planned, an entry claiming
    // 2^64 - 1 bytes adds 101 and is refused at 191; added in full, it would wrap to 89 and pass.
    if (!entry.folder) plan.bytes += std::min(entry.size, rules.maxBytes + 1);
    if (plan.bytes > rules.maxBytes)
      return Refused("The package unpacks to more than " + std::to_string(rules.maxBytes) +
                     " bytes, the most allowed.");
    plan.entries.push_back(std::move(entry));
  }
  return {true, {}, {}};
}

// Resolves links in the part of the path that exists, then looks at the way from the root to the
// target: "a/b" is inside, "../other" is not. No relative path at all counts as outside.
bool LeadsOutOf(const std::filesystem::path& target, std::string_view destination) {
  std::error_code ec;
  const auto real = std::filesystem::weakly_canonical(target, ec);
  const auto root = std::filesystem::weakly_canonical(std::filesystem::path(destination), ec);
  const auto rel = real.lexically_relative(root);
  return rel.empty() || *rel.begin() == "..";
}

using FileHandle = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

// Copies the entry into out, no more than the directory gave for it.
PackageResult CopyEntry(zip_t* archive, const PlannedEntry& entry, std::FILE* out,
                        const PackageRules& rules, std::uint64_t total, std::uint64_t& done) {
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, entry.index, 0),
                                                          zip_fclose);
  if (!file) return Refused("The package entry [" + entry.name + "] cannot be read.");
  std::array<char, 65536> buffer{};
  std::uint64_t written = 0;
  zip_int64_t n = 0;
  while ((n = zip_fread(file.get(), buffer.data(), buffer.size())) > 0) {
    written += static_cast<std::uint64_t>(n);
    // Tested before the write, so no more than the planned size reaches the disk and the limit
    // checked in PlanEntries also holds for the real data.
    if (written > entry.size)
      return Refused("The package entry [" + entry.name + "] is longer than its directory says.");
    if (std::fwrite(buffer.data(), 1, static_cast<std::size_t>(n), out) !=
        static_cast<std::size_t>(n))
      return Refused("A file of the package could not be written.");
    done += static_cast<std::uint64_t>(n);
    // done runs on across all entries, so progress sees one count up to total; false from it stops
    // the unpacking.
    if (rules.progress && !rules.progress(done, total))
      return Refused("The unpacking was stopped.");
  }
  // zip_fread gives 0 at the end and a negative number on error, so the loop ends for both and
  // this tells them apart.
  if (n < 0) return Refused("The package entry [" + entry.name + "] is damaged.");
  return {true, {}, {}};
}

// Writes one planned entry. The folders come first, since LeadsOutOf can resolve a link only where
// the path exists.
PackageResult WriteEntry(zip_t* archive, const PlannedEntry& entry, std::string_view destination,
                         const PackageRules& rules, std::uint64_t total, std::uint64_t& done) {
  const std::filesystem::path target = std::string(destination) + "/" + entry.name;
  const auto failed = [&](std::string reason) { return Refused(std::move(reason), target); };
  std::error_code ec;
  // For a file only the parent is made. An error here is reported for folder entries; for a file,
  // the open below fails instead.
  std::filesystem::create_directories(entry.folder ? target : target.parent_path(), ec);
  // A folder on the way that is a link would lead out of the destination.
  if (LeadsOutOf(target, destination)) return failed("The package leads out of its folder.");
  if (entry.folder)
    return ec ? failed("A folder of the package could not be made.") : PackageResult{true, {}, {}};
  // "x": a file that is there, or a link in its place, is never written through.
  FileHandle out(std::fopen(target.c_str(), "wbx"), std::fclose);
  // Two entries with the same name end here too: the first creates the file, the second finds it
  // present.
  if (!out) return failed("A file of the package could not be written.");
  PackageResult copied = CopyEntry(archive, entry, out.get(), rules, total, done);
  // Buffered data may be written only at closing, so a full disk can show up here. release()
  // prevents a second close, and an earlier reason from CopyEntry is kept.
  if (std::fclose(out.release()) != 0 && copied.ok)
    copied = Refused("A file of the package could not be written.");
  // CopyEntry knows no path, so the target is filled in here; it names a file that may be
  // incomplete.
  copied.failedTarget = copied.ok ? std::string() : target.string();
  return copied;
}

}  // namespace

// Returns nullopt unless the text carries the expected version; an empty vector means a valid list
// without plug-ins.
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
    // The plug-in's inner text is parsed again for its fields. Unknown tags are passed over,
    // missing ones keep their defaults, and a repeated tag keeps its last value.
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

// With no separator allowed, the name cannot carry a path. ".." is refused anywhere, so "a..b.zip"
// fails here while "demo-1.2.zip" passes.
bool IsPackageFileName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Returns 64 lower-case hex digits, or an empty string on failure; an empty file still has a
// digest.
std::string FileSha256(std::string_view path) {
  std::ifstream in{std::string(path), std::ios::binary};
  if (!in) return {};
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return {};
  std::array<char, 65536> buffer{};
  while (in) {
    in.read(buffer.data(), buffer.size());
    // The last block is usually short and ends the stream's good state, yet its bytes count, hence
    // gcount and not the buffer's size.
    if (in.gcount() > 0)
      EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<std::size_t>(in.gcount()));
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: byte 0xAF gives index 10, "a", then 15, "f".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

bool PackageMatchesDigest(std::string_view path, std::string_view sha256) {
  const std::string digest = FileSha256(path);
  // Without the empty test, an unreadable file would match an empty expected digest.
  if (digest.empty() || digest.size() != sha256.size()) return false;
  for (std::size_t i = 0; i < digest.size(); ++i)
    if (digest[i] != std::tolower(static_cast<unsigned char>(sha256[i]))) return false;
  return true;
}

PackageResult ExtractPluginZip(std::string_view archivePath, std::string_view destination,
                               const PackageRules& rules) {
  int error = 0;
  // zip_discard closes the archive without writing to it, on every way out.
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
      zip_open(std::string(archivePath).c_str(), ZIP_RDONLY, &error), zip_discard);
  if (!archive) return Refused("The package is not a zip archive that can be read.");
  PackagePlan plan;
  if (PackageResult checked = PlanEntries(archive.get(), rules, plan); !checked.ok) return checked;
  std::uint64_t done = 0;
  for (const PlannedEntry& entry : plan.entries) {
    PackageResult written = WriteEntry(archive.get(), entry, destination, rules, plan.bytes, done);
    // Stops at the first failure. Files written before it stay on disk, so clearing them is up to
    // the caller.
    if (!written.ok) return written;
  }
  return {true, {}, {}};
}
