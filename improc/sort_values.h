#pragma once
// Ascending sort of value lists. Lists of whole pixel counts, as the annulus collectors give,
// go by their 16 bits in linear time; any other list by comparison.

#include <span>

void SortValues(std::span<double> values);
