#pragma once
// The cluster's shared secret: a key file in the data folder that only its owner may read, and
// the per-connection challenges: the controller answers the node's with an HMAC of it, and the
// node proves the key in turn with an HMAC of both challenges.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr std::size_t kNodeKeyBytes = 32;
constexpr std::size_t kChallengeBytes = 32;
constexpr std::size_t kChallengeAnswerBytes = 32;

using NodeKey = std::vector<unsigned char>;
using NodeChallenge = std::array<unsigned char, kChallengeBytes>;
using ChallengeAnswer = std::array<unsigned char, kChallengeAnswerBytes>;

// "<data folder>/cluster_key.dat".
std::string NodeKeyPath();
// The key of path; nothing with the reason when the file is missing, not a regular file owned
// by this user, readable or writable by group or others, or shorter than kNodeKeyBytes.
std::optional<NodeKey> LoadNodeKey(const std::string& path, std::string& error);
// A new random key written with mode 0600; false with the reason when it cannot be.
bool CreateNodeKey(const std::string& path, std::string& error);
// The key, made first when no file exists.
std::optional<NodeKey> LoadOrCreateNodeKey(const std::string& path, std::string& error);

NodeChallenge MakeChallenge();
ChallengeAnswer AnswerChallenge(std::span<const unsigned char> key, const NodeChallenge& challenge);
// Constant time.
bool CheckAnswer(std::span<const unsigned char> key, const NodeChallenge& challenge,
                 const ChallengeAnswer& answer);
// The node's answer to the controller's challenge, bound to the node's own challenge.
ChallengeAnswer NodeProof(std::span<const unsigned char> key, const NodeChallenge& nodeChallenge,
                          const NodeChallenge& clientChallenge);
// Constant time.
bool CheckNodeProof(std::span<const unsigned char> key, const NodeChallenge& nodeChallenge,
                    const NodeChallenge& clientChallenge, const ChallengeAnswer& proof);
