#pragma once
// A checker of the published ADES PSV rules for submissions: the version line, "#" blocks with
// their "!" keywords, the required blocks, the column line of known optical field names, data
// records with as many fields as the column line and their pipes at its columns, and the value
// forms of the fields. It knows nothing of our writer.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace varnu::test {

namespace ades_psv_detail {

inline std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

inline std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = line.find('|', start);
    fields.push_back(line.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) return fields;
    start = bar + 1;
  }
}

inline std::vector<std::size_t> PipeColumns(std::string_view line) {
  std::vector<std::size_t> columns;
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '|') columns.push_back(i);
  return columns;
}

inline std::optional<double> Decimal(std::string_view text) {
  static const std::regex kDecimal(R"([+-]?(\d+\.?\d*|\.\d+))");
  if (!std::regex_match(text.begin(), text.end(), kDecimal)) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

inline const std::set<std::string, std::less<>>& OpticalFields() {
  static const std::set<std::string, std::less<>> names = {
      "permID",  "provID",     "trkSub",   "obsID",    "trkID",   "mode",    "stn",      "sys",
      "ctr",     "pos1",       "pos2",     "pos3",     "prog",    "obsTime", "rmsTime",  "ra",
      "dec",     "rmsRA",      "rmsDec",   "rmsCorr",  "astCat",  "mag",     "rmsMag",   "band",
      "photCat", "photAp",     "nucMag",   "logSNR",   "seeing",  "exp",     "rmsFit",   "nStars",
      "ref",     "disc",       "subFmt",   "precTime", "precRA",  "precDec", "uncTime",  "notes",
      "remarks", "deprecated", "localUse", "raStar",   "decStar", "deltaRA", "deltaDec", "dist",
      "pa",      "rmsDist",    "rmsPA",    "frq",      "com"};
  return names;
}

inline const std::set<std::string, std::less<>>& Modes() {
  static const std::set<std::string, std::less<>> modes = {"CCD", "CMO", "VID", "PHO", "ENC",
                                                           "PMT", "MIC", "MEA", "TDI", "UNK"};
  return modes;
}

inline const std::set<std::string, std::less<>>& Catalogs() {
  static const std::set<std::string, std::less<>> catalogs = {
      "ACT",    "APASS",   "ATLAS2", "ATLAS-2", "CMC14",  "CMC15",  "Gaia1", "Gaia2", "Gaia3",
      "Gaia3E", "GaiaDR3", "GSC1.1", "GSC2.3",  "NOMAD",  "PPMXL",  "SDSS8", "SDSS9", "Tycho2",
      "UCAC2",  "UCAC3",   "UCAC4",  "URAT1",   "USNOA2", "USNOB1", "2MASS", "UNK"};
  return catalogs;
}

inline const std::set<std::string, std::less<>>& Bands() {
  static const std::set<std::string, std::less<>> bands = {
      "U",  "B",  "V",  "R",  "I",  "J",  "W",  "Y",  "C",  "L",  "H",  "K",  "g",
      "r",  "i",  "w",  "y",  "z",  "o",  "c",  "u",  "Vj", "Rc", "Ic", "Bj", "Uj",
      "Sg", "Sr", "Si", "Sz", "Sy", "Su", "Pg", "Pr", "Pi", "Pw", "Pz", "Py", "Ao",
      "Ac", "G",  "Gb", "Gr", "Lu", "Lg", "Lr", "Li", "Lz", "Ly", "VR"};
  return bands;
}

class Checker {
 public:
  std::vector<std::string> problems;

  void Problem(std::size_t line, const std::string& what) {
    problems.push_back("line " + std::to_string(line + 1) + ": " + what);
  }

  void CheckValue(std::size_t n, std::string_view name, std::string_view value) {
    static const std::regex kTime(
        R"(\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])T([01]\d|2[0-3]):[0-5]\d:[0-5]\d(\.\d+)?Z)");
    const std::string text(value);
    const auto number = Decimal(value);
    auto positive = [&] {
      if (!number || *number <= 0.0) Problem(n, std::string(name) + " not positive: " + text);
    };
    if (name == "mode" && !Modes().contains(value)) Problem(n, "unknown mode " + text);
    if (name == "stn" && !std::regex_match(text, std::regex("[0-9A-Z]{3}")))
      Problem(n, "bad station " + text);
    if (name == "obsTime" && !std::regex_match(text, kTime)) Problem(n, "bad obsTime " + text);
    if (name == "ra" && (!number || *number < 0.0 || *number >= 360.0))
      Problem(n, "bad ra " + text);
    if (name == "dec" && (!number || *number < -90.0 || *number > 90.0 ||
                          (value.front() != '+' && value.front() != '-')))
      Problem(n, "bad dec " + text);
    if (name == "rmsRA" || name == "rmsDec" || name == "rmsFit" || name == "rmsMag" ||
        name == "rmsTime" || name == "uncTime" || name == "photAp" || name == "exp")
      positive();
    if ((name == "mag" || name == "logSNR" || name == "pos1" || name == "pos2" || name == "pos3") &&
        !number)
      Problem(n, std::string(name) + " not a number: " + text);
    if ((name == "astCat" || name == "photCat") && !Catalogs().contains(value))
      Problem(n, "unknown catalog " + text);
    if (name == "band" && !Bands().contains(value)) Problem(n, "unknown band " + text);
    if (name == "trkSub" && value.size() > 8) Problem(n, "trkSub longer than 8: " + text);
    if ((name == "permID" || name == "trkSub") && value.find(' ') != std::string_view::npos)
      Problem(n, std::string(name) + " with a blank: " + text);
    if (name == "notes" && !std::regex_match(text, std::regex("[A-Za-z0-9]*")))
      Problem(n, "bad notes " + text);
  }

  void CheckRecord(std::size_t n, std::string_view line) {
    const std::vector<std::string_view> values = SplitFields(line);
    if (values.size() != names_.size()) {
      Problem(n, "field count differs from the column line");
      return;
    }
    if (PipeColumns(line) != pipes_) Problem(n, "pipes not at the column line's columns");
    std::map<std::string_view, std::string_view> record;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::string_view value = Trim(values[i]);
      if (!value.empty()) record[names_[i]] = value;
    }
    if (!record.contains("permID") && !record.contains("provID") && !record.contains("trkSub"))
      Problem(n, "no permID, provID or trkSub");
    for (const char* required : {"mode", "stn", "obsTime", "ra", "dec", "astCat"})
      if (!record.contains(required)) Problem(n, std::string("empty ") + required);
    if (record.contains("mag") && !record.contains("band")) Problem(n, "mag without band");
    for (const auto& [name, value] : record) CheckValue(n, name, value);
  }

  void CheckColumnLine(std::size_t n, std::string_view line) {
    for (std::string_view field : SplitFields(line)) {
      const std::string name(Trim(field));
      if (!OpticalFields().contains(name)) Problem(n, "unknown field name '" + name + "'");
      if (std::count(names_.begin(), names_.end(), name) != 0) Problem(n, "repeated " + name);
      names_.push_back(name);
    }
    pipes_ = PipeColumns(line);
    for (const char* required : {"mode", "stn", "obsTime", "ra", "dec", "astCat"})
      if (std::count(names_.begin(), names_.end(), required) == 0)
        Problem(n, std::string("no column ") + required);
  }

  void CheckHeaderLine(std::size_t n, std::string_view line) {
    if (line.starts_with("# ")) {
      block_ = std::string(Trim(line.substr(2)));
      keywords_[block_];
      return;
    }
    if (block_.empty()) {
      Problem(n, "keyword before any block");
      return;
    }
    const std::string_view rest = line.substr(2);
    const std::size_t blank = rest.find(' ');
    if (blank == std::string_view::npos || Trim(rest.substr(blank)).empty())
      Problem(n, "keyword without a value");
    keywords_[block_].insert(std::string(rest.substr(0, blank)));
  }

  void CheckRequiredBlocks() {
    const std::vector<std::pair<std::string, std::string>> required = {
        {"observatory", "mpcCode"}, {"submitter", "name"},   {"observers", "name"},
        {"measurers", "name"},      {"telescope", "design"}, {"telescope", "aperture"},
        {"telescope", "detector"}};
    for (const auto& [block, keyword] : required)
      if (!keywords_[block].contains(keyword))
        problems.push_back("no '! " + keyword + "' in '# " + block + "'");
  }

  void Check(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines.push_back(line);
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    if (lines.empty() || (lines[0] != "# version=2017" && lines[0] != "# version=2022")) {
      problems.push_back("no version line first");
      return;
    }
    bool columnsSeen = false;
    for (std::size_t n = 1; n < lines.size(); ++n) {
      const std::string_view line = lines[n];
      if (std::any_of(line.begin(), line.end(),
                      [](char c) { return c < ' ' || static_cast<unsigned char>(c) > '~'; }))
        Problem(n, "not printable ASCII");
      const bool header = line.starts_with("# ") || line.starts_with("! ");
      if (header && !columnsSeen)
        CheckHeaderLine(n, line);
      else if (header)
        Problem(n, "header line after the column line");
      else if (!columnsSeen) {
        CheckColumnLine(n, line);
        columnsSeen = true;
      } else {
        CheckRecord(n, line);
      }
    }
    if (!columnsSeen) problems.push_back("no column line");
    CheckRequiredBlocks();
  }

 private:
  std::string block_;
  std::map<std::string, std::set<std::string>> keywords_;
  std::vector<std::string> names_;
  std::vector<std::size_t> pipes_;
};

}  // namespace ades_psv_detail

// Every rule the text breaks, one entry each; empty for a valid report.
inline std::vector<std::string> CheckAdesPsv(std::string_view text) {
  ades_psv_detail::Checker checker;
  checker.Check(text);
  return checker.problems;
}

}  // namespace varnu::test
