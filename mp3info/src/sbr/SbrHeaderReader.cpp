/*
 * Reads a transmitted header into a copy and commits it only if its version equals the current
 * one. Comparing the copy with the old header then tells the caller whether the band tables must
 * be rebuilt. All fields are read before the version test, so a refused header is still consumed
 * in full.
 */
#include "sbr/SbrHeaderReader.h"

namespace mp3info {
namespace {

int32_t ReadInt(pylo::bits::BitReader& r, unsigned bits) {
    return static_cast<int32_t>(r.Read(bits));
}

bool MasterFieldsDiffer(const SbrHeader& a, const SbrHeader& b) {
    return a.startFrequency != b.startFrequency || a.stopFrequency != b.stopFrequency ||
           a.frequencyScale != b.frequencyScale || a.alterScale != b.alterScale;
}

bool TableFieldsDiffer(const SbrHeader& a, const SbrHeader& b) {
    return MasterFieldsDiffer(a, b) || a.crossoverBand != b.crossoverBand ||
           a.noiseBands != b.noiseBands;
}

} // namespace

void SbrReadHeader(SbrHeader& header, pylo::bits::BitReader& r, bool pairElement) {
    SbrHeader next = header;
    next.version = ReadInt(r, 2);
    next.ampResolution = ReadInt(r, 1);
    next.startFrequency = ReadInt(r, 4);
    next.stopFrequency = ReadInt(r, 4);
    next.crossoverBand = ReadInt(r, 3);
    r.Skip(2);
    next.extraFieldFlag = ReadInt(r, 1);
    const bool extra1 = r.ReadBit();
    const bool extra2 = r.ReadBit();
    if (pairElement) {
        next.channelMode = 2;
    } else {
        if (next.channelMode == 2)
            next.channelMode = 3;
        // Read even when the old value is kept, or the following fields would be misaligned.
        const int32_t field = ReadInt(r, 2);
        if (!next.keepSingleChannelField)
            next.singleChannelField = field;
    }
    if (extra1) {
        next.frequencyScale = ReadInt(r, 2);
        next.alterScale = ReadInt(r, 1);
        next.noiseBands = ReadInt(r, 2);
    }
    if (extra2) {
        next.limiterBands = ReadInt(r, 2);
        next.limiterGains = ReadInt(r, 2);
        next.interpolatedFrequency = ReadInt(r, 1);
        next.smoothingMode = ReadInt(r, 1);
        r.Skip(1);
    }
    // Before any header was accepted, a mismatch restores the defaults; afterwards the old fields
    // stay and only the rejection is recorded.
    if (next.version != header.version) {
        if (header.status == kSbrHeaderNone) {
            header = SbrHeader{};
            header.status = kSbrHeaderNone;
        } else {
            header.rejected = 1;
            header.status = kSbrHeaderRejected;
        }
        return;
    }
    // Both comparisons need the old header, so it is overwritten last.
    next.masterChanged = MasterFieldsDiffer(next, header) ? 1 : 0;
    next.status = TableFieldsDiffer(next, header) ? kSbrHeaderChanged : kSbrHeaderUnchanged;
    header = next;
}

} // namespace mp3info
