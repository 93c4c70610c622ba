#pragma once

#include <cstddef>
#include <cstdint>

// The entry every fuzz target defines: libFuzzer calls it with each input it makes, the replay
// main with each stored input. A finding crashes the process; the return value is always 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
