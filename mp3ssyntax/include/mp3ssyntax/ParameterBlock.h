#pragma once
#include "mp3ssyntax/PairBlock.h"

#include <array>
#include <cstdint>
#include <vector>

namespace mp3s {

class SideInfoBitWriter;

// How one coded channel of a parameter block is sent.
struct ChannelCode {
    bool direct = true; // PCM values of both sets, else one pair block of differences
    int mode0 = 0;      // set 0: 0 frequency differences, 1 time differences
    int mode1 = 0;      // set 1
    int lav = 2;        // pair block LAV: even for the levels, odd for the coherence
    int pairing = 1;    // 0 in-set pairs (even band counts only), 1 cross-set pairs
    int bands = 0;      // nb
    // Direct: the values of set 0 and set 1; otherwise their differences.
    std::array<int, kMaxPairBlockBands> set0{};
    std::array<int, kMaxPairBlockBands> set1{};
};

// The LSB part of one set: whether its flag is sent (some coarse level is
// not 4), the flag, and per channel the LSB field and its width.
struct LsbSet {
    bool present = false;
    bool flag = false;
    std::array<uint32_t, 5> field{};
    std::array<int, 5> bits{};
};

// A parameter block as the writer has chosen to send it: the base block of
// the levels (enable flags, five channels, nine-level PCM, LSB part) or the
// coherence block (one channel, eight-level PCM, nothing else).
struct ParameterBlock {
    bool withEnableFlags = true;
    std::array<std::array<int, 6>, 2> enable{};
    int f0 = 1; // set 0 does not refer to the previous frame
    int f1 = 0; // backward time differences
    int directLevels = 9;
    std::vector<ChannelCode> channels;
    bool withLsbs = true;
    std::array<LsbSet, 2> lsb{};
};

// Writes the block in its field order; the mode bits the format leaves out
// (M0 with F1 = 0 and F0 = 1, M1 with F1 = 1) are not written, and F1 only
// when some channel is not direct.
void WriteParameterBlock(SideInfoBitWriter& out, const ParameterBlock& block);

} // namespace mp3s
