/*
 * Keeps the key file and computes the HMAC-SHA-256 values of the challenges. LoadOrCreateNodeKey
 * makes the file when it is absent and then reads it back through LoadNodeKey, so a key made by
 * another process passes the same tests as one made here. The Check functions recompute the
 * expected value from the key and challenges and compare; nothing is kept between calls. File
 * failures come back as text in error, and errno also carries meaning from CreateNodeKey to its
 * caller.
 */
#include "cluster/node_key.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/paths.h"

namespace {

// A longer file is not refused: its first 4096 bytes are the key.
constexpr std::size_t kMaxKeyFileBytes = 4096;
// Keeps the node's proof apart from any answer a controller gives.
constexpr std::string_view kNodeProofLabel = "varnu worker node proof";

// SHA-256 yields 32 bytes, exactly the size of ChallengeAnswer; a digest with a longer output
// would overrun out.
ChallengeAnswer Hmac(std::span<const unsigned char> key, std::span<const unsigned char> text) {
  ChallengeAnswer out{};
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), text.data(), text.size(), out.data(),
       &length);
  return out;
}

// Looks at all 32 bytes whatever they hold; a plain memcmp may stop at the first difference, and
// its duration would then tell how many leading bytes match.
bool SameAnswer(const ChallengeAnswer& expected, const ChallengeAnswer& given) {
  return CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

std::string Errno(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

}  // namespace

std::string NodeKeyPath() {
  return DataFolderFile("/cluster_key.dat");
}

std::optional<NodeKey> LoadNodeKey(const std::string& path, std::string& error) {
  // O_NOFOLLOW refuses a symbolic link as the last part of path, and O_NONBLOCK keeps the open
  // from hanging on a FIFO. The tests below use the descriptor, so they judge the very file that
  // is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = Errno("cannot open the cluster key " + path);
    return std::nullopt;
  }
  struct stat st {};
  NodeKey key;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "the cluster key " + path + " is not a regular file";
  } else if (st.st_uid != ::getuid()) {
    error = "the cluster key " + path + " belongs to another user";
  } else if ((st.st_mode & 077) != 0) {
    error = "the cluster key " + path + " may be read by others; it must have mode 0600";
  } else {
    key.resize(kMaxKeyFileBytes);
    const ssize_t n = ::read(fd, key.data(), key.size());
    key.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    if (key.size() < kNodeKeyBytes) error = "the cluster key " + path + " is too short";
  }
  ::close(fd);
  // Text already in error would count as a failure here, so it must be empty on entry.
  if (!error.empty()) return std::nullopt;
  return key;
}

// Written whole under a name of its own, then linked into place: a node started at the
// same moment finds either no key or the whole key, never half of one, and one key wins.
bool CreateNodeKey(const std::string& path, std::string& error) {
  NodeKey key(kNodeKeyBytes);
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
    error = "no random bytes for the cluster key";
    return false;
  }
  unsigned char tag[8] = {};
  RAND_bytes(tag, sizeof tag);
  std::string temporary = path + ".new";
  for (const unsigned char b : tag) temporary += "0123456789abcdef"[b & 15];
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = Errno("cannot create the cluster key " + path);
    return false;
  }
  const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  const bool closed = ::close(fd) == 0;
  // link fails with EEXIST when path is taken, where a rename would replace the key another
  // process has just put there.
  const bool linked = written && closed && ::link(temporary.c_str(), path.c_str()) == 0;
  if (!linked) error = Errno("cannot create the cluster key " + path);
  // unlink may change errno, which LoadOrCreateNodeKey reads to tell a lost race from a real
  // failure.
  const int reason = errno;
  ::unlink(temporary.c_str());
  errno = reason;
  return linked;
}

std::optional<NodeKey> LoadOrCreateNodeKey(const std::string& path, std::string& error) {
  struct stat st {};
  // EEXIST means another process linked its key first; that key is then loaded as if made here.
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT && !CreateNodeKey(path, error) &&
      errno != EEXIST)
    return std::nullopt;
  error.clear();
  return LoadNodeKey(path, error);
}

NodeChallenge MakeChallenge() {
  NodeChallenge c{};
  if (RAND_bytes(c.data(), static_cast<int>(c.size())) != 1) c.fill(0);
  return c;
}

ChallengeAnswer AnswerChallenge(std::span<const unsigned char> key,
                                const NodeChallenge& challenge) {
  return Hmac(key, challenge);
}

bool CheckAnswer(std::span<const unsigned char> key, const NodeChallenge& challenge,
                 const ChallengeAnswer& answer) {
  return SameAnswer(AnswerChallenge(key, challenge), answer);
}

ChallengeAnswer NodeProof(std::span<const unsigned char> key, const NodeChallenge& nodeChallenge,
                          const NodeChallenge& clientChallenge) {
  // The text is 23 + 32 + 32 = 87 bytes while AnswerChallenge hashes 32, so the two never hash the
  // same text.
  std::vector<unsigned char> text(kNodeProofLabel.begin(), kNodeProofLabel.end());
  text.insert(text.end(), nodeChallenge.begin(), nodeChallenge.end());
  text.insert(text.end(), clientChallenge.begin(), clientChallenge.end());
  return Hmac(key, text);
}

bool CheckNodeProof(std::span<const unsigned char> key, const NodeChallenge& nodeChallenge,
                    const NodeChallenge& clientChallenge, const ChallengeAnswer& proof) {
  return SameAnswer(NodeProof(key, nodeChallenge, clientChallenge), proof);
}
