/*
 * Reads the SBR data of a single channel or a channel pair from the bit stream into SbrFrameData.
 * Fields must be read in exact order, since earlier ones decide the size of later ones: the grid
 * sets the number of envelopes and noise floors, and the delta flags select start values and
 * Huffman trees. The header state, band counts and slot counts must be in place before a read.
 * Envelope and noise values are stored as coded, with deltas not yet summed. After a false return
 * the frame data may be partly overwritten.
 */
#include "sbr/SbrChannelReader.h"

#include "sbr/SbrHuffman.h"

namespace mp3info {
namespace {

using pylo::bits::BitReader;

int32_t ReadInt(BitReader& r, unsigned bits) {
    return static_cast<int32_t>(r.Read(bits));
}

// Stores the new mode even when it differs, so a mismatch fails this read but the same bit passes
// next time.
bool ReadRateMode(BitReader& r, SbrFrameData& c) {
    const int32_t bit = ReadInt(r, 1);
    const bool same = bit == c.header.rateMode;
    c.header.rateMode = bit;
    return same;
}

void ReadStereoOutput(BitReader& r, SbrFrameData& c) {
    const int32_t bit = ReadInt(r, 1);
    // The bit is consumed either way to keep the position right, but it sets the mode only while
    // that is still 0.
    if (c.header.channelMode == 0)
        c.header.channelMode = bit ? 3 : 1;
}

bool ReadCheckedGrid(BitReader& r, SbrFrameData& c) {
    return SbrReadGrid(r, c.grid) && SbrCheckGrid(c.grid, c.timeSlots);
}

void ReadDeltaDirections(BitReader& r, SbrFrameData& c) {
    for (int32_t e = 0; e < c.grid.numEnvelopes; ++e)
        c.deltaEnvelope[e] = ReadInt(r, 1);
    for (int32_t q = 0; q < c.grid.numNoise; ++q)
        c.deltaNoise[q] = ReadInt(r, 1);
}

void ReadFields(BitReader& r, SbrFrameData& c) {
    c.field2 = ReadInt(r, 2);
    if (c.header.extraFieldFlag)
        c.field3 = ReadInt(r, 3);
}

SbrCodebook EnvelopeBook(bool fine, bool time, bool balance) {
    if (balance)
        return fine ? (time ? SbrCodebook::BalanceTime15 : SbrCodebook::BalanceFreq15)
                    : (time ? SbrCodebook::BalanceTime30 : SbrCodebook::BalanceFreq30);
    return fine ? (time ? SbrCodebook::EnvelopeTime15 : SbrCodebook::EnvelopeFreq15)
                : (time ? SbrCodebook::EnvelopeTime30 : SbrCodebook::EnvelopeFreq30);
}

void CopyShared(const SbrFrameData& from, SbrFrameData& to) {
    to.grid = from.grid;
    to.inverseFiltering = from.inverseFiltering;
    to.field2 = from.field2;
    to.field3 = from.field3;
}

} // namespace

bool SbrReadEnvelope(BitReader& r, SbrFrameData& c, bool balance) {
    const bool fine = c.header.ampResolution == 0; // 1.5 dB steps
    // Balance values take one bit less and are doubled on storing: a coarse balance start value
    // has 5 bits, and a coded 9 becomes 18.
    const unsigned startBits = (fine ? 7 : 6) - (balance ? 1 : 0);
    const int32_t shift = balance ? 1 : 0;
    int32_t total = 0;
    for (int32_t e = 0; e < c.grid.numEnvelopes; ++e)
        total += c.grid.freqRes[e] ? c.numHigh : c.numLow;
    // Checked before any value is stored, since the loop below writes this many. Two envelopes,
    // one with 14 high and one with 7 low bands, need 21.
    if (total > SbrFrameData::kMaxEnvelopeValues)
        return false;
    c.numEnvelopeValues = total;
    int32_t k = 0;
    for (int32_t e = 0; e < c.grid.numEnvelopes; ++e) {
        const int32_t bands = c.grid.freqRes[e] ? c.numHigh : c.numLow;
        const bool time = c.deltaEnvelope[e] != 0;
        const SbrHuffmanTree& tree = SbrHuffmanTreeFor(EnvelopeBook(fine, time, balance));
        for (int32_t b = 0; b < bands; ++b) {
            // In frequency direction the first band is a plain start value and the rest are
            // differences. In time direction the first band is a difference as well.
            const int32_t value =
                (!time && b == 0) ? ReadInt(r, startBits) : SbrHuffmanDecode(r, tree);
            // Envelopes are packed without gaps, so where one begins depends on the band counts of
            // those before it. The factor is a multiplication because a difference can be
            // negative.
            c.envelope[k++] = static_cast<float>(value * (1 << shift));
        }
    }
    return true;
}

void SbrReadNoise(BitReader& r, SbrFrameData& c, bool balance) {
    const int32_t shift = balance ? 1 : 0;
    // Noise differences over frequency share the envelope's tree; only the time direction has
    // trees of its own.
    const SbrHuffmanTree& freq =
        SbrHuffmanTreeFor(balance ? SbrCodebook::BalanceFreq30 : SbrCodebook::EnvelopeFreq30);
    const SbrHuffmanTree& time =
        SbrHuffmanTreeFor(balance ? SbrCodebook::BalanceNoiseTime30 : SbrCodebook::NoiseTime30);
    // Limited to 5 because rows in the noise array are 5 apart; the second floor starts at index 5
    // even when fewer bands are in use.
    const int32_t bands = c.numNoiseBands < 0 ? 0 : c.numNoiseBands > 5 ? 5 : c.numNoiseBands;
    for (int32_t q = 0; q < c.grid.numNoise; ++q) {
        const bool inTime = c.deltaNoise[q] != 0;
        for (int32_t b = 0; b < bands; ++b) {
            const int32_t value =
                (!inTime && b == 0) ? ReadInt(r, 5) : SbrHuffmanDecode(r, inTime ? time : freq);
            c.noise[q * 5 + b] = static_cast<float>(value * (1 << shift));
        }
    }
}

// Walks the groups only to move past them, since their length follows from their content; just the
// number of complete groups is kept.
bool SbrReadSlotGroups(BitReader& r, SbrFrameData& c) {
    c.slotGroups = 0;
    if (!r.ReadBit())
        return true;
    const int32_t groups = ReadInt(r, 2) + 1;
    const int32_t q = c.slotHalf + c.slotHalf2;
    for (int32_t g = 0; g < groups; ++g) {
        r.Skip(6);
        const int32_t items = ReadInt(r, 2) + 1;
        const int32_t range = ReadInt(r, 2);
        r.Skip(1);
        // Range 0 names no slot count, so the length of the group cannot be worked out.
        if (range == 0)
            return false;
        const int32_t slots = range == 1 ? c.slotHalf2 : range == 2 ? c.slotHalf : q;
        for (int32_t i = 0; i < items; ++i) {
            const unsigned width = r.Read(1) + 4;
            r.Skip(5);
            for (int32_t s = 0; s < slots; ++s) {
                // The sign bit follows only a nonzero magnitude: at width 4 a zero costs 3 bits
                // and any other value 4.
                if (r.Read(width - 1) != 0)
                    r.Skip(1); // sign
            }
        }
        ++c.slotGroups;
    }
    return true;
}

void SbrSkipExtendedData(BitReader& r) {
    if (!r.ReadBit())
        return;
    uint32_t count = r.Read(4);
    // 15 is an escape that adds a further byte: 15 followed by 20 skips 35 bytes.
    if (count == 15)
        count += r.Read(8);
    r.Skip(8 * static_cast<size_t>(count));
}

void SbrSkipChannel(BitReader& r, SbrFrameData& c) {
    r.Skip(1); // rate mode
    ReadStereoOutput(r, c);
}

bool SbrReadSingleChannel(BitReader& r, SbrFrameData& c) {
    c.coupling = 0;
    if (!ReadRateMode(r, c))
        return false;
    ReadStereoOutput(r, c);
    if (!ReadCheckedGrid(r, c))
        return false;
    ReadDeltaDirections(r, c);
    c.inverseFiltering = ReadInt(r, 2);
    ReadFields(r, c);
    if (!SbrReadEnvelope(r, c, false))
        return false;
    SbrReadNoise(r, c, false);
    if (!SbrReadSlotGroups(r, c))
        return false;
    SbrSkipExtendedData(r);
    return true;
}

bool SbrReadChannelPair(BitReader& r, SbrFrameData& a, SbrFrameData& b) {
    const bool sameRate = ReadRateMode(r, a);
    // Both channels share one rate bit, copied before the mismatch return so that the two headers
    // stay equal.
    b.header.rateMode = a.header.rateMode;
    if (!sameRate)
        return false;
    const bool coupled = r.ReadBit();
    a.coupling = coupled ? 1 : 0;
    b.coupling = coupled ? 2 : 0;
    if (!ReadCheckedGrid(r, a))
        return false;
    if (coupled)
        b.grid = a.grid;
    else if (!ReadCheckedGrid(r, b))
        return false;
    ReadDeltaDirections(r, a);
    ReadDeltaDirections(r, b);
    if (coupled) {
        a.inverseFiltering = ReadInt(r, 2);
        ReadFields(r, a);
        // Has to follow ReadFields, or the second channel would get the values of an earlier
        // frame.
        CopyShared(a, b);
        if (!SbrReadEnvelope(r, a, false))
            return false;
        SbrReadNoise(r, a, false);
        // When coupled, the second channel carries balance values and comes after the first
        // channel's envelope and noise. Uncoupled, both envelopes come before either noise part.
        if (!SbrReadEnvelope(r, b, true))
            return false;
        SbrReadNoise(r, b, true);
    } else {
        a.inverseFiltering = ReadInt(r, 2);
        b.inverseFiltering = ReadInt(r, 2);
        a.field2 = ReadInt(r, 2);
        b.field2 = ReadInt(r, 2);
        if (a.header.extraFieldFlag) {
            a.field3 = ReadInt(r, 3);
            b.field3 = ReadInt(r, 3);
        }
        if (!SbrReadEnvelope(r, a, false) || !SbrReadEnvelope(r, b, false))
            return false;
        SbrReadNoise(r, a, false);
        SbrReadNoise(r, b, false);
    }
    if (!SbrReadSlotGroups(r, a) || !SbrReadSlotGroups(r, b))
        return false;
    SbrSkipExtendedData(r);
    // A coupled pair has one block of extended data, an uncoupled pair two.
    if (!coupled)
        SbrSkipExtendedData(r);
    return true;
}

} // namespace mp3info
