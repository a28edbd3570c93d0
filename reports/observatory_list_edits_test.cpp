#include "reports/observatory_list_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Entries named by one letter each, ids 1000 upwards in that order.
ObservatoryList MakeList(const std::string& names) {
  ObservatoryList list;
  for (char name : names) {
    Observatory entry;
    entry.mpcCode = std::string(1, name);
    AppendObservatory(list, entry);
  }
  return list;
}

std::string Names(const ObservatoryList& list) {
  std::string names;
  for (const Observatory& e : list.entries) names += e.mpcCode;
  return names;
}

std::string Selected(const ObservatoryList& list) {
  std::string names;
  for (const Observatory& e : list.entries)
    if (e.selected) names += e.mpcCode;
  return names;
}

std::string ActiveName(const ObservatoryList& list) {
  const Observatory* active = list.Active();
  return active ? active->mpcCode : "-";
}

void Mark(ObservatoryList& list, const std::string& names) {
  for (Observatory& e : list.entries) e.selected = names.find(e.mpcCode) != std::string::npos;
}

void MakeActive(ObservatoryList& list, char name) {
  for (const Observatory& e : list.entries)
    if (e.mpcCode[0] == name) list.activeId = e.uniqueId;
}

TEST(ObservatoryListEditsTest, AppendTakesTheNextIdAndLeavesTheActiveAlone) {
  ObservatoryList list;
  list.nextId = 1007;
  list.activeId = 1003;
  Observatory entry;
  entry.uniqueId = 5;
  entry.selected = true;
  EXPECT_EQ(AppendObservatory(list, entry), 1007);
  EXPECT_EQ(AppendObservatory(list, entry), 1008);
  EXPECT_EQ(list.nextId, 1009);
  EXPECT_EQ(list.activeId, 1003);
  ASSERT_EQ(list.entries.size(), 2u);
  EXPECT_EQ(list.entries[0].uniqueId, 1007);
  EXPECT_FALSE(list.entries[0].selected);
}

TEST(ObservatoryListEditsTest, RemoveKeepsOrMovesTheActiveEntry) {
  const struct {
    const char* list;
    char active;  // ' ' for none
    const char* remove;
    const char* left;
    const char* activeAfter;  // "-" for none
    const char* selectedAfter;
  } cases[] = {
      {"ABC", 'A', "A", "BC", "B", "B"},      // no kept entry before the removed one
      {"ABC", 'B', "B", "AC", "A", "A"},      // the kept entry before it takes over
      {"ABCDE", 'B', "BD", "ACE", "C", "C"},  // the last such entry
      {"ABCDE", 'A', "BD", "ACE", "A", "C"},  // active kept: only the selection moves
      {"ABC", 'C', "ABC", "", "-", ""},       // nothing left
      {"ABC", ' ', "B", "AC", "-", "A"},      // none active stays none
      {"ABC", 'C', "", "ABC", "C", ""},       // nothing marked
  };
  for (const auto& c : cases) {
    ObservatoryList list = MakeList(c.list);
    if (c.active != ' ') MakeActive(list, c.active);
    Mark(list, c.remove);
    EXPECT_EQ(RemoveSelectedObservatories(list),
              static_cast<int>(std::string(c.list).size() - std::string(c.left).size()));
    EXPECT_EQ(Names(list), c.left) << c.list << " - " << c.remove;
    EXPECT_EQ(ActiveName(list), c.activeAfter) << c.list << " - " << c.remove;
    EXPECT_EQ(Selected(list), c.selectedAfter) << c.list << " - " << c.remove;
  }
  ObservatoryList emptied = MakeList("AB");
  MakeActive(emptied, 'A');
  Mark(emptied, "AB");
  RemoveSelectedObservatories(emptied);
  EXPECT_EQ(emptied.activeId, -1);
  EXPECT_EQ(emptied.nextId, 1002);  // ids are never handed out twice
}

TEST(ObservatoryListEditsTest, MovesWrapAroundTheEnds) {
  const struct {
    const char* list;
    std::vector<std::size_t> rows;  // list positions in row order
    MoveDirection direction;
    const char* after;
  } cases[] = {
      {"ABCD", {0}, MoveDirection::kUp, "BCDA"},
      {"ABCD", {2}, MoveDirection::kUp, "ACBD"},
      {"ABCD", {1, 2}, MoveDirection::kUp, "BCAD"},
      {"ABCD", {0, 1}, MoveDirection::kUp, "CDAB"},  // A wraps, then B is first and wraps
      {"ABCD", {3}, MoveDirection::kDown, "DABC"},
      {"ABCD", {1}, MoveDirection::kDown, "ACBD"},
      {"ABCD", {1, 2}, MoveDirection::kDown, "ADBC"},
      {"ABCD", {2, 3}, MoveDirection::kDown, "CDAB"},
      {"A", {0}, MoveDirection::kUp, "A"},
      {"ABC", {}, MoveDirection::kDown, "ABC"},
  };
  for (const auto& c : cases) {
    ObservatoryList list = MakeList(c.list);
    MoveObservatories(list, c.rows, c.direction);
    EXPECT_EQ(Names(list), c.after) << c.list << " " << c.rows.size();
  }
}

TEST(ObservatoryListEditsTest, MovingKeepsTheMarksAndTheActiveEntry) {
  ObservatoryList list = MakeList("ABC");
  MakeActive(list, 'B');
  Mark(list, "A");
  const std::size_t first[] = {0};
  MoveObservatories(list, first, MoveDirection::kUp);
  EXPECT_EQ(Names(list), "BCA");
  EXPECT_EQ(Selected(list), "A");
  EXPECT_EQ(ActiveName(list), "B");
}

}  // namespace
