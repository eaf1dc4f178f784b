/*
 * Parses the side information that precedes the main data of a frame and adds up how many main
 * data bits it announces. ReadSideInfo reads the frame-wide fields and then one record per granule
 * and channel, in bitstream order. Field widths depend on the MPEG version and channel count, so
 * the header must match the frame being read.
 */
#include "mp3core/SideInfo.h"

namespace pylo::mp3core {
namespace {

// Returns false for values that cannot be decoded. The record may then be only partly filled.
bool ReadGranuleChannel(bits::BitReader& r, bool mpeg1, GranuleChannelInfo& g) {
    g = GranuleChannelInfo{};
    g.part23Length = static_cast<uint16_t>(r.Read(12));
    g.bigValues = static_cast<uint16_t>(r.Read(9));
    g.globalGain = static_cast<uint16_t>(r.Read(8));
    g.scalefacCompress = static_cast<uint16_t>(r.Read(mpeg1 ? 4 : 9));
    g.windowSwitching = r.ReadBit();
    // Both branches consume 22 bits, so the fields after them sit at the same offset either way.
    if (g.windowSwitching) {
        g.blockType = static_cast<uint8_t>(r.Read(2));
        g.mixedBlock = r.ReadBit();
        for (int i = 0; i < 2; ++i)
            g.tableSelect[i] = static_cast<uint8_t>(r.Read(5));
        for (int i = 0; i < 3; ++i)
            g.subblockGain[i] = static_cast<uint8_t>(r.Read(3));
        // Block type 0 is not allowed together with window switching. Leaving here skips the last
        // flags, so later records are read out of step, which does not matter because the whole
        // result is already false.
        if (g.blockType == 0)
            return false;
        const bool pureShort = g.blockType == 2 && !g.mixedBlock;
        g.region0Count = pureShort ? 8 : 7;
        g.region1Count = 36; // everything above region 0
    } else {
        for (int i = 0; i < 3; ++i)
            g.tableSelect[i] = static_cast<uint8_t>(r.Read(5));
        g.region0Count = static_cast<uint8_t>(r.Read(4));
        g.region1Count = static_cast<uint8_t>(r.Read(3));
    }
    if (mpeg1)
        g.preflag = r.ReadBit();
    g.scalefacScale = r.ReadBit();
    g.count1TableB = r.ReadBit();
    // big_values counts pairs of lines, and 288 pairs fill the 576 lines of a granule.
    return g.bigValues <= 288;
}

} // namespace

bool ReadSideInfo(bits::BitReader& r, const FrameHeader& header, SideInfo& out) {
    const bool mpeg1 = header.version == MpegVersion::Mpeg1;
    const unsigned channels = header.Channels();
    out = SideInfo{};
    if (mpeg1) {
        out.mainDataBegin = static_cast<uint16_t>(r.Read(9));
        out.privateBits = static_cast<uint8_t>(r.Read(channels == 1 ? 5 : 3));
        for (unsigned ch = 0; ch < channels; ++ch)
            for (int band = 0; band < 4; ++band)
                out.scfsi[ch][band] = static_cast<uint8_t>(r.Read(1));
    } else {
        out.mainDataBegin = static_cast<uint16_t>(r.Read(8));
        out.privateBits = static_cast<uint8_t>(r.Read(channels == 1 ? 1 : 2));
    }
    bool ok = true;
    // MPEG-1 stereo comes to 9 + 3 + 8 bits plus four records of 59, which is 256 bits or 32
    // bytes.
    for (unsigned gr = 0; gr < header.Granules(); ++gr)
        for (unsigned ch = 0; ch < channels; ++ch)
            ok &= ReadGranuleChannel(r, mpeg1, out.granules[gr][ch]);
    return ok && !r.Overrun();
}

// Adds up the scalefactor and Huffman bits of the granules and channels. With 12-bit lengths, four
// records come to at most 4 * 4095 = 16380 bits.
unsigned MainDataBits(const SideInfo& info, const FrameHeader& header) {
    unsigned total = 0;
    for (unsigned gr = 0; gr < header.Granules(); ++gr)
        for (unsigned ch = 0; ch < header.Channels(); ++ch)
            total += info.granules[gr][ch].part23Length;
    return total;
}

} // namespace pylo::mp3core
