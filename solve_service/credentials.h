#pragma once
// The service's one account: the user name and the CRC-32 digest of its password, which is
// what clients send. The password itself comes from a file only its owner can read.

#include <string>
#include <string_view>

namespace solve_service {

// The CRC-32 of the password as eight upper-case hexadecimal digits.
std::string PasswordDigest(std::string_view password);

// The digest of the first line of the file; empty, with the reason in error, when the file is
// not a regular file of this user that only this user can read and write, or has no password.
std::string ReadPasswordFileDigest(const std::string& path, std::string& error);

// Whether the user name and digest a client sent are the account's (digest case-insensitive).
bool CredentialsMatch(std::string_view user, std::string_view digest, std::string_view wantedUser,
                      std::string_view wantedDigest);

}  // namespace solve_service
