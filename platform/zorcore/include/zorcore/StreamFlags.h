#pragma once
#include <cstdint>

namespace zorcore {

// Flags for opening a platform byte stream on a file.
// 1: ordinary access. 2: the same, with a hint that the file is read or
// written front to back.
constexpr uint32_t kStreamFlagsDefault = 1;
constexpr uint32_t kStreamFlagsSequential = 2;

} // namespace zorcore
