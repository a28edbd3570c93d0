/*
 * Keeps a plug-in's settings as text in a sorted map and moves them between memory and a key=value
 * file. Load fixes the path and fills the map through ParseText, the typed setters all go through
 * SetString, and Save rewrites the whole file. Numbers and booleans are converted at each call, so
 * a getter can fail on text that is stored quite properly.
 */
#include "plugins/plugin_kvp.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/checked_file_write.h"
#include "foundation/paths.h"

namespace {

constexpr std::string_view kSpace = " \t\r\n\v\f";

// Returns a view into the argument, empty for all blanks. For " ab " the first kept index is 1 and
// the last 2, so the length is 2 - 1 + 1 = 2.
std::string_view Trim(std::string_view s) {
  const std::size_t a = s.find_first_not_of(kSpace);
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(kSpace) - a + 1);
}

// The label becomes part of a file name, so separators, a colon and ".." are refused; "a.b"
// passes.
bool PlainLabel(std::string_view label) {
  return label.find_first_of("/\\:") == std::string_view::npos &&
         label.find("..") == std::string_view::npos;
}

// Mirrors ParseText: it would trim blanks around a key, split at the first "=", and take a leading
// "#" for a comment.
bool CarriesBack(std::string_view key, std::string_view value) {
  const std::string_view k = Trim(key);
  return !k.empty() && k == key && key.find_first_of("=\r\n") == std::string_view::npos &&
         key.front() != '#' && value.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

// 17 significant digits are enough to get the same double back; the price is text such as
// 0.10000000000000001 for 0.1.
std::string KvpDoubleText(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", value);
  // The C locale's separator is a point; another locale's comma becomes one.
  for (char& c : buf)
    if (c == ',') c = '.';
  return buf;
}

bool CPluginKVP::Load(std::string_view label) {
  label_ = std::string(label);
  entries_.clear();
  // Stays empty if the label or data folder is refused, which makes Save refuse too. A file that
  // cannot be opened also gives false, but with the path set, so Save can create it.
  path_.clear();
  if (!PlainLabel(label)) return false;
  const std::string folder = DataFolder();
  if (folder.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder + "/plugins", ec);
  path_ = folder + "/plugins/kvp_" + label_ + ".txt";
  std::ifstream in(path_, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  ParseText(all.str());
  return true;
}

// Adds to the entries already there; Load is what clears them first.
void CPluginKVP::ParseText(std::string_view text) {
  std::size_t pos = 0;
  // "<=" lets a last line without a line break through: end becomes the text's size and pos one
  // more, which ends the loop.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    // A repeated key keeps its last value.
    entries_.insert_or_assign(std::string(key), std::string(Trim(line.substr(eq + 1))));
  }
}

bool CPluginKVP::Save() const {
  if (path_.empty()) return false;
  std::string text = "# Varnu Plugin KVP\n# Plugin: " + label_ + "\n\n";
  // Entries come out in key order; comments and layout of a file read earlier are not kept.
  for (const auto& [key, value] : entries_) text += key + "=" + value + "\n";
  return !WriteWholeFile(path_, text, "open");
}

bool CPluginKVP::SetString(std::string_view key, std::string_view value) {
  if (!CarriesBack(key, value)) return false;
  entries_.insert_or_assign(std::string(key), std::string(value));
  return true;
}

bool CPluginKVP::SetInt(std::string_view key, std::int32_t value) {
  return SetString(key, std::to_string(value));
}

bool CPluginKVP::SetBool(std::string_view key, bool value) {
  return SetString(key, value ? "1" : "0");
}

bool CPluginKVP::SetDouble(std::string_view key, double value) {
  return SetString(key, KvpDoubleText(value));
}

// The pointer stays good while other keys are added, but Load invalidates it.
const std::string* CPluginKVP::Find(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

// Text after the number is ignored, so "-12x" gives -12. No digits, or a value beyond 32 bits such
// as 2147483648, gives false and leaves out at 0.
bool CPluginKVP::GetInt(std::string_view key, std::int32_t& out) const {
  out = 0;
  const std::string* text = Find(key);
  if (!text) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text->c_str(), &end, 10);
  if (end == text->c_str() || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

// The result tells "no" from an unknown word such as "maybe": out is false for both, but the call
// succeeds for the first alone.
bool CPluginKVP::GetBool(std::string_view key, bool& out) const {
  out = false;
  const std::string* text = Find(key);
  if (!text) return false;
  std::string v(Trim(*text));
  for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (v == "1" || v == "true" || v == "yes" || v == "on") return out = true;
  return v == "0" || v == "false" || v == "no" || v == "off";
}

bool CPluginKVP::GetDouble(std::string_view key, double& out) const {
  out = 0.0;
  const std::string* text = Find(key);
  if (!text) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text->c_str(), &end);
  // Out of range counts as failure: "1e999" gives false and out stays 0.
  if (end == text->c_str() || errno == ERANGE) return false;
  out = v;
  return true;
}
