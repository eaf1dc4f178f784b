/*
 * Writes one parameter block: optional enable flags, f0, a direct bit per channel, f1 unless all
 * channels are direct, then the values of each channel and the optional LSB fields. Mode bits that
 * f0 and f1 already settle are left out.
 */
#include "mp3ssyntax/ParameterBlock.h"

#include "mp3ssyntax/PcmGroups.h"
#include "mp3ssyntax/SideInfoBitWriter.h"

namespace mp3s {

void WriteParameterBlock(SideInfoBitWriter& out, const ParameterBlock& block) {
    if (block.withEnableFlags)
        for (const auto& set : block.enable)
            for (int flag : set)
                out.Write(flag ? 1 : 0, 1);
    out.Write(block.f0 ? 1 : 0, 1);
    bool allDirect = true;
    for (const ChannelCode& c : block.channels) {
        out.Write(c.direct ? 1 : 0, 1);
        allDirect = allDirect && c.direct;
    }
    const int f1 = allDirect ? 0 : block.f1;
    if (!allDirect)
        out.Write(f1 ? 1 : 0, 1);
    for (const ChannelCode& c : block.channels) {
        if (c.direct) {
            WritePcmValues(out, c.set0.data(), c.set1.data(), c.bands, block.directLevels);
            continue;
        }
        // A mode whose bit is left out is forced to 0, whatever the channel holds, so that the
        // pair block is coded with the mode the flags imply: f0 1 with f1 0 drops m0, and f1 1
        // drops m1.
        const int m0 = f1 == 0 && block.f0 == 1 ? 0 : c.mode0;
        const int m1 = f1 == 1 ? 0 : c.mode1;
        if (!(f1 == 0 && block.f0 == 1))
            out.Write(static_cast<uint32_t>(m0), 1);
        if (f1 == 0)
            out.Write(static_cast<uint32_t>(m1), 1);
        WritePairBlock(out, c.set0.data(), c.set1.data(), m0, m1, c.bands, c.lav, c.pairing);
    }
    if (!block.withLsbs)
        return;
    for (const LsbSet& set : block.lsb) {
        if (!set.present)
            continue;
        out.Write(set.flag ? 1 : 0, 1);
        if (!set.flag)
            continue;
        for (size_t p = 0; p < block.channels.size() && p < set.field.size(); ++p)
            out.Write(set.field[p], static_cast<unsigned>(set.bits[p]));
    }
}

} // namespace mp3s
