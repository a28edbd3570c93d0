#pragma once
// ELEMENTS.COMET lines laid out column by column, for the tests of the line parser and of the
// comet file.

#include <string>
#include <vector>

namespace comet_line_test {

// A field: its first column (1-based) and its text.
struct Field {
  std::size_t column;
  std::string text;
};

// Blanks with each field written from its first column on.
inline std::string Placed(std::size_t length, const std::vector<Field>& fields) {
  std::string line(length, ' ');
  for (const Field& f : fields) line.replace(f.column - 1, f.text.size(), f.text);
  return line;
}

// Columns 1-4 periodic number, 5 orbit type, 6-12 provisional designation, 15-18 perihelion
// year, 20-21 month, 23-29 day, 31-39 q, 42-49 e, 52-59 argument of perihelion, 62-69 node,
// 72-79 inclination, 82-85 epoch year, 86-87 month, 88-89 day, 92-95 H, 97-100 G,
// 103-158 designation and name, 160-168 reference.
inline std::string Line(const std::string& day, const std::string& epoch, const std::string& name) {
  return Placed(168, {{1, "0073P"},
                      {15, "1995"},
                      {20, "09"},
                      {23, day},
                      {31, "0.933148"},
                      {42, "0.694829"},
                      {52, "198.7977"},
                      {62, " 69.9020"},
                      {72, " 11.4245"},
                      {82, epoch},
                      {92, " 9.5"},
                      {97, " 4.0"},
                      {103, name},
                      {160, "MPC 75778"}});
}

}  // namespace comet_line_test
