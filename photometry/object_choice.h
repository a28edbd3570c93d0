#pragma once
// The object a set of measurements belongs to, as the "Apply Object Data" window finds it in
// the element database: number parsing, the searches, the cleaned texts of a chosen record,
// the comet designation, and the two files a confirmed choice writes.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/orbit_record.h"

inline constexpr std::size_t kMostNameMatches = 200;

// Blanks and parentheses skipped, digits collected (at most 31) until any other character; 0
// without digits. "(433)" and "433 Eros" both give 433.
int ParseObjectNumber(std::string_view text);

// Records whose number text parses to number, in database order.
std::vector<const OrbitRecord*> FindObjectsByNumber(std::span<const OrbitRecord> records,
                                                    int number);
// The first 200 records whose trimmed name holds name, case-insensitively.
std::vector<const OrbitRecord*> FindObjectsByName(std::span<const OrbitRecord> records,
                                                  std::string_view name);

// Leading and trailing blanks, then a leading "(" and a trailing ")" removed.
std::string CleanChoiceText(std::string_view text);

struct CometDesignation {
  std::string designation;
  std::string name;
};
// "29P" and its name, or a name such as "C/2020 F3 (NEOWISE)" split at its "("; nothing for
// other objects.
std::optional<CometDesignation> DeriveCometDesignation(const OrbitRecord& record);

// "/stored_comet_name.txt": the time, the designation and the name, CR LF each; false for an
// object that is not a comet or when the file cannot be written.
bool StoreCometName(const OrbitRecord& record);
// "/settings_chosen_object.dat": the version word and the 264-byte record.
bool WriteChosenObject(const OrbitRecord& record);
