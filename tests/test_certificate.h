#pragma once
// A self-signed certificate for 127.0.0.1 (cert.pem, key.pem in dir), made by the openssl tool,
// for loopback HTTPS servers.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"

namespace varnu::test {

inline bool MakeCertificate(const std::filesystem::path& dir) {
  const std::vector<std::string> args = {"req",
                                         "-x509",
                                         "-newkey",
                                         "rsa:2048",
                                         "-nodes",
                                         "-days",
                                         "1",
                                         "-subj",
                                         "/CN=127.0.0.1",
                                         "-addext",
                                         "subjectAltName=IP:127.0.0.1",
                                         "-keyout",
                                         (dir / "key.pem").string(),
                                         "-out",
                                         (dir / "cert.pem").string()};
  return platform::RunProcess("/usr/bin/openssl", args, {}, 60000).exitCode == 0;
}

}  // namespace varnu::test
