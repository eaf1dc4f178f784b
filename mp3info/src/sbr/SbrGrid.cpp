/*
 * Reads the time grid of one channel and checks it. SbrReadGrid clears the old grid and picks a
 * reader by frame class; the fixed class fills in its noise borders itself, while for the other
 * three SetNoiseBorders derives them from the finished envelope borders and pointer. The readers
 * reject only bad envelope counts and pointers, so borders may still be out of order or out of
 * range until SbrCheckGrid has accepted them.
 */
#include "sbr/SbrFrameData.h"

namespace mp3info {
namespace {

using pylo::bits::BitReader;

constexpr int32_t kSlots = 9;

// Gives a distance of 2, 4, 6 or 8 slots.
int32_t RelativeBorder(BitReader& r) {
    return 2 * static_cast<int32_t>(r.Read(2)) + 2;
}

// ceil(log2(E + 1)) bits; a pointer above E rejects the data.
bool ReadPointer(BitReader& r, SbrGrid& g) {
    const unsigned bits = g.numEnvelopes == 1 ? 1 : g.numEnvelopes <= 3 ? 2 : 3;
    g.pointer = static_cast<int32_t>(r.Read(bits));
    // Three envelopes use every 2-bit value, but two reject 3 and four reject 5 to 7. This bound
    // also keeps the border index in SetNoiseBorders in range.
    return g.pointer <= g.numEnvelopes;
}

void ReadResolutions(BitReader& r, SbrGrid& g, bool backwards) {
    for (int32_t i = 0; i < g.numEnvelopes; ++i) {
        // ReadFixVar has its resolution bits in reverse, last envelope first, like its borders.
        const int32_t e = backwards ? g.numEnvelopes - 1 - i : i;
        g.freqRes[e] = static_cast<int32_t>(r.Read(1));
    }
}

bool ReadFixFix(BitReader& r, SbrGrid& g) {
    // Yields 1, 2, 4 or 8; 8 must be refused before the copy, as the border rows end at four
    // envelopes.
    g.numEnvelopes = 1 << r.Read(2);
    if (g.numEnvelopes > 4)
        return false;
    const int32_t res = static_cast<int32_t>(r.Read(1));
    static constexpr int32_t kBorders[3][5] = {{0, 9}, {0, 5, 9}, {0, 2, 5, 7, 9}};
    const int set = g.numEnvelopes == 1 ? 0 : g.numEnvelopes == 2 ? 1 : 2;
    for (int32_t i = 0; i <= g.numEnvelopes; ++i)
        g.borders[i] = kBorders[set][i];
    for (int32_t i = 0; i < g.numEnvelopes; ++i)
        g.freqRes[i] = res;
    g.pointer = -1;
    g.numNoise = g.numEnvelopes == 1 ? 1 : 2;
    g.noiseBorders[0] = 0;
    // 5 is an inner border of both the two- and the four-envelope rows, so the noise border meets
    // an envelope border.
    g.noiseBorders[1] = g.numNoise == 1 ? 9 : 5;
    g.noiseBorders[2] = 9;
    return true;
}

bool ReadFixVar(BitReader& r, SbrGrid& g) {
    const int32_t last = kSlots + static_cast<int32_t>(r.Read(3));
    g.numEnvelopes = static_cast<int32_t>(r.Read(2)) + 1;
    g.borders[0] = 0;
    g.borders[g.numEnvelopes] = last;
    // Works back from the end: last = 10 with distances 2 and 4 gives the borders 0, 4, 8, 10.
    // Long distances can go below zero, which SbrCheckGrid catches.
    for (int32_t i = g.numEnvelopes - 1; i >= 1; --i)
        g.borders[i] = g.borders[i + 1] - RelativeBorder(r);
    if (!ReadPointer(r, g))
        return false;
    ReadResolutions(r, g, true);
    return true;
}

bool ReadVarFix(BitReader& r, SbrGrid& g) {
    g.borders[0] = static_cast<int32_t>(r.Read(3));
    g.numEnvelopes = static_cast<int32_t>(r.Read(2)) + 1;
    for (int32_t i = 1; i < g.numEnvelopes; ++i)
        g.borders[i] = g.borders[i - 1] + RelativeBorder(r);
    g.borders[g.numEnvelopes] = kSlots;
    if (!ReadPointer(r, g))
        return false;
    ReadResolutions(r, g, false);
    return true;
}

bool ReadVarVar(BitReader& r, SbrGrid& g) {
    const int32_t first = static_cast<int32_t>(r.Read(3));
    const int32_t last = kSlots + static_cast<int32_t>(r.Read(3));
    const int32_t forward = static_cast<int32_t>(r.Read(2));
    const int32_t backward = static_cast<int32_t>(r.Read(2));
    g.numEnvelopes = forward + backward + 1;
    if (g.numEnvelopes > 4)
        return false;
    g.borders[0] = first;
    g.borders[g.numEnvelopes] = last;
    // Borders up to index forward count from the start and the others from the end. With first 1,
    // last 11, one distance each way and both 2, the borders are 1, 3, 9, 11.
    for (int32_t i = 1; i <= forward; ++i)
        g.borders[i] = g.borders[i - 1] + RelativeBorder(r);
    for (int32_t i = g.numEnvelopes - 1; i > forward; --i)
        g.borders[i] = g.borders[i + 1] - RelativeBorder(r);
    if (!ReadPointer(r, g))
        return false;
    ReadResolutions(r, g, false);
    return true;
}

void SetNoiseBorders(SbrGrid& g) {
    const int32_t e = g.numEnvelopes;
    g.numNoise = e == 1 ? 1 : 2;
    g.noiseBorders[0] = g.borders[0];
    g.noiseBorders[g.numNoise] = g.borders[e];
    if (g.numNoise == 1)
        return;
    // For an accepted pointer the index is between 1 and e - 1, so the noise split is an inner
    // border. With e = 4 and pointer 3 it is 2 in either branch.
    int32_t middle;
    if (g.frameClass == kVarFix)
        middle = g.pointer == 0 ? 1 : g.pointer == 1 ? e - 1 : g.pointer - 1;
    else
        middle = g.pointer <= 1 ? e - 1 : e + 1 - g.pointer;
    g.noiseBorders[1] = g.borders[middle];
}

} // namespace

bool SbrReadGrid(BitReader& r, SbrGrid& g) {
    g = SbrGrid{};
    g.frameClass = static_cast<int32_t>(r.Read(2));
    switch (g.frameClass) {
    case kFixFix:
        return ReadFixFix(r, g);
    case kFixVar:
        if (!ReadFixVar(r, g))
            return false;
        break;
    case kVarFix:
        if (!ReadVarFix(r, g))
            return false;
        break;
    default:
        if (!ReadVarVar(r, g))
            return false;
        break;
    }
    SetNoiseBorders(g);
    return true;
}

bool SbrCheckGrid(const SbrGrid& g, int32_t timeSlots) {
    const int32_t e = g.numEnvelopes;
    if (e < 1 || e > 4 || g.numNoise < 1 || g.numNoise > 2 || (e == 1) != (g.numNoise == 1))
        return false;
    if (timeSlots != kSlots)
        return false;
    // The frame may start up to three slots late and end up to three slots past slot 9.
    if (g.borders[0] >= g.borders[e] || g.borders[0] > 3 || g.borders[e] < 9 || g.borders[e] > 12)
        return false;
    for (int32_t i = 0; i < e; ++i) {
        if (g.borders[i] >= g.borders[i + 1])
            return false;
    }
    if (g.pointer > e)
        return false;
    if (g.noiseBorders[0] != g.borders[0] || g.noiseBorders[g.numNoise] != g.borders[e])
        return false;
    for (int32_t q = 0; q < g.numNoise; ++q) {
        if (g.noiseBorders[q] >= g.noiseBorders[q + 1])
            return false;
        bool onEnvelopeBorder = false;
        // The final noise border was compared above, so only the starts are searched for here.
        for (int32_t i = 0; i <= e; ++i)
            onEnvelopeBorder = onEnvelopeBorder || g.borders[i] == g.noiseBorders[q];
        if (!onEnvelopeBorder)
            return false;
    }
    return true;
}

} // namespace mp3info
