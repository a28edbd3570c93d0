/*
 * Identifies an image by hashing its bytes in 1 MiB pieces, so that memory use does not grow with
 * the file, and joining the digest to the file's length and the caller's time.
 */
#include "cluster/dataset_file.h"

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

std::optional<FileDigest> Sha256OfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                    EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
  std::vector<char> buffer(1 << 20);
  // The last piece is usually short, which makes read() fail though bytes arrived, so gcount()
  // decides. A 2.5 MiB file gives two full reads and one of 524288 bytes; an empty file skips the
  // loop and gets the digest of no bytes.
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
    if (EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<std::size_t>(in.gcount())) != 1)
      return std::nullopt;
    if (in.eof()) break;
  }
  // Reaching the end also sets the fail bit, so only bad() tells a read error from a normal end.
  if (in.bad()) return std::nullopt;
  FileDigest digest{};
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &size) != 1 || size != digest.size())
    return std::nullopt;
  return digest;
}

std::optional<DatasetFile> IdentifyDatasetFile(const std::string& path, double time) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  const auto digest = Sha256OfFile(path);
  if (!digest) return std::nullopt;
  return DatasetFile{time, static_cast<std::int64_t>(size), *digest};
}
