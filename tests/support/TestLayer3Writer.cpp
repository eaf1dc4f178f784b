/*
 * Builds the bytes of one Layer III frame from a description of its granules and channels. For
 * each channel of each granule the scalefactors and then the quads go into one shared bit writer,
 * and the bits counted around them become that granule's part23Length. The side information is
 * filled into a copy of the caller's header, which goes to BuildTestFrame together with the padded
 * main data.
 */
#include "TestLayer3Writer.h"

#include "TestBitWriter.h"

namespace pylo::test {
namespace {

// Count1 quads with table B: the code of quad value i (v*8 + w*4 + x*2 + y)
// is the 4-bit number 15 - i, followed by a sign bit (1 = negative) per
// non-zero value.
size_t WriteQuads(TestBitWriter& w, const std::vector<int>& lines) {
    const size_t start = w.BitCount();
    size_t end = lines.size();
    // Trailing zeros cost no bits: 1, 0, 0, -1, 0, 0 is written as one quad, and an all-zero
    // spectrum writes nothing.
    while (end > 0 && lines[end - 1] == 0)
        --end;
    for (size_t i = 0; i < end; i += 4) {
        int v[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < 4 && i + k < lines.size(); ++k)
            v[k] = lines[i + k];
        unsigned index = 0;
        for (int k = 0; k < 4; ++k)
            index = index * 2 + (v[k] != 0);
        w.Put(15 - index, 4);
        for (int k = 0; k < 4; ++k)
            if (v[k] != 0)
                w.Put(v[k] < 0 ? 1 : 0, 1);
    }
    return w.BitCount() - start;
}

} // namespace

std::vector<uint8_t> BuildLayer3Frame(const TestLayer3Frame& frame) {
    TestFrameSpec spec = frame.header;
    const bool v1 = spec.versionBits == 3;
    const unsigned granules = v1 ? 2 : 1;
    const unsigned channels = spec.mode == 3 ? 1 : 2;
    TestBitWriter main;
    for (unsigned gr = 0; gr < granules; ++gr)
        for (unsigned ch = 0; ch < channels; ++ch) {
            const TestChannelData& c = frame.channels[gr][ch];
            const size_t before = main.BitCount();
            for (size_t i = 0; i < c.scalefactors.size(); ++i)
                main.Put(c.scalefactors[i], c.scalefactorBits[i]);
            WriteQuads(main, c.lines);
            TestGranule& g = spec.granules[gr][ch];
            // Drops whatever the caller's header held for this granule, so that only the channel
            // data counts.
            g = TestGranule{};
            g.part23Length = static_cast<unsigned>(main.BitCount() - before);
            g.globalGain = c.globalGain;
            g.scalefacCompress = c.scalefacCompress;
            g.windowSwitching = c.windowSwitching;
            g.blockType = c.blockType;
            g.mixedBlock = c.mixedBlock;
            for (int i = 0; i < 3; ++i)
                g.subblockGain[i] = c.subblockGain[i];
            g.scalefacScale = c.scalefacScale;
            g.count1TableB = true;
        }
    main.PadToByte();
    spec.mainDataBegin = 0;
    spec.mainData = main.Bytes();
    const unsigned sideBytes = v1 ? (channels == 1 ? 17 : 32) : (channels == 1 ? 9 : 17);
    // In version 1 stereo without protection, 36 bytes come before the main data.
    if (4 + (spec.protect ? 2 : 0) + sideBytes + spec.mainData.size() > TestFrameBytes(spec))
        return {};
    return BuildTestFrame(spec);
}

} // namespace pylo::test
