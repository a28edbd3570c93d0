/*
 * Combines the two-body positions of candidate objects with the precise positions that came back
 * for them. Every candidate gets a two-body result first, and a matching answer then replaces its
 * record, so the output keeps the number and order of the candidates whatever the answers hold.
 * The precise flag set in that step is what the log line later counts by.
 */
#include "orbits/candidate_results.h"

#include <cmath>
#include <cstddef>
#include <deque>
#include <string_view>
#include <unordered_map>

#include "foundation/printf_text.h"

namespace {

constexpr std::size_t kNamedInLog = 20;

// Comets have no packed designation and most no number: their names tell them apart.
std::string ObjectKey(const OrbitExchangeRecord& r) {
  // The line breaks keep the fields apart; without them "1" + "23" and "12" + "3" would give the
  // same key.
  return r.packedDesignation + '\n' + r.numberText + '\n' + r.name;
}

// An answer with NaN in either coordinate is left out of the matching, so its candidate keeps the
// two-body position.
bool HasPlace(const OrbitExchangeRecord& r) {
  return !std::isnan(r.ra) && !std::isnan(r.dec);
}

// Names from the element file are padded to their column.
std::string_view Trimmed(std::string_view text) {
  while (text.ends_with(' ')) text.remove_suffix(1);
  return text;
}

// The view points into the record, which must outlive it.
std::string_view ShownName(const OrbitExchangeRecord& r) {
  const std::string_view name = Trimmed(r.name);
  return name.empty() ? Trimmed(r.packedDesignation) : name;
}

}  // namespace

std::vector<CandidateResult> TwoBodyResults(std::span<const OrbitRecord* const> candidates) {
  std::vector<CandidateResult> out;
  out.reserve(candidates.size());
  for (const OrbitRecord* candidate : candidates)
    out.push_back({OrbitRecordToExchangeRecord(*candidate), false});
  return out;
}

std::vector<CandidateResult> PreciseOverTwoBody(std::span<const OrbitRecord* const> candidates,
                                                std::vector<OrbitExchangeRecord> answers) {
  // Answer indices per key, in order of arrival. Candidates with equal keys take them one by one:
  // with two answers for three such candidates, the third stays two-body.
  std::unordered_map<std::string, std::deque<std::size_t>> unused;
  for (std::size_t j = 0; j < answers.size(); ++j)
    if (HasPlace(answers[j])) unused[ObjectKey(answers[j])].push_back(j);
  std::vector<CandidateResult> out = TwoBodyResults(candidates);
  for (CandidateResult& result : out) {
    const auto found = unused.find(ObjectKey(result.record));
    // Used-up keys remain in the map with an empty queue, so both conditions are needed.
    if (found == unused.end() || found->second.empty()) continue;
    result.record = std::move(answers[found->second.front()]);
    result.precise = true;
    found->second.pop_front();
  }
  return out;
}

std::optional<std::string> TwoBodyOnlyLine(std::span<const CandidateResult> results) {
  std::size_t count = 0;
  std::string names;
  for (const CandidateResult& r : results) {
    if (r.precise) continue;
    // Counting goes on after the names stop: 23 objects give 20 names and "and 3 more".
    if (++count > kNamedInLog) continue;
    if (count > 1) names += ", ";
    names += ShownName(r.record);
  }
  if (count == 0) return std::nullopt;
  std::string line = PrintfText(
                         "No precise position for %zu of %zu objects; at their two-body "
                         "positions: ",
                         count, results.size()) +
                     names;
  if (count > kNamedInLog) line += PrintfText(" and %zu more", count - kNamedInLog);
  return line;
}

std::vector<OrbitExchangeRecord> ResultRecords(std::vector<CandidateResult> results) {
  std::vector<OrbitExchangeRecord> out;
  out.reserve(results.size());
  for (CandidateResult& r : results) out.push_back(std::move(r.record));
  return out;
}
