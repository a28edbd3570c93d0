#include "orbits/find_orb_elements_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "foundation/printf_text.h"

namespace {

constexpr std::size_t kMaxLine = 4095;
constexpr std::size_t kMaxNumberText = 48;

enum Value { kM, kN, kPeri, kA, kNode, kE, kIncl, kP, kH, kG, kQ, kBigQ, kValueCount };
constexpr std::array<std::string_view, kValueCount> kLabels = {
    "M", "n", "Peri.", "a", "Node", "e", "Incl.", "P", "H", "G", "q", "Q"};

struct ElementsText {
  std::string number, name;
  bool nameFollows = false;
  double epochJd = 0.0, periJd = 0.0;
  std::array<double, kValueCount> values{};
};

std::size_t FindNoCase(std::string_view text, std::string_view what, std::size_t from = 0) {
  if (from > text.size()) return std::string_view::npos;
  const auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                              what.begin(), what.end(), [](char a, char b) {
                                return std::tolower(static_cast<unsigned char>(a)) ==
                                       std::tolower(static_cast<unsigned char>(b));
                              });
  return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

double Decimal(std::string_view text) {
  return std::atof(std::string(text).c_str());
}

// True when the line is the object's name line.
bool TakeNameLine(std::string_view line, ElementsText& t) {
  const std::size_t label = FindNoCase(line, "elements:");
  std::string_view after = line;
  if (label != std::string_view::npos) {
    after = line.substr(label + 9);
    if (Trim(after).size() < 2) {
      t.nameFollows = true;
      return false;
    }
  } else if (!t.nameFollows) {
    return false;
  }
  const std::size_t open = line.find('(');
  const std::size_t close = open == std::string_view::npos ? open : line.find(')', open + 1);
  if (close != std::string_view::npos && close - open - 1 <= kMaxNumberText) {
    t.number = std::string(line.substr(open + 1, close - open - 1));
    const std::size_t equals = line.find('=');
    if (equals != std::string_view::npos) t.name = std::string(Trim(line.substr(equals + 1)));
  } else {
    t.name = std::string(Trim(after));
  }
  t.nameFollows = false;
  return true;
}

bool TakePerihelion(std::string_view line, ElementsText& t) {
  const std::size_t jd = FindNoCase(line, "(JD ");
  if (FindNoCase(line, "Perihelion") == std::string_view::npos || jd == std::string_view::npos)
    return false;
  const std::size_t close = line.find(')', jd + 4);
  if (close == std::string_view::npos || close - jd < 5 || close - jd > 44) return false;
  t.periJd = Decimal(line.substr(jd + 4, close - jd - 4));
  return true;
}

bool TakeEpoch(std::string_view line, ElementsText& t) {
  const std::size_t jdt = FindNoCase(line, "JDT ");
  if (FindNoCase(line, "Epoch") == std::string_view::npos || jdt == std::string_view::npos)
    return false;
  const std::size_t point = line.find('.', jdt + 4);
  if (point == std::string_view::npos || point - jdt < 3 || point - jdt > 42) return false;
  t.epochJd = Decimal(line.substr(jdt + 4, point + 2 - (jdt + 4)));
  return true;
}

bool EndsWithDigit(std::string_view token) {
  return std::isdigit(static_cast<unsigned char>(token.back())) != 0;
}

std::vector<std::string_view> Tokens(std::string_view line) {
  line = line.substr(0, line.find_first_of(std::string_view("\0\r\n", 3)));
  std::vector<std::string_view> tokens;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
    std::string_view token = line.substr(start, end - start);
    at = end;
    if (start == 0 && token.size() > 1 && std::isalpha(static_cast<unsigned char>(token[0])) &&
        std::isdigit(static_cast<unsigned char>(token[1]))) {
      tokens.push_back(token.substr(0, 1));
      token.remove_prefix(1);
    }
    if (EndsWithDigit(token)) {
      if (token.find('.') != std::string_view::npos) tokens.push_back(token);
      continue;
    }
    const std::size_t other = token.find_first_not_of("0123456789.");
    if (other != std::string_view::npos) tokens.push_back(token.substr(other));
  }
  return tokens;
}

void TakePairs(std::string_view line, ElementsText& t) {
  const std::vector<std::string_view> tokens = Tokens(line);
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(tokens[i][0]))) continue;
    const auto label = std::find(kLabels.begin(), kLabels.end(), tokens[i - 1]);
    if (label != kLabels.end()) t.values[label - kLabels.begin()] = Decimal(tokens[i]);
  }
}

void TakeLine(std::string_view line, ElementsText& t) {
  if (line.starts_with('#') || TakeNameLine(line, t)) return;
  if (!TakePerihelion(line, t) && !TakeEpoch(line, t)) TakePairs(line, t);
}

std::string LineOf(const ElementsText& t) {
  const auto& v = t.values;
  const char* num = t.number.c_str();
  const char* name = t.name.c_str();
  if ((v[kM] != 0.0 || v[kA] != 0.0 || v[kN] != 0.0) && v[kE] < 0.98)
    return PrintfText(
        "reg: num=[%s] name=[%s] epoch_jd=[%f] peri_jd=[%f] M=[%f] n=[%f] Peri=[%f] a=[%f] "
        "Node=[%f] e=[%f] Incl=[%f] H=[%f] G=[%f] q=[%f] P=[%f] Q=[%f]",
        num, name, t.epochJd, t.periJd, v[kM], v[kN], v[kPeri], v[kA], v[kNode], v[kE], v[kIncl],
        v[kH], v[kG], v[kQ], v[kP], v[kBigQ]);
  return PrintfText(
      "cmt: num=[%s] name=[%s] epoch_jd=[%f] peri_jd=[%f] Peri=[%f] Node=[%f] e=[%f] Incl=[%f] "
      "H=[%f] G=[%f] q=[%f]",
      num, name, t.epochJd, t.periJd, v[kPeri], v[kNode], v[kE], v[kIncl], v[kH], v[kG], v[kQ]);
}

}  // namespace

std::optional<std::string> ReadFindOrbElementsText(std::string_view path) {
  std::ifstream in{std::string(path), std::ios::binary};
  if (!in) return std::nullopt;
  ElementsText t;
  t.values[kG] = 0.15;
  std::string line;
  while (std::getline(in, line)) {
    std::size_t at = 0;
    do {
      TakeLine(std::string_view(line).substr(at, kMaxLine), t);
      at += kMaxLine;
    } while (at < line.size());
  }
  return LineOf(t);
}
