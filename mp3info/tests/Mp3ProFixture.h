#pragma once
// Synthetic mp3PRO-style streams for the tests: low-rate Layer III frames whose
// ancillary data carries an SBR element written by the test-side writers.
#include "SbrPayloadWriter.h"
#include "SyntheticStream.h"
#include "VbrHeaderWriter.h"

#include <cstdint>
#include <vector>

namespace fixture {

using pylo::test::SbrCrcMode;
using pylo::test::TestBitWriter;

// One SBR element for a frame of `channels` channels. Header start 6 gives four
// high bands and one noise band at 44.1 kHz output.
inline std::vector<uint8_t> SbrElement(unsigned channels, bool header = true,
                                       SbrCrcMode crc = SbrCrcMode::Right,
                                       pylo::test::SbrHeaderFields fields = {}) {
    const bool pair = channels == 2;
    TestBitWriter w;
    if (header)
        pylo::test::WriteSbrHeader(w, fields, pair);
    w.Put(1, 1); // rate mode
    if (pair) {
        w.Put(1, 1); // coupled
        w.Put(0, 5); // fixed-fixed, one envelope, low resolution
        w.Put(0, 4); // delta directions
        w.Put(0, 4); // inverse filtering, 2-bit field
        w.Put(20, 6);
        w.Put(0, 1);
        w.Put(3, 5);
        w.Put(0, 1);
        w.Put(8, 5);
        w.Put(4, 5);
        w.Put(0, 3); // slot groups, extended data
    } else {
        w.Put(0, 1); // stereo output
        w.Put(0, 5);
        w.Put(0, 2);
        w.Put(0, 4);
        w.Put(20, 6);
        w.Put(0, 1);
        w.Put(8, 5);
        w.Put(0, 2);
    }
    const uint32_t tag = (pair ? 12u : 13u) | (header ? 2u : 0u);
    return pylo::test::SbrAncillary(tag, w, crc);
}

// MPEG-2 Layer III at `rateIndex` (0: 22,050 Hz, 1: 24,000, 2: 16,000), 64 kbit/s.
inline pylo::test::SyntheticStream LowRateStream(unsigned channels, size_t frames,
                                                 unsigned versionBits = 2, unsigned rateIndex = 0) {
    pylo::test::SyntheticStream s;
    s.frame.versionBits = versionBits;
    s.frame.sampleRateIndex = rateIndex;
    s.frame.bitrateIndex = versionBits == 3 ? 9 : 8;
    s.frame.mode = channels == 1 ? 3 : 0;
    s.frames = frames;
    return s;
}

// A Xing header in the first frame at the offset the readers expect.
inline void PutXing(std::vector<uint8_t>& frame, const pylo::test::XingFields& x) {
    const bool v1 = (frame[1] & 0x08) != 0;
    const bool mono = (frame[3] >> 6) == 3;
    const size_t offset = v1 ? (mono ? 21 : 36) : (mono ? 13 : 21);
    for (size_t i = 4; i < frame.size(); ++i)
        if (i >= 4 + (v1 ? (mono ? 17u : 32u) : (mono ? 9u : 17u)))
            frame[i] = 0;
    pylo::test::PlaceBytes(frame, offset, pylo::test::XingHeaderBytes(x));
}

} // namespace fixture
