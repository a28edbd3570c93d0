#include "reports/sort_obs_records.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "improc/list_statistics.h"

namespace {

struct KeyedRecord {
  std::string key;
  ObsRecord record;
};

using Group = std::vector<KeyedRecord>;

std::vector<Group> GroupsOfEqualKey(std::vector<KeyedRecord> sorted) {
  std::vector<Group> groups;
  for (KeyedRecord& entry : sorted) {
    if (groups.empty() || groups.back().front().key != entry.key) groups.emplace_back();
    groups.back().push_back(std::move(entry));
  }
  return groups;
}

void StoreMagnitudeDifferences(Group& group) {
  std::vector<double> magnitudes;
  magnitudes.reserve(group.size());
  for (const KeyedRecord& entry : group) magnitudes.push_back(entry.record.mag);
  const double median = MedianOfList(magnitudes);
  for (KeyedRecord& entry : group)
    entry.record.magDifference = std::fabs(median - entry.record.mag);
}

}  // namespace

std::string ObsObjectKey(const ObsRecordFields& record) {
  std::string key(FieldText(record.trkSub));
  key += FieldText(record.provID);
  key += FieldText(record.permID);
  return key;
}

void SortObsRecords(ObsRecordList& list) {
  std::vector<KeyedRecord> keyed;
  keyed.reserve(list.size());
  for (ObsRecord& record : list) keyed.push_back({ObsObjectKey(record), std::move(record)});
  std::stable_sort(keyed.begin(), keyed.end(), [](const KeyedRecord& a, const KeyedRecord& b) {
    if (a.key != b.key) return a.key < b.key;  // bytes as unsigned values
    return a.record.timeFirst < b.record.timeFirst;
  });
  std::vector<Group> groups = GroupsOfEqualKey(std::move(keyed));
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    return a.front().record.timeFirst < b.front().record.timeFirst;
  });
  list.clear();
  for (Group& group : groups) {
    StoreMagnitudeDifferences(group);
    for (KeyedRecord& entry : group) list.push_back(std::move(entry.record));
  }
}
