#pragma once
// A plug-in's key/value store: data folder/plugins/kvp_<label>.txt, key=value lines.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class CPluginKVP {
 public:
  // A label that is no plain file-name part leaves the store without a path.
  bool Load(std::string_view label);
  bool Save() const;
  // Refused (false, nothing stored): a key that is empty or holds "=", a line break or "#"
  // first, or a value with a line break; the file could not carry them back.
  bool SetString(std::string_view key, std::string_view value);
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetBool(std::string_view key, bool value);
  bool SetDouble(std::string_view key, double value);
  const std::string* Find(std::string_view key) const;
  bool GetInt(std::string_view key, std::int32_t& out) const;
  bool GetBool(std::string_view key, bool& out) const;
  bool GetDouble(std::string_view key, double& out) const;
  const std::string& Path() const { return path_; }

  // The rules of reading, for one file's text.
  void ParseText(std::string_view text);

 private:
  std::string path_;
  std::string label_ = "NoLabelID";
  std::map<std::string, std::string, std::less<>> entries_;
};

// "%.17g" with a point as decimal separator.
std::string KvpDoubleText(double value);
