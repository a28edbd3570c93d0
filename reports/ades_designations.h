#pragma once
// The permID and provID texts of an observation report made from a known-object match.

#include <optional>
#include <string>
#include <string_view>

struct OrbitRecord;

struct AdesDesignations {
  std::string permID;
  std::string provID;
};

// permID keeps digits and the letters 'D', 'I' and 'P'; provID keeps digits, letters, '-', '/'
// and a blank followed by neither a blank nor the end. Each input is read up to its 50-byte
// field and at most 49 characters remain.
AdesDesignations SanitizeAdesDesignations(std::string_view permID, std::string_view provID);

// A known-object match: its own designations, else the orbit it was matched to.
struct KnownObjectMatch {
  std::string_view permID;
  std::string_view provID;
  const OrbitRecord* orbit = nullptr;
};

// The match's own permID and provID when it carries a permID, else the orbit's number text and
// name; nothing without either.
std::optional<AdesDesignations> GetMatchAdesDesignations(const KnownObjectMatch& match);
