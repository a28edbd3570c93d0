#pragma once
// The permID, provID and trkSub forms an ADES report accepts, and the permID and provID of an
// observation report made from a known-object match.

#include <optional>
#include <string>
#include <string_view>

struct OrbitRecord;

struct AdesDesignations {
  std::string permID;
  std::string provID;
};

// A minor-planet or comet number: 433, 1P, 2I, 73P-B, 73P-AA.
bool IsAdesPermID(std::string_view text);
// A provisional designation: 2019 MX1, 2040 P-L, 3138 T-1, C/2023 A3, P/2019 LD2, P/2020 F12-C.
bool IsAdesProvID(std::string_view text);
// One to eight letters, digits, '-' or '_'.
bool IsAdesTrkSub(std::string_view text);

// A known object's designations from its number text ("(433)", "1P", "73P-B") and its name.
// The name gives the provID only when it is a provisional designation, or one followed by a
// parenthesised name ("C/2023 A3 (Tsuchinshan-ATLAS)" gives C/2023 A3); a proper name such as
// Eros is never a designation. Whatever is not a designation comes back empty.
AdesDesignations SanitizeAdesDesignations(std::string_view number, std::string_view name);

// A known-object match: its own designations, else the orbit it was matched to.
struct KnownObjectMatch {
  std::string_view permID;
  std::string_view provID;
  const OrbitRecord* orbit = nullptr;
};

// The match's own permID and provID when it carries a permID, else the orbit's number text and
// name, each through SanitizeAdesDesignations; nothing without either.
std::optional<AdesDesignations> GetMatchAdesDesignations(const KnownObjectMatch& match);
