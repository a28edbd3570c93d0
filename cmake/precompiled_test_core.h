// Headers nearly every engine test includes, compiled once for all of them. Qt stays out: its
// templates are instantiated again in every object that reads the header.

#include <gtest/gtest.h>

#include <random>

#include "precompiled_core.h"
