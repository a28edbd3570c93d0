#include "solve_service/credentials.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "foundation/password_file.h"

namespace solve_service {
namespace {

std::string UpperHex(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// Equal texts, compared without an early exit on the first difference.
bool SameText(std::string_view a, std::string_view b) {
  unsigned difference = a.size() == b.size() ? 0 : 1;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
  }
  return difference == 0;
}

}  // namespace

std::string PasswordDigest(std::string_view password) {
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(password.data()),
                          static_cast<uInt>(password.size()));
  char text[9];
  std::snprintf(text, sizeof text, "%08lX", crc & 0xffffffffUL);
  return text;
}

std::string ReadPasswordFileDigest(const std::string& path, std::string& error) {
  std::optional<std::string> password = ReadPasswordFile(path, error);
  if (!password) return {};
  std::string digest = PasswordDigest(*password);
  std::fill(password->begin(), password->end(), '\0');
  return digest;
}

bool CredentialsMatch(std::string_view user, std::string_view digest, std::string_view wantedUser,
                      std::string_view wantedDigest) {
  const bool userMatches = SameText(user, wantedUser);
  const bool digestMatches = SameText(UpperHex(digest), UpperHex(wantedDigest));
  return userMatches && digestMatches;
}

}  // namespace solve_service
