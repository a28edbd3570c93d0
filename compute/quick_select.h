#pragma once
// The k-th smallest value (k from 0) by in-place median-of-three partitioning; the values are
// reordered, none is lost, nothing is allocated. Requires 1 <= values.size() and k < size.

#include <cstdint>
#include <span>

double QuickSelectDouble(std::span<double> values, std::uint32_t k);
float QuickSelectFloat(std::span<float> values, std::uint32_t k);
std::uint16_t QuickSelectUShort(std::span<std::uint16_t> values, std::uint32_t k);
