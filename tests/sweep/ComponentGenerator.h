// Draws vendor components from everything the symbol file and map file formats allow: several
// symbols, functions sharing a symbol, buses with ranges and bits, buses of one base name split
// over pins, every low-assertion spelling on pins and map lines independently, the characters the
// host rewrites, unicode, signals in every form, fixed-size symbols, every graphic kind and text
// attribute, long texts and odd grid steps. The same seed gives the same component everywhere.
#pragma once

#include <cstdint>
#include <string>

#include "SweepComponent.h"

class ComponentGenerator {
 public:
  // The seed of the index-th component of a sweep started from seed.
  static std::uint64_t componentSeed(std::uint64_t seed, std::uint64_t index);

  static SweepComponent generate(std::uint64_t seed);
};
