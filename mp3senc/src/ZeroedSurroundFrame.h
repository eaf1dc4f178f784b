#pragma once
#include <cstdint>
#include <vector>

namespace pylo::mp3senc {

// Parameter bands of the levels at 44,100 and 48,000 Hz, the rates of 5.1 output.
constexpr unsigned kSurroundParameterBands = 20;

// A complete surround frame, head and CRC included, whose side information is
// that of the zeroed parameter slots: every channel-enable flag 0, every level
// index 0 and every coherence index 0. It configures a reader exactly as the
// encoder's own frames do, so it can stand wherever a frame without content is
// needed.
std::vector<uint8_t> ZeroedSurroundFrame(unsigned bands = kSurroundParameterBands);

} // namespace pylo::mp3senc
