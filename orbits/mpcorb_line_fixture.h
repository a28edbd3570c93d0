#pragma once
// MPCORB.DAT lines laid out by the published columns, for the tests and the benchmark.

#include <string>
#include <utility>
#include <vector>

namespace varnu::test {

// Text at a 1-based column; later fields overwrite earlier ones.
using MpcorbFields = std::vector<std::pair<std::size_t, std::string>>;

inline std::string MpcorbLine(const MpcorbFields& fields) {
  std::string line(202, ' ');
  for (const auto& [column, text] : fields) line.replace(column - 1, text.size(), text);
  return line + "\r\n";
}

inline MpcorbFields ErosFields() {
  return {{1, "00433"},          {9, "10.38"},        {15, " 0.46"},       {21, "K239D"},
          {27, "310.55432"},     {38, "178.92960"},   {49, "304.29939"},   {60, " 10.82847"},
          {71, "0.2227097"},     {81, " 0.55981780"}, {93, "  1.4579673"}, {151, "MPCLINUX"},
          {167, "   (433) Eros"}};
}

inline MpcorbFields WithFields(MpcorbFields fields, const MpcorbFields& changes) {
  fields.insert(fields.end(), changes.begin(), changes.end());
  return fields;
}

}  // namespace varnu::test
