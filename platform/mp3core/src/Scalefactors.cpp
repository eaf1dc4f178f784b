/*
 * Reads the scalefactors of one granule and channel from the main data, with one routine for
 * MPEG-1 and one for the lower sampling rates. Both clear the output first, derive field widths
 * from scalefacCompress, and then read the bands in transmission order. Each call moves the shared
 * reader forward, so calls must follow the order of the bitstream. Bands that receive no value
 * stay 0.
 */
#include "Scalefactors.h"

namespace pylo::mp3core {
namespace {

// Field widths in bits for the lower and upper bands, indexed by the 4-bit scalefacCompress. Index
// 9 gives 2 bits for the lower bands and 2 XOR nothing for the rest of the lookup is kSlen2's
// entry, 2.
const uint8_t kSlen1[16] = {0, 0, 0, 0, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4};
const uint8_t kSlen2[16] = {0, 1, 2, 3, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 2, 3};

// Bands per slen group for MPEG-2 and 2.5: [table][long, short, mixed][group].
const uint8_t kLsfBandCounts[6][3][4] = {
    {{6, 5, 5, 5}, {9, 9, 9, 9}, {6, 9, 9, 9}},
    {{6, 5, 7, 3}, {9, 9, 12, 6}, {6, 9, 12, 6}},
    {{11, 10, 0, 0}, {18, 18, 0, 0}, {15, 18, 0, 0}},
    {{7, 7, 7, 0}, {12, 12, 12, 0}, {6, 15, 12, 0}},
    {{6, 6, 6, 3}, {12, 9, 9, 6}, {6, 12, 9, 6}},
    {{8, 8, 5, 0}, {15, 12, 9, 0}, {6, 18, 9, 0}},
};

inline uint8_t ReadSf(MainDataReader& r, unsigned bits) {
    return bits ? static_cast<uint8_t>(r.Read(bits)) : 0;
}

} // namespace

void ReadScalefactorsMpeg1(MainDataReader& r, const GranuleChannelInfo& g, const uint8_t scfsi[4],
                           unsigned granule, const Scalefactors& previous, Scalefactors& out) {
    const unsigned slen1 = kSlen1[g.scalefacCompress & 15];
    const unsigned slen2 = kSlen2[g.scalefacCompress & 15];
    // This wipes the output before the previous granule is consulted, so previous and out must be
    // different objects, or the shared bands would come out as 0.
    out = Scalefactors{};
    out.preflag = g.preflag;
    if (g.windowSwitching && g.blockType == 2) {
        unsigned firstShort = 0;
        if (g.mixedBlock) {
            for (unsigned sfb = 0; sfb < 8; ++sfb)
                out.longBands[sfb] = ReadSf(r, slen1);
            // The 8 long bands already cover the range of short bands 0 to 2.
            firstShort = 3;
        }
        for (unsigned sfb = firstShort; sfb < 12; ++sfb)
            for (unsigned w = 0; w < 3; ++w)
                out.shortBands[sfb][w] = ReadSf(r, sfb < 6 ? slen1 : slen2);
        return;
    }
    // The four groups cover bands 0-5, 6-10, 11-15 and 16-20, and each has its own scfsi flag. A
    // set flag in granule 1 copies the group and consumes no bits, so reading here anyway would
    // shift everything that follows.
    static const uint8_t kGroupStart[5] = {0, 6, 11, 16, 21};
    for (unsigned group = 0; group < 4; ++group) {
        const unsigned bits = group < 2 ? slen1 : slen2;
        for (unsigned sfb = kGroupStart[group]; sfb < kGroupStart[group + 1]; ++sfb)
            out.longBands[sfb] =
                (granule == 1 && scfsi[group]) ? previous.longBands[sfb] : ReadSf(r, bits);
    }
}

// One 9-bit number packs up to four field widths as mixed-radix digits, and its range also selects
// the row of band counts. The intensity-coded channel gives its lowest bit to intensityScale and
// uses ranges of its own.
void ReadScalefactorsLsf(MainDataReader& r, const GranuleChannelInfo& g, bool intensityChannel,
                         Scalefactors& out) {
    out = Scalefactors{};
    unsigned slen[4] = {0, 0, 0, 0};
    unsigned table = 0;
    unsigned sfc = g.scalefacCompress;
    if (intensityChannel) {
        out.intensityScale = sfc & 1;
        sfc >>= 1;
        if (sfc < 180) {
            slen[0] = sfc / 36, slen[1] = (sfc % 36) / 6, slen[2] = sfc % 6, table = 3;
        } else if (sfc < 244) {
            sfc -= 180;
            // For a scalefacCompress of 401 the low bit is 1 and the rest is 200. Less 180 that
            // leaves 20, giving widths 1, 1 and 0.
            slen[0] = (sfc % 64) >> 4, slen[1] = (sfc % 16) >> 2, slen[2] = sfc % 4, table = 4;
        } else {
            sfc -= 244;
            slen[0] = sfc / 3, slen[1] = sfc % 3, table = 5;
        }
    } else if (sfc < 400) {
        // For 283, 283 >> 4 is 17, which gives widths 3 and 2; the remainder 11 gives 2 and 3.
        slen[0] = (sfc >> 4) / 5, slen[1] = (sfc >> 4) % 5, slen[2] = (sfc % 16) >> 2;
        slen[3] = sfc % 4;
    } else if (sfc < 500) {
        sfc -= 400;
        slen[0] = (sfc >> 2) / 5, slen[1] = (sfc >> 2) % 5, slen[2] = sfc % 4, table = 1;
    } else {
        sfc -= 500;
        slen[0] = sfc / 3, slen[1] = sfc % 3, table = 2;
        // The side information has no preflag bit at these rates, so this range of values implies
        // it.
        out.preflag = true;
    }
    const bool shortBlocks = g.windowSwitching && g.blockType == 2;
    const unsigned kind = shortBlocks ? (g.mixedBlock ? 2 : 1) : 0;
    // Scalefactors in transmission order, then spread over bands and windows.
    uint8_t values[45] = {};
    uint8_t limits[45] = {};
    unsigned n = 0;
    for (unsigned group = 0; group < 4; ++group) {
        for (unsigned i = 0; i < kLsfBandCounts[table][kind][group] && n < 45; ++i, ++n) {
            values[n] = ReadSf(r, slen[group]);
            // A width of 3 bits gives a limit of 7, the value with every bit set.
            limits[n] = static_cast<uint8_t>((1u << slen[group]) - 1u);
        }
    }
    unsigned k = 0;
    if (!shortBlocks) {
        for (unsigned sfb = 0; sfb < 21 && k < n; ++sfb, ++k) {
            out.longBands[sfb] = values[k];
            out.isLimitLong[sfb] = limits[k];
        }
        return;
    }
    unsigned firstShort = 0;
    if (g.mixedBlock) {
        for (unsigned sfb = 0; sfb < 6 && k < n; ++sfb, ++k) {
            out.longBands[sfb] = values[k];
            out.isLimitLong[sfb] = limits[k];
        }
        firstShort = 3;
    }
    for (unsigned sfb = firstShort; sfb < 12; ++sfb)
        for (unsigned w = 0; w < 3 && k < n; ++w, ++k) {
            out.shortBands[sfb][w] = values[k];
            // The group sizes keep the three windows of a band within one group, so they share a
            // width and one limit per band is enough.
            out.isLimitShort[sfb] = limits[k];
        }
}

} // namespace pylo::mp3core
