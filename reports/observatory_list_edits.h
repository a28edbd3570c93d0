#pragma once
// The edits the observatory window makes to its list: appending a new entry, removing the
// marked entries and moving entries up or down one place.

#include <cstddef>
#include <span>

#include "reports/observatory_list.h"

// Gives the entry the next unique id, appends it (not active) and returns the id.
int AppendObservatory(ObservatoryList& list, Observatory entry);

// Removes the entries carrying the selected mark. The last kept entry that stood before a removed
// one is marked selected; when the active entry went, that entry becomes active instead, or
// without one the first remaining entry (-1 with none left). Returns the number removed.
int RemoveSelectedObservatories(ObservatoryList& list);

enum class MoveDirection { kUp, kDown };

// Moves the entries at these list positions (in the order of the window's rows) one place: up
// swaps each with its predecessor, the first of the list going to the end; down handles them
// in reverse order and puts the last of the list in front.
void MoveObservatories(ObservatoryList& list, std::span<const std::size_t> positions,
                       MoveDirection direction);
